// The simple catalogs on a real database: saving with keys from the
// database, required fields, delete guards, commit rules, and saves that
// write only the columns their window edits.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/catalogs/Simples.h"

#include <QDateTime>

namespace vendaroad {
namespace {

using R = Catalogo::Resultado;

// Fixture whose one addition is fila, which turns a column value into the index of a listed row,
// the form in which modificar and borrar take their row.
class CatalogosTest : public BackOffice {
protected:
    // Scans c.filas() in list order and compares each row's value under columna with v as
    // QVariants, so the first match wins; if TERRAZA were the third row listed it would return 2.
    int fila(const Catalogo &c, const QString &columna, const QVariant &v)
    {
        for (size_t i = 0; i < c.filas().size(); ++i)
            if (c.filas()[i].value(columna) == v)
                return int(i);
        // No matching row gives -1, which is why the tests that need the row check the result with
        // >= 0 or ASSERT before relying on it.
        return -1;
    }
};

// Work areas keep a new record in trCatalogos until the window closes, so the row is absent to the
// test's own query right after guardar and present only after cerrar.
TEST_F(CatalogosTest, AWorkAreaIsSavedWithAKeyFromTheDatabaseAndCommittedOnClosing)
{
    Areas areas(*cat);
    areas.alMostrar();
    EXPECT_EQ(areas.agregar(), R::Registro);
    areas.fijaValor(QStringLiteral("descripcion"), QStringLiteral("TERRAZA"));
    EXPECT_EQ(areas.guardar(), R::Lista);
    // The key is read back from the saved record, which shows that guardar filled it in; being
    // above 1, it did not reuse the demo's existing area.
    const int id = areas.registro().valor(QStringLiteral("id")).toInt();
    EXPECT_GT(id, 1);
    EXPECT_GE(fila(areas, QStringLiteral("descripcion"), QStringLiteral("TERRAZA")), 0);
    // Pending in trCatalogos until the window closes.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 9 and id = :id"), {{"id", id}}).toInt(), 0);
    // cerrar has to come before the descripcion query: the checks that follow confirm that it
    // ended both transactions and that the row became visible.
    areas.cerrar();
    EXPECT_FALSE(cat->trCatalogos.active());
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_catalogos where id_catalogo = 9 and id = :id"), {{"id", id}}).toString(),
              QStringLiteral("TERRAZA"));
    EXPECT_FALSE(cat->trFlash.active());
}

TEST_F(CatalogosTest, MissingRequiredFieldsKeepTheRecordPageWithTheWindowsMessage)
{
    // Each case builds its window from its own factory, so no record or message carries over from
    // one case to the next; valores are set through fijaValor after agregar, and texto is the
    // exact warning expected, which has three different wordings across the windows.
    struct Caso { const char *nombre; std::function<std::unique_ptr<Catalogo>()> crea; QVariantMap valores; const char *texto; };
    // The areas and lugares factories are named because more than one case builds that window.
    const auto areas = [this] { return std::make_unique<Areas>(*cat); };
    const auto lugares = [this] { return std::make_unique<LugaresImp>(*cat); };
    // A print location key of 0 or null and a payment rate of 0.0 are refused just as an empty
    // description is, with the same required-fields message.
    const Caso casos[] = {
        {"area without description", areas, {}, "Los campos con (*) son requeridos!"},
        {"unit without description", [this] { return std::make_unique<Unidades>(*cat); }, {}, "Los campos con (*) son requeridos!"},
        {"cash kind without description", [this] { return std::make_unique<MovCaja>(*cat); }, {}, "Los campos con (*) son requeridos!"},
        {"print location without name", lugares, {{"id", 7}}, "Los campos con (*) son requeridos!"},
        {"print location with key 0", lugares, {{"descripcion", "COCINA2"}, {"id", 0}}, "Los campos con (*) son requeridos!"},
        {"print location without key", lugares, {{"descripcion", "COCINA2"}, {"id", QVariant()}}, "Los campos con (*) son requeridos!"},
        {"payment method with rate 0", [this] { return std::make_unique<FormasPago>(*cat); },
         {{"descripcion", "VALES"}, {"tipo_cambio", 0.0}}, "Los campos con (*) son requeridos!"},
        {"company data without RFC", [this] { return std::make_unique<DatosGen>(*cat); },
         {{"nombre", "N"}, {"calle_num", "C"}, {"colonia", "C"}, {"ciudad", "C"}, {"estado", "E"}, {"cp", "1"}},
         "Los campos con (*) son requeridos!"},
        {"folio range without bar code", [this] { return std::make_unique<FactFolios>(*cat); },
         {{"num_aprobacion", "9"}, {"folio_ini", 1}, {"folio_fin", 9}}, "Los campos señalados con (*) son requeridos!"},
        {"customer without name", [this] { return std::make_unique<Clientes>(*cat); }, {},
         "Los campos marcados con (*) son requeridos!"},
    };
    // Clearing avisos makes textos() hold only this case's warning, so the equality check also
    // proves that exactly one message was shown.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.mostrados.clear();
        auto ventana = c.crea();
        ventana->alMostrar();
        ASSERT_EQ(ventana->agregar(), R::Registro);
        for (auto it = c.valores.cbegin(); it != c.valores.cend(); ++it)
            ventana->fijaValor(it.key(), it.value());
        // Nada together with enRegistro() means the failed save left the window on its record page
        // with the entered values rather than returning to the list.
        EXPECT_EQ(ventana->guardar(), R::Nada);
        EXPECT_TRUE(ventana->enRegistro());
        EXPECT_EQ(avisos.textos(), QStringList{QString::fromUtf8(c.texto)});
        // The record is cancelled and the window closed before the unique_ptr destroys it at the
        // end of the iteration.
        ventana->cancelar();
        ventana->cerrar();
    }
}

