// Stock movements on a real database: each kind saved with its stock and
// costs, the checks of "Aplicar", line deletes of pairs and triples, a save
// that fails and is retried, and the front's sales and lines committed by
// another connection while a movement is being typed.
#include "tests/backoffice/inventory/Inventario.h"

#include "platform/db/UnidadTrabajo.h"

namespace vendaroad {
namespace {

using R = Movimientos::Resultado;

class MovimientosTest : public Inventario {
protected:
    // Returns the highest movement number in t_mov_enc. Tests call it right after a save to find
    // the movement just stored, so no other save may come in between.
    int ultimoMov() { return valor(QStringLiteral("select max(mov) from t_mov_enc")).toInt(); }
};

TEST_F(MovimientosTest, AnEntryAddsPortionsAveragesTheCostAndGrowsTheHeader)
{
    auto m = ventana(1);
    ASSERT_EQ(m->agregar(), R::Registro);
    EXPECT_EQ(m->enc.idAlm, 1); // first main warehouse preselected
    EXPECT_NE(m->enc.idProv, 0);
    ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("2"), QStringLiteral("30")), R::FocoCodigo);
    // 2 units at a cost of 30 give 60, and 16 % of 60 is 9.6, so the total is 69.6.
    EXPECT_EQ(m->enc.imptos, plat::Moneda::desdeTexto(QStringLiteral("9.6")));
    EXPECT_EQ(m->enc.total, plat::Moneda::desdeTexto(QStringLiteral("69.6")));
    ASSERT_EQ(m->guardar(), R::Lista);
    const int mov = ultimoMov();
    // HARINA counts 10 portions a unit here, so 2 units add 20 portions to the 50 already in
    // stock.
    EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), 70);
    // The current cost is per portion: 30 / 10 = 3.
    EXPECT_DOUBLE_EQ(existencia(1, 200, "costo_actual").toDouble(), 3);
    EXPECT_DOUBLE_EQ(existencia(1, 200, "costo_promedio").toDouble(), 4); // (3 + 5) / 2
    EXPECT_DOUBLE_EQ(existencia(1, 200, "ent_periodo").toDouble(), 20);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_imptos from t_mov_enc where mov = :m"), {{"m", mov}}).toDouble(), 9.6);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_total from t_mov_enc where mov = :m"), {{"m", mov}}).toDouble(), 69.6);
    EXPECT_EQ(valor(QStringLiteral("select estatus from t_mov_enc where mov = :m"), {{"m", mov}}).toString(), QStringLiteral("C"));
    // The line's tax is 16 % of the unit cost (30 × 0.16 = 4.8), while its importe carries the
    // line's full 69.6.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_imptos from t_mov_det where mov = :m and partida = 1"), {{"m", mov}}).toDouble(), 4.8);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe from t_mov_det where mov = :m and partida = 1"), {{"m", mov}}).toDouble(), 69.6);
    // No detail row is left under number 0, so the lines are written only under the number the
    // save took.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_det where mov = 0")).toInt(), 0);
    // The save leaves the movements transaction closed.
    EXPECT_FALSE(dm->trMovimientos.active());
}

// A reference longer than the movement keeps is refused by its field's name
// before the save takes a number: the next movement saved gets the next
// number, and nothing of the refused one is stored.
TEST_F(MovimientosTest, AReferenceTooLongIsRefusedBeforeAMovementNumberIsSpent)
{
    const int antes = valor(QStringLiteral("select max(mov) from t_mov_enc")).toInt();
    auto m = ventana(1);
    ASSERT_EQ(m->agregar(), R::Registro);
    ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("2"), QStringLiteral("30")), R::FocoCodigo);
    // 256 characters, one more than the 255 the message allows.
    m->enc.referencia = QStringLiteral("R").repeated(256);
    EXPECT_EQ(m->guardar(), R::FocoReferencia);
    EXPECT_EQ(avisos.textos().last(), QStringLiteral("El campo \"Referencia\" admite hasta 255 caracteres!"));
    // Nothing above the previous highest number was stored by the refused save.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_enc where mov > :m"), {{"m", antes}}).toInt(), 0);
    // Exactly 255 characters is accepted.
    m->enc.referencia = QStringLiteral("R").repeated(255);
    ASSERT_EQ(m->guardar(), R::Lista);
    // The number right after the previous highest shows that the refused save spent none.
    EXPECT_EQ(ultimoMov(), antes + 1);
}

