#include "tests/backoffice/Ayuda.h"

namespace vendaroad {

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
    return testdb::valor(db, sql, params);
}
void BackOffice::ejecuta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    testdb::ejecuta(db, sql, params);
}
QVariant BackOffice::valorSeg(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    return testdb::valor(dbSeg, sql, params);
}
void BackOffice::ejecutaSeg(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    testdb::ejecuta(dbSeg, sql, params);
}

} // namespace vendaroad