TEST_F(CatalogosTest, AddingWithoutTheCodeIsRefused)
{
    // After firma(2), each of agregar, modificar and borrar is refused with its own code, 5901 to
    // 5903 in call order, and nothing reaches the record page.
    firma(2);
    Unidades unidades(*cat);
    unidades.alMostrar();
    EXPECT_EQ(unidades.agregar(), R::Nada);
    EXPECT_EQ(unidades.modificar(0), R::Nada);
    EXPECT_EQ(unidades.borrar(0), R::Nada);
    EXPECT_EQ(avisos.textos(), (QStringList{QStringLiteral("5901 - Acceso denegado...!"),
                                            QStringLiteral("5902 - Acceso denegado...!"),
                                            QStringLiteral("5903 - Acceso denegado...!")}));
}

// Unlike work areas, cash movement kinds are committed by guardar itself, which the count query
// checks before the window is closed.
TEST_F(CatalogosTest, DeletingAsksAndDeletesOnYes)
{
    MovCaja mov(*cat);
    mov.alMostrar();
    mov.agregar();
    mov.fijaValor(QStringLiteral("descripcion"), QStringLiteral("FONDO"));
    mov.fijaValor(QStringLiteral("num_1"), 1);
    ASSERT_EQ(mov.guardar(), R::Lista);
    // Committed at once.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 14 and descripcion = 'FONDO'")).toInt(), 1);
    const int i = fila(mov, QStringLiteral("descripcion"), QStringLiteral("FONDO"));
    // Each answer is queued before the borrar that asks, so the same row index i serves twice: the
    // No leaves the row untouched, and the Yes deletes it.
    avisos.responde(comun::kNo);
    EXPECT_EQ(mov.borrar(i), R::Nada);
    avisos.responde(comun::kSi);
    EXPECT_EQ(mov.borrar(i), R::Lista);
    EXPECT_EQ(avisos.textos().last(), QStringLiteral("Desea eliminar el registro seleccionado?"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 14 and descripcion = 'FONDO'")).toInt(), 0);
}

// Print locations in catalogues 3 and 4 share one key space: key 7, taken in catalogue 4, is
// refused for a new location, and the record page keeps the entered values until a free key saves
// them.
TEST_F(CatalogosTest, APrintLocationKeyOfTheOtherCatalogueIsRefusedAndTheRecordStays)
{
    LugaresImp lugares(*cat);
    lugares.alMostrar();
    lugares.agregar();
    lugares.fijaValor(QStringLiteral("descripcion"), QStringLiteral("TERMINAL1"));
    lugares.fijaValor(QStringLiteral("id"), 7);
    // The first location is put in catalogue 4 on purpose; the query over both catalogues confirms
    // where it landed.
    lugares.fijaValor(QStringLiteral("id_catalogo"), 4);
    ASSERT_EQ(lugares.guardar(), R::Lista);
    EXPECT_EQ(valor(QStringLiteral("select id_catalogo from t_catalogos where id_catalogo in (3, 4) and id = 7")).toInt(), 4);

    lugares.agregar();
    lugares.fijaValor(QStringLiteral("descripcion"), QStringLiteral("OTRA"));
    lugares.fijaValor(QStringLiteral("id"), 7);
    EXPECT_EQ(lugares.guardar(), R::Nada);
    EXPECT_TRUE(lugares.enRegistro());
    // Exactly one warning is expected; its text is matched by a fragment and printed whole if the
    // check fails.
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_TRUE(avisos.mostrados.front().texto.contains(QStringLiteral("ya pertenece a otro lugar de impresión")))
        << avisos.mostrados.front().texto.toStdString();
    // Another key then saves the same record.
    lugares.fijaValor(QStringLiteral("id"), 8);
    EXPECT_EQ(lugares.guardar(), R::Lista);
    // The second location is checked after cerrar, and the query finds it under catalogue 3, where
    // a location lands when id_catalogo is not set.
    lugares.cerrar();
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_catalogos where id_catalogo = 3 and id = 8")).toString(),
              QStringLiteral("OTRA"));
}

// A new payment method starts with rate 1.0 and keeps it on save, while method 1 is refused with
// the system message and without any question.
TEST_F(CatalogosTest, PaymentMethodsKeepTheRateOneAndASystemMethodIsNotDeleted)
{
    FormasPago fp(*cat);
    fp.alMostrar();
    fp.agregar();
    EXPECT_EQ(fp.valor(QStringLiteral("tipo_cambio")).toDouble(), 1.0);
    fp.fijaValor(QStringLiteral("descripcion"), QStringLiteral("VALES"));
    ASSERT_EQ(fp.guardar(), R::Lista);
    // Method 1 is looked up by id_fp, so the index holds whatever the list's sort order is.
    const int efectivo = fila(fp, QStringLiteral("id_fp"), 1);
    EXPECT_EQ(fp.borrar(efectivo), R::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("La forma de pago seleccionada es del sistema y no puede ser eliminada!")});
    fp.cerrar();
    EXPECT_EQ(valor(QStringLiteral("select tipo_cambio from t_formas_pago where descripcion = 'VALES'")).toDouble(), 1.0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_formas_pago where id_fp = 1")).toInt(), 1);
}

// Company data 1 is used by a branch, so its delete is refused before any question and leaves
// trFlash inactive; a fresh unused record is deleted only after the Yes.
TEST_F(CatalogosTest, CompanyDataUsedByABranchIsNotDeletedAndUnusedIsAfterTheQuestion)
{
    DatosGen dg(*cat);
    dg.alMostrar();
    EXPECT_EQ(dg.borrar(fila(dg, QStringLiteral("id"), 1)), R::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("El registro no puede ser borrado porque está relacionado con otros catálogos!")});
    EXPECT_FALSE(cat->trFlash.active());

    // Teléfono 1 is marked but not required.
    dg.agregar();
    // The seven fields set here leave out the telephone, showing that a record saves without it.
    for (const char *c : {"nombre", "calle_num", "colonia", "ciudad", "estado", "cp", "rfc"})
        dg.fijaValor(QString::fromLatin1(c), QStringLiteral("X"));
    ASSERT_EQ(dg.guardar(), R::Lista);
    const int id = dg.registro().valor(QStringLiteral("id")).toInt();
    avisos.mostrados.clear();
    // With the earlier refusal cleared, textos() holds only the question, which proves that the
    // unused record was asked about once and then deleted.
    avisos.responde(comun::kSi);
    EXPECT_EQ(dg.borrar(fila(dg, QStringLiteral("id"), id)), R::Lista);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Desea eliminar el registro seleccionado?")});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_datos_generales where id = :id"), {{"id", id}}).toInt(), 0);
}