TEST_F(MovimientosTest, EachKindMovesTheStockOfItsWarehouses)
{
    // One case per kind: the kind's number, the destination warehouse it needs (0 when none), the
    // detail rows one typed line becomes, and the stock of warehouses 1 and 2 afterwards.
    struct Caso {
        const char *nombre;
        int tipo;
        int destino;
        int lineas;
        double general, cocina; // HARINA after the movement, portions
    };
    const Caso casos[] = {
        {"entry", 1, 0, 1, 50 + 30, 0},
        {"exit", 2, 0, 1, 50 - 30, 0},
        {"transfer", 3, 2, 2, 50 - 30, 30},
        {"direct entry", 4, 2, 3, 50, 30},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecuta(QStringLiteral("update t_existencias set existencia = 50 where id_art = 200 and id_alm = 1"));
        ejecuta(QStringLiteral("delete from t_existencias where id_art = 200 and id_alm = 2"));
        auto m = ventana(c.tipo);
        ASSERT_EQ(m->agregar(), R::Registro);
        m->enc.idAlm = 1;
        m->enc.idAlmDest = c.destino;
        // 3 units are 30 portions, the amount each case moves.
        ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("3"), QStringLiteral("30")), R::FocoCodigo);
        // Only one line is visible even when a transfer or direct entry stores two or three rows
        // for it.
        EXPECT_EQ(m->lineasVisibles().size(), 1u);
        ASSERT_EQ(m->guardar(), R::Lista);
        const int mov = ultimoMov();
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_det where mov = :m"), {{"m", mov}}).toInt(), c.lineas);
        EXPECT_EQ(valor(QStringLiteral("select id_tipo_mov from t_mov_enc where mov = :m"), {{"m", mov}}).toInt(), c.tipo);
        EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), c.general);
        EXPECT_DOUBLE_EQ(existencia(2, 200).toDouble(), c.cocina);
        EXPECT_TRUE(avisos.mostrados.isEmpty());
    }
}

TEST_F(MovimientosTest, AnEntryAfterAnExitThatCreatedTheRowTakesItsOwnCostAsTheAverage)
{
    // With EXIST_NEG at '1', the exit may take warehouse 3 below zero, and in doing so it creates
    // the row that did not exist.
    ejecuta(QStringLiteral("update t_parametros set valor = '1' where nombre = 'EXIST_NEG'"));
    auto salida = ventana(2);
    salida->agregar();
    salida->enc.idAlm = 3;
    // No cost is given. 1 unit is 10 portions, hence the -10 below.
    ASSERT_EQ(linea(*salida, QStringLiteral("200"), QStringLiteral("1")), R::FocoCodigo);
    ASSERT_EQ(salida->guardar(), R::Lista);
    EXPECT_DOUBLE_EQ(existencia(3, 200).toDouble(), -10);
    // The row created by the exit carries no average cost.
    EXPECT_TRUE(existencia(3, 200, "costo_promedio").isNull());

    auto entrada = ventana(4);
    entrada->agregar();
    entrada->enc.idAlm = 1;
    entrada->enc.idAlmDest = 3;
    // 2 units at 60 are 20 portions at 6 each, so -10 + 20 gives 10.
    ASSERT_EQ(linea(*entrada, QStringLiteral("200"), QStringLiteral("2"), QStringLiteral("60")), R::FocoCodigo);
    ASSERT_EQ(entrada->guardar(), R::Lista);
    EXPECT_DOUBLE_EQ(existencia(3, 200).toDouble(), 10);
    // Formerly (6 + null) / 2: an empty average.
    EXPECT_DOUBLE_EQ(existencia(3, 200, "costo_promedio").toDouble(), 6);
    // The entry also fills the initial cost, since the row had none.
    EXPECT_DOUBLE_EQ(existencia(3, 200, "costo_inicial").toDouble(), 6);
}

