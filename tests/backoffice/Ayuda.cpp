#include "tests/backoffice/Ayuda.h"

namespace vendaroad {

namespace {
QVariant primero(fb::Database &base, const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    fb::Transaction tr(base);
    const auto fila = fb::selectOne(tr, sql, params);
    tr.commit();
    return fila.isEmpty() ? QVariant() : fila.at(0);
}
void corre(fb::Database &base, const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    fb::Transaction tr(base);
    fb::exec(tr, sql, params);
    tr.commit();
}
} // namespace

void BackOffice::SetUp()
{
    files = testdb::freshCopy();
    testdb::writeSettings(files);
    fb::initEnvironment();
    comun::fijaAvisos(&avisos);
    dm = std::make_unique<Tdm>();
    ASSERT_TRUE(dm->leeRegistro());
    dm->conecta();
    cat = std::make_unique<TdmCat>(*dm);
    firma(1);
    testdb::configure(db, files.main);
    db.connect();
    testdb::configure(dbSeg, files.seg);
    dbSeg.connect();
}

void BackOffice::TearDown()
{
    cat.reset();
    dm.reset();
    comun::fijaAvisos(nullptr);
    if (db.connected())
        db.disconnect();
    if (dbSeg.connected())
        dbSeg.disconnect();
}

QVariant BackOffice::valor(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    return primero(db, sql, params);
}
void BackOffice::ejecuta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    corre(db, sql, params);
}
QVariant BackOffice::valorSeg(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    return primero(dbSeg, sql, params);
}
void BackOffice::ejecutaSeg(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    corre(dbSeg, sql, params);
}

} // namespace vendaroad