// Editing range 1 keeps folio_act at 40 even though folio_ini drops to 20, while a new range
// starts its current folio at its own folio_ini, 1001.
TEST_F(CatalogosTest, ANewFolioRangeStartsAtItsFirstFolioAndAnEditedOneKeepsItsCurrentFolio)
{
    // folio_act is raised before the window opens, so the edit loads 40 as the folio already in
    // use.
    ejecuta(QStringLiteral("update t_facturas_folios set folio_act = 40 where id_folios = 1"));
    FactFolios ff(*cat);
    ff.alMostrar();
    ASSERT_EQ(ff.modificar(fila(ff, QStringLiteral("id_folios"), 1)), R::Registro);
    ff.fijaValor(QStringLiteral("folio_ini"), 20);
    ff.fijaValor(QStringLiteral("folio_fin"), 900);
    ff.fijaValor(QStringLiteral("cbb"), QByteArray("BMP"));
    ASSERT_EQ(ff.guardar(), R::Lista);
    ff.cerrar();
    // Formerly folio_act := folio_ini, which handed out folios 20 to 39 again.
    EXPECT_EQ(valor(QStringLiteral("select folio_act from t_facturas_folios where id_folios = 1")).toInt(), 40);

    ff.alMostrar();
    ff.agregar();
    ff.fijaValor(QStringLiteral("num_aprobacion"), QStringLiteral("777"));
    ff.fijaValor(QStringLiteral("folio_ini"), 1001);
    ff.fijaValor(QStringLiteral("folio_fin"), 2000);
    ff.fijaValor(QStringLiteral("fecha_aprobacion"), QDateTime(QDate(2024, 1, 2), QTime(10, 0)));
    ff.fijaValor(QStringLiteral("cbb"), QByteArray("BMP"));
    ASSERT_EQ(ff.guardar(), R::Lista);
    ff.cerrar();
    EXPECT_EQ(valor(QStringLiteral("select folio_act from t_facturas_folios where num_aprobacion = '777'")).toInt(), 1001);
}