TEST_F(MovimientosTest, TheChecksOfApplyStopInOrderWithTheirMessages)
{
    // prepara breaks one field of an otherwise valid line, so each case reaches the check it
    // names.
    struct Caso {
        const char *nombre;
        int tipo;
        std::function<void(Movimientos &)> prepara;
        const char *texto;
    };
    // The transfer and direct entry cases change nothing, because agregar leaves no destination
    // set. The residue case shows that a quantity as small as 0.00004 counts as none. The exit
    // case asks for 6 against the 5 units shown.
    const Caso casos[] = {
        {"entry without supplier", 1, [](Movimientos &m) { m.enc.idProv = 0; }, "Debe seleccionar proveedor!"},
        {"exit without warehouse", 2, [](Movimientos &m) { m.enc.idAlm = 0; }, "Debe seleccionar el almacén!"},
        {"transfer without destination", 3, [](Movimientos &) {}, "Debe seleccionar almacen de destino"},
        {"direct entry without destination", 4, [](Movimientos &) {}, "Debe seleccionar almacen de destino"},
        {"no article", 2, [](Movimientos &m) { m.etiqueta.clear(); }, "No se ha definido un artículo!"},
        {"no quantity", 2, [](Movimientos &m) { m.cantidad = QStringLiteral("0"); }, "No se ha proporcionado la cantidad!"},
        {"a residue is no quantity", 2, [](Movimientos &m) { m.cantidad = QStringLiteral("0.00004"); },
         "No se ha proporcionado la cantidad!"},
        {"entry without cost", 1, [](Movimientos &m) { m.costo = QStringLiteral("0"); }, "No se ha proporcionado el costo!"},
        {"exit above the stock shown", 2, [](Movimientos &m) { m.cantidad = QStringLiteral("6"); },
         "El atículo no tiene existencia para este movimiento!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The messages are cleared each round, so every case must show exactly its own single
        // message.
        avisos.mostrados.clear();
        auto m = ventana(c.tipo);
        m->agregar();
        m->enc.idAlm = 1;
        m->codigo = QStringLiteral("200");
        // Locating the article first fills the label and the stock shown that the later checks
        // use.
        ASSERT_EQ(m->localizaArt(), R::FocoCantidad);
        m->cantidad = QStringLiteral("1");
        m->costo = QStringLiteral("30");
        c.prepara(*m);
        // A refused "Aplicar" keeps focus where it was, adds no line and shows one message.
        EXPECT_EQ(m->aplicar(), R::Nada);
        EXPECT_TRUE(m->lineas().empty());
        EXPECT_EQ(avisos.textos(), QStringList{QString::fromUtf8(c.texto)});
    }
}

TEST_F(MovimientosTest, ExistNegLetsAnExitTakeTheStockBelowZeroAndTwoExitsAreCheckedAgainstTheStockShown)
{
    // 5 units shown: 5 and then 5 more both pass, as typed against the 5 shown.
    ejecuta(QStringLiteral("update t_parametros set valor = '0' where nombre = 'EXIST_NEG'"));
    auto m = ventana(2);
    m->agregar();
    m->enc.idAlm = 1;
    // The second line of 5 passes as well, since each line is compared with the 5 shown and not
    // with what earlier lines took.
    EXPECT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("5")), R::FocoCodigo);
    EXPECT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("5")), R::FocoCodigo);
    // 6 is more than the 5 shown, and EXIST_NEG is '0'.
    EXPECT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("6")), R::Nada);
    // A second row of the parameter (a branch's) does not disturb the reading.
    ejecuta(QStringLiteral("insert into t_parametros (tipo, nombre, valor) values (1, 'EXIST_NEG', '0')"));
    ejecuta(QStringLiteral("update t_parametros set valor = '1' where nombre = 'EXIST_NEG' and tipo = 0"));
    // 6 now passes, so the reading follows the row of tipo 0 and ignores the branch's '0'.
    EXPECT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("6")), R::FocoCodigo);
    ASSERT_EQ(m->guardar(), R::Lista);
    // 5 + 5 + 6 units are 160 portions, taken from 50.
    EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), 50 - 160);
}

