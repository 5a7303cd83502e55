/*
 * Builds the back-office fixture and the known sales history its report tests read. SetUp copies
 * the demo databases, points the settings at the copy, brings up the data module and its catalog
 * module signed in as profile 1, and then opens the test's own connection to each database.
 * TearDown undoes this in reverse order. The four query helpers send SQL through those own
 * connections, not through the data module. cargaHistoria writes the checks, lines, payments and
 * cash movements described in the header.
 */
#include "tests/backoffice/Ayuda.h"

namespace vendaroad {

void BackOffice::SetUp()
{
    files = testdb::freshCopy();
    testdb::writeSettings(files);
    fb::initEnvironment();
    comun::fijaAvisos(&avisos);
    dm = std::make_unique<Tdm>();
    // A fatal assertion ends SetUp here, before the test connections open; gtest still runs
    // TearDown, which is why it checks connected() before disconnecting.
    ASSERT_TRUE(dm->leeRegistro());
    dm->conecta();
    cat = std::make_unique<TdmCat>(*dm);
    firma(1);
    // These connections open only after the data module has connected to the same fresh files.
    testdb::configure(db, files.main);
    db.connect();
    testdb::configure(dbSeg, files.seg);
    dbSeg.connect();
}

void BackOffice::TearDown()
{
    // cat was built from *dm, so it is released first, the reverse of construction.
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

void BackOffice::cargaHistoria()
{
    // Branch 2 holds the second check, which reuses folio 1, and one cash movement.
    ejecuta(QStringLiteral("insert into t_sucursales (id_sucursal, descripcion) values (2, 'SUCURSAL NORTE')"));
    const QString enc = QStringLiteral(
        "insert into t_cuentas_enc_h (id_sucursal, folio, fecha, turno, hora_inicio, mesa, id_cliente, cliente, "
        "id_mesero, mesero, id_cajero, cajero, comensales, total, propina, porcent_descto, porcent_cargo, "
        "impuestos, veces_impresa, estado_actual, id_area, id_motivo_cancelacion, id_autoriza_cancelacion, "
        "autoriza_cancelacion) values (:s, :f, :fecha, 1, '13:30:00', :mesa, :cli, :ncli, :mes, :nmes, 10, 'ANA', "
        ":com, :total, :prop, :pd, :pc, 16, 1, :edo, 1, :mot, :aut, :naut)");
    // A non-null cancellation motive also fills the authorizer (30, SUPER); customer 0 leaves the
    // customer name null.
    const auto cuenta = [&](int s, int f, const char *mesa, int cli, int mes, const char *nmes, double total,
                            double prop, QVariant pd, QVariant pc, const char *edo, QVariant mot = {}) {
        ejecuta(enc, {{"s", s}, {"f", f}, {"fecha", kDiaHistoria}, {"mesa", QString::fromUtf8(mesa)}, {"cli", cli},
                      {"ncli", cli ? QStringLiteral("JUAN PÉREZ") : QString()}, {"mes", mes},
                      {"nmes", QString::fromUtf8(nmes)}, {"com", 2}, {"total", total}, {"prop", prop},
                      {"pd", pd}, {"pc", pc}, {"edo", QString::fromLatin1(edo)}, {"mot", mot},
                      {"aut", mot.isNull() ? QVariant() : QVariant(30)},
                      {"naut", mot.isNull() ? QVariant() : QVariant(QStringLiteral("SUPER"))}});
    };
    // The discount percentage is null here and the surcharge is 0.0, so reports meet both a null
    // and a zero.
    cuenta(1, 1, "5", 0, 20, "LUIS", 200, 20, QVariant(), 0.0, "C");
    cuenta(1, 2, "7", 1, 21, "EVA", 100, 0, 10.0, QVariant(), "C");
    // State X with motive 1 makes this the cancelled check, with its authorizer filled.
    cuenta(1, 3, "9", 0, 20, "LUIS", 50, 0, 0.0, 0.0, "X", 1);
    cuenta(2, 1, "1", 0, 20, "LUIS", 80, 5, 0.0, 0.0, "C");

    const QString det = QStringLiteral(
        "insert into t_cuentas_det_h (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe, "
        "costo, id_mesero, mesero, hora_captura, estado_actual, cantidad_cancelada, id_autoriza_cancelacion, "
        "autoriza_cancelacion) values (:f, :s, :c, :p, :prod, :cant, :precio, :imp, :costo, 20, 'LUIS', "
        "'13:35:00', :edo, :canc, :aut, :naut)");
    // autoriza fills the authorizer columns; canc is the cancelled quantity.
    const auto linea = [&](int s, int f, int c, int p, int prod, double cant, double precio, double imp,
                           double costo, const char *edo, double canc = 0, bool autoriza = false) {
        ejecuta(det, {{"f", f}, {"s", s}, {"c", c}, {"p", p}, {"prod", prod}, {"cant", cant}, {"precio", precio},
                      {"imp", imp}, {"costo", costo}, {"edo", QString::fromLatin1(edo)}, {"canc", canc},
                      {"aut", autoriza ? QVariant(30) : QVariant()},
                      {"naut", autoriza ? QVariant(QStringLiteral("SUPER")) : QVariant()}});
    };
    linea(1, 1, 100, 1, 5, 2, 75, 150, 35, "P");   // tacos (food)
    linea(1, 1, 100, 2, 14, 2, 25, 50, 12, "P");   // soda (drinks)
    linea(1, 2, 101, 1, 6, 1, 100, 100, 32, "P");  // enchiladas (food)
    // The courtesy line has price and amount 0 but still a cost of 12, and it is authorized.
    linea(1, 2, 101, 2, 11, 1, 0, 0, 12, "P", 0, true); // courtesy flan
    // Quantity 0 with 1 cancelled, on the cancelled check 3.
    linea(1, 3, 102, 1, 7, 0, 50, 0, 95, "X", 1, true); // cancelled
    linea(2, 1, 200, 1, 5, 1, 80, 80, 35, "P");
    ejecuta(QStringLiteral("insert into t_cuentas_det_op_h (folio, id_sucursal, comanda, partida, consecutivo, "
                           "cantidad, id_opcion, descripcion, con_sin) values (1, 1, 100, 1, 1, 1, 1, "
                           "'SIN CEBOLLA', 2)"));

    // The exchange rate is 1, so importe_mn repeats :imp.
    const QString fp = QStringLiteral(
        "insert into t_cuentas_fp_h (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn, "
        "observaciones) values (:s, :f, :p, :fp, :imp, 1, :imp, :obs)");
    // 120 cash plus 100 card makes 220, the total of 200 plus the tip of 20.
    ejecuta(fp, {{"s", 1}, {"f", 1}, {"p", 1}, {"fp", 1}, {"imp", 120.0}, {"obs", QString()}});
    ejecuta(fp, {{"s", 1}, {"f", 1}, {"p", 2}, {"fp", 2}, {"imp", 100.0}, {"obs", QStringLiteral("4321")}});
    // 90 is the total of 100 less the 10% discount.
    ejecuta(fp, {{"s", 1}, {"f", 2}, {"p", 1}, {"fp", 1}, {"imp", 90.0}, {"obs", QString()}});
    ejecuta(fp, {{"s", 2}, {"f", 1}, {"p", 1}, {"fp", 1}, {"imp", 80.0}, {"obs", QString()}});

    const QString mov = QStringLiteral(
        "insert into t_mov_caja_h (id_sucursal, folio, fecha, turno, hora, id_mov, importe, id_cajero, cajero, "
        "id_autoriza, autoriza, referencia) values (:s, :f, :fecha, 1, '12:00:00', :m, :imp, 10, 'ANA', 30, "
        "'SUPER', 'REF')");
    // Branch 1 nets 500 - 100 = 400 in cash movements.
    ejecuta(mov, {{"s", 1}, {"f", 1}, {"fecha", kDiaHistoria}, {"m", 2}, {"imp", 500.0}});
    ejecuta(mov, {{"s", 1}, {"f", 2}, {"fecha", kDiaHistoria}, {"m", 3}, {"imp", -100.0}});
    ejecuta(mov, {{"s", 2}, {"f", 3}, {"fecha", kDiaHistoria}, {"m", 2}, {"imp", 30.0}});
}


} // namespace vendaroad