TEST_F(CatalogosTest, ACustomerWithChecksIsNotDeleted)
{
    // A historic check header for customer 2 makes the delete refuse with its message and no
    // question, while customer 1, with no header, is deleted on Yes.
    ejecuta(QStringLiteral("insert into t_cuentas_enc_h (id_sucursal, folio, id_cliente) values (1, 900, 2)"));
    Clientes cl(*cat);
    cl.alMostrar();
    EXPECT_EQ(cl.borrar(fila(cl, QStringLiteral("id_cliente"), 2)), R::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("El cliente presenta movimientos en históricos y no puede ni debe eliminarse!")});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_clientes where id_cliente = 2")).toInt(), 1);
    avisos.responde(comun::kSi);
    EXPECT_EQ(cl.borrar(fila(cl, QStringLiteral("id_cliente"), 1)), R::Lista);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_clientes where id_cliente = 1")).toInt(), 0);
}

// The saved customer appears in filas() without reopening the window, and tomaFilaGuardada() gives
// the index of that new row.
TEST_F(CatalogosTest, ANewCustomerIsListedAtOnce)
{
    Clientes cl(*cat);
    cl.alMostrar();
    const size_t antes = cl.filas().size();
    cl.agregar();
    cl.fijaValor(QStringLiteral("nombre"), QStringLiteral("ANA"));
    ASSERT_EQ(cl.guardar(), R::Lista);
    EXPECT_EQ(cl.filas().size(), antes + 1);
    const int id = cl.registro().valor(QStringLiteral("id_cliente")).toInt();
    EXPECT_EQ(cl.tomaFilaGuardada(), fila(cl, QStringLiteral("id_cliente"), id));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_clientes where nombre = 'ANA'")).toInt(), 1);
}