TEST_F(MovimientosTest, AFloatingResidueLeftByAnExitIsStoredAsZero)
{
    // 0.1 + 0.2 portions is 0.30000000000000004 in floating point.
    ejecuta(QStringLiteral("update t_existencias set existencia = cast(0.1 as double precision) + cast(0.2 as double precision) "
                           "where id_alm = 1 and id_art = 200"));
    auto m = ventana(2);
    m->agregar();
    // 0.03 units are 0.3 portions, which leaves only the floating residue behind.
    ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("0.03")), R::FocoCodigo);
    ASSERT_EQ(m->guardar(), R::Lista);
    // The comparison is exact on purpose: the residue must be stored as a true zero.
    EXPECT_EQ(existencia(1, 200).toDouble(), 0.0);
}

TEST_F(MovimientosTest, ShrinkageStoresTheNetQuantityWhileTheHeaderUsesTheGross)
{
    ejecuta(QStringLiteral("update t_articulos set porcent_merma = 10 where id_articulo = 200"));
    auto m = ventana(1);
    m->agregar();
    m->observaciones = QStringLiteral(" COSTAL ROTO");
    // 20 units at 10 with 10 % shrinkage: 18 units are stored, and the observation is appended
    // after the shrinkage note.
    ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("20"), QStringLiteral("10")), R::FocoCodigo);
    ASSERT_EQ(m->guardar(), R::Lista);
    const int mov = ultimoMov();
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select cant from t_mov_det where mov = :m"), {{"m", mov}}).toDouble(), 18);
    EXPECT_EQ(valor(QStringLiteral("select referencia from t_mov_det where mov = :m"), {{"m", mov}}).toString(),
              QStringLiteral("10%Merma COSTAL ROTO"));
    // The header keeps the gross amount: 20 × 10 = 200, plus 16 % gives 232.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_total from t_mov_enc where mov = :m"), {{"m", mov}}).toDouble(), 232);
    // 18 net units are 180 portions.
    EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), 50 + 180);
}

TEST_F(MovimientosTest, PortionsTickedDivideTheQuantityByThePortions)
{
    auto m = ventana(2);
    m->agregar();
    m->codigo = QStringLiteral("200");
    ASSERT_EQ(m->localizaArt(), R::FocoCantidad);
    // Without portions the stock shows 5 units. With portions ticked it shows the 50 portions
    // those units hold.
    EXPECT_EQ(m->existenciaTexto(), QStringLiteral("5"));
    m->porciones = true;
    EXPECT_EQ(m->existenciaTexto(), QStringLiteral("50"));
    m->cantidad = QStringLiteral("15");
    ASSERT_EQ(m->aplicar(), R::FocoCodigo);
    // 15 portions over 10 a unit are stored as 1.5 units.
    EXPECT_EQ(m->lineas().front().cant, plat::Cantidad::desdeTexto(QStringLiteral("1.5")));
    ASSERT_EQ(m->guardar(), R::Lista);
    // The exit takes 15 portions: 50 - 15 = 35.
    EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), 35);
}

TEST_F(MovimientosTest, DeletingALineOfATransferOrADirectEntryDeletesItsWholeGroupAndExactlyWhatItAdded)
{
    // porGrupo is the number of rows each typed line becomes in the kind.
    struct Caso { const char *nombre; int tipo; size_t porGrupo; };
    for (const Caso &c : {Caso{"transfer", 3, 2}, Caso{"direct entry", 4, 3}}) {
        SCOPED_TRACE(c.nombre);
        auto m = ventana(c.tipo);
        m->agregar();
        m->enc.idAlm = 1;
        m->enc.idAlmDest = 2;
        // The same article twice, then another.
        ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("10")), R::FocoCodigo);
        ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("2"), QStringLiteral("20")), R::FocoCodigo);
        ASSERT_EQ(linea(*m, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("22")), R::FocoCodigo);
        ASSERT_EQ(m->lineas().size(), 3 * c.porGrupo);
        const plat::Moneda imptos = m->enc.imptos, total = m->enc.total;
        // Answers yes to the confirmation that borraLinea asks for.
        avisos.responde(comun::kSi);
        // The index counts typed lines, so 1 names the second line of HARINA, whose whole group
        // goes.
        m->borraLinea(1); // the second HARINA
        ASSERT_EQ(m->lineas().size(), 2 * c.porGrupo);
        for (const LineaMov &l : m->lineas())
            EXPECT_FALSE(l.idArt == 200 && l.cant == plat::Cantidad::entera(2));
        // Its "Aplicar" added 2 × 20 at 16 %.
        EXPECT_EQ(imptos - m->enc.imptos, plat::Moneda::desdeTexto(QStringLiteral("6.4")));
        // 2 × 20 = 40, and 40 plus 16 % gives 46.4.
        EXPECT_EQ(total - m->enc.total, plat::Moneda::desdeTexto(QStringLiteral("46.4")));
        ASSERT_EQ(m->guardar(), R::Lista);
        const int mov = ultimoMov();
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_det where mov = :m"), {{"m", mov}}).toInt(), int(2 * c.porGrupo));
        // After the delete the saved rows are renumbered without a gap, so the last partida equals
        // the row count.
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_det where mov = :m and partida = :p"),
                        {{"m", mov}, {"p", int(2 * c.porGrupo)}}).toInt(), 1);
    }
}

TEST_F(MovimientosTest, ALineAlreadyAppliedIsNotDeleted)
{
    auto m = ventana(1);
    m->agregar();
    ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("10")), R::FocoCodigo);
    ASSERT_EQ(m->guardar(), R::Lista);
    // Reopens the movement just saved, which is the last one in the list.
    ASSERT_EQ(m->modificar(int(m->lista().size()) - 1), R::Registro);
    // A line already saved in the database is refused, with a message, and kept.
    EXPECT_EQ(m->borraLinea(0), R::Nada);
    EXPECT_TRUE(avisos.textos().first().startsWith(QStringLiteral("No se puede eliminar la partida seleccionada")));
    EXPECT_EQ(m->lineas().size(), 1u);
}

TEST_F(MovimientosTest, AnEntryRacingASaleCommittedByAnotherConnectionCountsBoth)
{
    auto m = ventana(1);
    m->agregar();
    m->codigo = QStringLiteral("200");
    // The 5 units shown here are read before the sale.
    ASSERT_EQ(m->localizaArt(), R::FocoCantidad); // 5 units shown
    // The front sells 1 unit and commits meanwhile.
    ejecuta(QStringLiteral("execute procedure sp_genera_movtos(0, 1, current_date, 200, 1, 2, 'VENTA')"));
    m->cantidad = QStringLiteral("2");
    m->costo = QStringLiteral("40");
    ASSERT_EQ(m->aplicar(), R::FocoCodigo);
    ASSERT_EQ(m->guardar(), R::Lista);
    // The entry is added to the stock as it stands after the sale, not to the 5 units shown: 50 -
    // 10 + 20.
    EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), 50 - 10 + 20);
    EXPECT_DOUBLE_EQ(existencia(1, 200, "sal_periodo").toDouble(), 10);
    EXPECT_DOUBLE_EQ(existencia(1, 200, "ent_periodo").toDouble(), 20);
}