// The used credit is raised behind the open record; the save writes the telephone but leaves
// credito_utilizado at 1234.5, so the window does not write that column back.
TEST_F(CatalogosTest, SavingACustomerKeepsTheCreditTheFrontUsedMeanwhile)
{
    Clientes cl(*cat);
    cl.alMostrar();
    ASSERT_EQ(cl.modificar(fila(cl, QStringLiteral("id_cliente"), 1)), R::Registro);
    // The front raises the used credit while the record is open.
    ejecuta(QStringLiteral("update t_clientes set credito_utilizado = 1234.5 where id_cliente = 1"));
    cl.fijaValor(QStringLiteral("telefono"), QStringLiteral("9510000000"));
    ASSERT_EQ(cl.guardar(), R::Lista);
    EXPECT_EQ(valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble(), 1234.5);
    EXPECT_EQ(valor(QStringLiteral("select telefono from t_clientes where id_cliente = 1")).toString(), QStringLiteral("9510000000"));
}

// Branch data is saved through cat->lee and cat->guarda with no window; the operating columns
// changed by the update keep the front's values after the save.
TEST_F(CatalogosTest, SavingABranchKeepsTheOperatingStateTheFrontChangedMeanwhile)
{
    const DefDatos &d = TdmCat::def(Datos::Sucursales);
    Registro r = cat->lee(d, {{QStringLiteral("id_sucursal"), 1}});
    // lee found branch 1 as an existing row, so guarda updates it rather than inserting.
    ASSERT_FALSE(r.nuevo);
    // The front opens a day and turn and starts counter-sale movements.
    ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = '2030-01-02', turno_operacion = 2, corte_caja = 0, "
                           "corte_turno = 0, id_cajero = 2, id_carta_uso = 1, suc_mov_vta = 55, suc_mov_dev = 56 "
                           "where id_sucursal = 1"));
    r.valores.insert(QStringLiteral("descripcion"), QStringLiteral("SUCURSAL NORTE"));
    r.valores.insert(QStringLiteral("efectivo_inicial"), 800.0);
    cat->guarda(d, r);
    // confirmaCatalogos has to run before the queries, because valor does not see what trCatalogos
    // holds uncommitted.
    cat->confirmaCatalogos(false);
    const auto fila = [this](const char *c) {
        return valor(QStringLiteral("select %1 from t_sucursales where id_sucursal = 1").arg(QString::fromLatin1(c)));
    };
    EXPECT_EQ(fila("descripcion").toString(), QStringLiteral("SUCURSAL NORTE"));
    EXPECT_EQ(fila("efectivo_inicial").toDouble(), 800.0);
    EXPECT_EQ(fila("fecha_operacion").toDate(), QDate(2030, 1, 2));
    EXPECT_EQ(fila("turno_operacion").toInt(), 2);
    EXPECT_EQ(fila("corte_caja").toInt(), 0);
    EXPECT_EQ(fila("corte_turno").toInt(), 0);
    EXPECT_EQ(fila("id_cajero").toInt(), 2);
    EXPECT_EQ(fila("suc_mov_vta").toInt(), 55);
    EXPECT_EQ(fila("suc_mov_dev").toInt(), 56);
}

// A new branch takes a key above 1 from the database, gets as many t_parametros rows of its own
// tipo as branch 1 has, and starts with corte_caja at 1.
TEST_F(CatalogosTest, ANewBranchGetsACopyOfBranchOnesParameters)
{
    const DefDatos &d = TdmCat::def(Datos::Sucursales);
    Registro r = cat->nuevo(d);
    r.valores.insert(QStringLiteral("descripcion"), QStringLiteral("SUCURSAL SUR"));
    r.valores.insert(QStringLiteral("id_datos_generales"), 1);
    cat->guarda(d, r);
    cat->confirmaCatalogos(false);
    const int id = r.valor(QStringLiteral("id_sucursal")).toInt();
    EXPECT_GT(id, 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_parametros where tipo = :id"), {{"id", id}}).toInt(),
              valor(QStringLiteral("select count(*) from t_parametros where tipo = 1")).toInt());
    EXPECT_EQ(valor(QStringLiteral("select corte_caja from t_sucursales where id_sucursal = :id"), {{"id", id}}).toInt(), 1);
}

} // namespace
} // namespace vendaroad