TEST_F(MovimientosTest, AFailedSaveLeavesNothingAndARetryAppliesTheStockOnce)
{
    // A one-second lock timeout makes the blocked save fail quickly instead of waiting.
    dm->trMovimientos.setLockTimeout(1);
    auto m = ventana(1);
    m->agregar();
    ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("10")), R::FocoCodigo);
    ASSERT_EQ(linea(*m, QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("22")), R::FocoCodigo);
    const int movsAntes = valor(QStringLiteral("select count(*) from t_mov_enc")).toInt();
    {
        // Another terminal holds the stock row of the second line.
        fb::Transaction otra(db, QStringLiteral("otra"));
        fb::UnidadTrabajo u(otra);
        // A no-op update is enough to hold the row lock until the other transaction ends with the
        // block.
        fb::exec(otra, QStringLiteral("update t_existencias set existencia = existencia where id_alm = 1 and id_art = 101"));
        try {
            // The first line writes its stock before the second line meets the lock, so the checks
            // below prove that the whole save was undone.
            m->guardar();
            ADD_FAILURE() << "the save went through";
        } catch (const fb::Error &e) {
            EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        }
    }
    // The failed save gives back its number and stays in record mode, ready to be retried.
    EXPECT_EQ(m->numMovimiento, 0);
    EXPECT_TRUE(m->enRegistro());
    EXPECT_FALSE(dm->trMovimientos.active());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_enc")).toInt(), movsAntes);
    // The stock of the first line is back at 50 even though it was written before the failure.
    EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), 50);
    ASSERT_EQ(m->guardar(), R::Lista);
    // The retry adds the 10 portions once.
    EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), 60);
    EXPECT_DOUBLE_EQ(existencia(1, 101).toDouble(), 21000);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_enc")).toInt(), movsAntes + 1);
}

TEST_F(MovimientosTest, AReopenedMovementNumbersItsNewLinesAfterTheFrontsAndAddsItsAmounts)
{
    // A movement of the front's sales, reopened while the front adds to it.
    ejecuta(QStringLiteral("execute procedure sp_genera_movtos(0, 1, current_date, 200, 1, 1, 'VENTA')"));
    const int mov = ultimoMov();
    auto m = ventana(1);
    // Finds the list row of the front's movement by its number. fila stays -1 if it is absent.
    int fila = -1;
    for (size_t i = 0; i < m->lista().size(); ++i)
        if (m->lista()[i].mov == mov)
            fila = int(i);
    ASSERT_EQ(m->modificar(fila), R::Registro);
    // The single line the front had already applied.
    EXPECT_EQ(m->ultPartidaAplicada, 1);
    // An entry needs a supplier before a line can be applied.
    m->enc.idProv = 1;
    // The front adds a second line to the same movement while it is open here.
    ejecuta(QStringLiteral("execute procedure sp_genera_movtos(:m, 1, current_date, 200, 1, 1, 'VENTA')"), {{"m", mov}});
    // Read after the front's second line, so the sum below must include it.
    const double totalFrente = valor(QStringLiteral("select importe_total from t_mov_enc where mov = :m"), {{"m", mov}}).toDouble();
    ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("10")), R::FocoCodigo);
    ASSERT_EQ(m->guardar(), R::Lista);
    // The new line is numbered 3, after both of the front's lines, even though only 1 was applied
    // when the movement was reopened.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_det where mov = :m"), {{"m", mov}}).toInt(), 3);
    EXPECT_EQ(valor(QStringLiteral("select referencia from t_mov_det where mov = :m and partida = 3"), {{"m", mov}}).toString(),
              QString());
    // 1 unit at 10 plus 16 % adds 11.6 to the front's total.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_total from t_mov_enc where mov = :m"), {{"m", mov}}).toDouble(),
                     totalFrente + 11.6);
    EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), 50 + 10 + 10 + 10);
}

TEST_F(MovimientosTest, ANumberThatIsNotFoundOrATextThatOpensTheSearch)
{
    auto m = ventana(2);
    m->agregar();
    m->codigo = QStringLiteral("99999");
    // A number with no article shows a message and keeps focus on the code.
    EXPECT_EQ(m->localizaArt(), R::FocoCodigo);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("No se encontró artículo con ese código!")});
    // A text is not looked up as a number: it opens the search, which answers with the article set
    // here.
    m->codigo = QStringLiteral("HARI");
    busca.respuesta = ArticuloEncontrado{200, QStringLiteral("HARINA"), false};
    EXPECT_EQ(m->localizaArt(), R::FocoCantidad);
    EXPECT_EQ(busca.pedidos, QStringList{QStringLiteral("HARI")});
    // The code is replaced by the chosen article's number, and the label gains its unit.
    EXPECT_EQ(m->codigo, QStringLiteral("200"));
    EXPECT_EQ(m->etiqueta, QStringLiteral("HARINA(KILOGRAMO)"));
    // A barcode wins over the number.
    m->codigo = QStringLiteral("7501055300075");
    EXPECT_EQ(m->localizaArt(), R::FocoCantidad);
    EXPECT_TRUE(m->etiqueta.startsWith(QStringLiteral("REFRESCO")));
}

TEST_F(MovimientosTest, SavingWithoutLinesAsksToCancelAndCancelLeavesNothing)
{
    auto m = ventana(1);
    m->agregar();
    // Answering no to the question about cancelling keeps the movement open, and the save does
    // nothing.
    avisos.responde(comun::kNo);
    EXPECT_EQ(m->guardar(), R::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Desea cancelar el movimiento?")});
    ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("1"), QStringLiteral("10")), R::FocoCodigo);
    avisos.responde(comun::kSi);
    // Cancelling with yes returns to the list, with no stock moved and no detail stored.
    EXPECT_EQ(m->cancelar(), R::Lista);
    EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), 50);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_det where id_art = 200")).toInt(), 0);
}

TEST_F(MovimientosTest, KindsRefuseWithoutTheirCodes)
{
    // Signs in with profile 2, which lacks the movement codes.
    firma(2);
    for (int tipo : {1, 2, 3, 4}) {
        SCOPED_TRACE(tipo);
        avisos.mostrados.clear();
        auto m = ventana(tipo);
        EXPECT_EQ(m->agregar(), R::Nada);
        // The denied code shown is one above the kind's codigoMovimiento.
        EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("%1 - Acceso denegado...!").arg(codigoMovimiento(tipo) + 1)});
    }
}

TEST_F(MovimientosTest, TheMovementDetailGroupsByWarehouse)
{
    auto m = ventana(4);
    m->agregar();
    m->enc.idAlm = 1;
    m->enc.idAlmDest = 2;
    ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("2"), QStringLiteral("10")), R::FocoCodigo);
    ASSERT_EQ(m->guardar(), R::Lista);
    // The detail of the direct entry comes back as one row per warehouse, in warehouse order.
    const auto filas = svc->movDet(ultimoMov(), 4);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].idAlm, 1);
    EXPECT_EQ(filas[1].idAlm, 2);
    // The destination row carries 2 units at 10 and 20 portions.
    EXPECT_EQ(filas[1].costoTot, plat::Moneda::pesos(20));
    EXPECT_EQ(filas[1].existPorc, plat::Cantidad::entera(20));
    EXPECT_EQ(filas[1].unidad, QStringLiteral("KILOGRAMO"));
}

TEST_F(MovimientosTest, TheWarehousePeriodIsTheDatabasesOneReading)
{
    // Removes ANIO_ALMACEN so only the period's rows are read.
    ejecuta(QStringLiteral("delete from t_parametros where nombre = 'ANIO_ALMACEN'"));
    // A branch row with another value must not be the one that is read.
    ejecuta(QStringLiteral("insert into t_parametros (tipo, nombre, valor) values (1, 'PERIODO_ALMACEN', '7')"));
    const int general = valor(QStringLiteral("select cast(valor as integer) from t_parametros "
                                             "where tipo = 0 and nombre = 'PERIODO_ALMACEN'")).toInt();
    // Makes sure the general value differs from the branch's 7, so the check below can tell them
    // apart.
    ASSERT_NE(general, 7);
    const Periodo p = svc->periodo();
    EXPECT_EQ(p.periodo, general);
    EXPECT_EQ(p.anio, 2013);
}

} // namespace
} // namespace vendaroad
