// The search dialog: what each mode finds, the chosen row handed back as a
// value, and texts that must never break the statement.
#include "tests/shell/app/Ayuda.h"
#include "pos/shell/app/Busqueda.h"
#include "pos/shell/app/TfmBuscar.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace vendaro {

// Fixture that empties t_clientes and seeds three customers whose names, surnames, RFCs and phones
// overlap on purpose, so each search text in the tests has a known set of matches.
class BuscarTest : public FrenteBase {
protected:
    void SetUp() override
    {
        FrenteBase::SetUp();
        conectaDm();
        // Clearing the table first means counts and id lists depend only on the rows inserted
        // here, not on any seeded customers.
        ejecuta(QStringLiteral("delete from t_clientes"));
        // ANA SOLÍS and BEATRIZ CRUZ SOLANO both hold "SOL", in different surname columns. LUIS
        // O'BRIEN holds the only quote, which the quote cases rely on.
        cliente(10, QStringLiteral("ANA"), QStringLiteral("SOLÍS"), QStringLiteral("VEGA"), QStringLiteral("SOVA850101XX1"),
                QStringLiteral("9511112233"));
        cliente(11, QStringLiteral("LUIS"), QStringLiteral("O'BRIEN"), QStringLiteral("MARTÍNEZ"),
                QStringLiteral("OBML700202YY2"), QStringLiteral("5550001111"));
        cliente(12, QStringLiteral("BEATRIZ"), QStringLiteral("CRUZ"), QStringLiteral("SOLANO"),
                QStringLiteral("CUSB900303ZZ3"), QStringLiteral("9519998877"));
    }
    void cliente(int id, const QString &nombre, const QString &paterno, const QString &materno, const QString &rfc,
                 const QString &telefono)
    {
        ejecuta(QStringLiteral("insert into t_clientes (id_cliente, nombre, a_paterno, a_materno, rfc, telefono) "
                               "values (:id, :n, :p, :m, :rfc, :tel)"),
                {{"id", id}, {"n", nombre}, {"p", paterno}, {"m", materno}, {"rfc", rfc}, {"tel", telefono}});
    }
    // Reads the "codigo" column of each result row in the order Busqueda returned them, so a
    // comparison checks order as well as membership.
    QList<int> codigos(Busqueda &b)
    {
        QList<int> lista;
        for (int i = 0; i < b.filas(); ++i)
            lista << b.resultado().value(i, QStringLiteral("codigo")).toInt();
        return lista;
    }
};

TEST_F(BuscarTest, CustomersByNameSurnameRfcOrPhone)
{
    Busqueda b(*dm);
    b.modo = ModoBusqueda::Clientes;
    // Each pair is a search text and the customer ids expected, in order. With no text, all three
    // come back ordered by name: ANA (10), BEATRIZ (12), LUIS (11). No customer holds "' OR 1=1
    // --", so it must find nothing, like any other text.
    const std::pair<QString, QList<int>> casos[] = {
        {QStringLiteral("SOL"), {10, 12}},     // a surname, and part of another
        {QStringLiteral("OBML70"), {11}},      // part of the RFC
        {QStringLiteral("999887"), {12}},      // part of the phone
        {QStringLiteral("LUI"), {11}},         // the name
        {QString(), {10, 12, 11}},             // everything, by name
        {QStringLiteral("O'BRIEN"), {11}},     // a quote is searched as typed
        {QStringLiteral("'"), {11}},
        {QStringLiteral("' OR 1=1 --"), {}},
        {QStringLiteral("NADIE"), {}},
    };
    for (const auto &[texto, esperados] : casos) {
        SCOPED_TRACE(texto.toStdString());
        // busca returns the number of rows found, so comparing it with the list size ties the
        // count to the rows checked next.
        EXPECT_EQ(b.busca(texto), esperados.size());
        EXPECT_EQ(codigos(b), esperados);
    }
    // CRUZ matches only customer 12. Its "descripcion" joins the name and both surnames, and
    // "otro" carries the phone.
    b.busca(QStringLiteral("CRUZ"));
    EXPECT_EQ(b.resultado().value(0, QStringLiteral("descripcion")).toString(), QStringLiteral("BEATRIZ CRUZ SOLANO"));
    EXPECT_EQ(b.resultado().value(0, QStringLiteral("otro")).toString(), QStringLiteral("9519998877"));
}

// No search is refused for its length: a text longer than the phone column
// still finds the name that holds it, and one longer than any column finds
// nothing, in both modes.
TEST_F(BuscarTest, ASearchIsNeverRefusedForItsLength)
{
    // Customer 13's paternal surname, "VILLASEÑOR DE LA CRUZ", is longer than any phone here, so
    // the first two cases search texts longer than the phone column.
    cliente(13, QStringLiteral("JOSÉ"), QStringLiteral("VILLASEÑOR DE LA CRUZ"), QStringLiteral("PÉREZ"),
            QStringLiteral("VICJ800404AA4"), QStringLiteral("5551234567"));
    Busqueda b(*dm);
    // Each tuple is a mode, a text and the expected row count. The 5000 percent signs must find no
    // rows, so they are not taken as a match-everything pattern.
    const std::tuple<ModoBusqueda, QString, int> casos[] = {
        {ModoBusqueda::Clientes, QStringLiteral("VILLASEÑOR DE LA"), 1},
        {ModoBusqueda::Clientes, QStringLiteral("VILLASEÑOR DE LA CRUZ"), 1},
        {ModoBusqueda::Clientes, QStringLiteral("X").repeated(300), 0},
        {ModoBusqueda::Clientes, QStringLiteral("%").repeated(5000), 0},
        {ModoBusqueda::Articulos, QStringLiteral("X").repeated(300), 0},
        {ModoBusqueda::Articulos, QStringLiteral("X").repeated(5000), 0},
    };
    for (const auto &[modo, texto, filas] : casos) {
        // Only the first 30 characters go into the trace, so a failure with a 5000-character text
        // stays readable.
        SCOPED_TRACE(texto.left(30).toStdString());
        b.modo = modo;
        EXPECT_EQ(b.busca(texto), filas);
    }
    // The loop left the mode on Articulos. Switching back confirms that the one earlier match is
    // customer 13 alone.
    b.modo = ModoBusqueda::Clientes;
    b.busca(QStringLiteral("VILLASEÑOR DE LA"));
    EXPECT_EQ(codigos(b), QList<int>{13});
}

TEST_F(BuscarTest, ProductsOnlyByDescription)
{
    // Gives the lowest positive product a barcode, so that searching for it can show that product
    // mode does not look at barcodes.
    ejecuta(QStringLiteral("update t_productos set codigo_barras = '7501234' where id_producto = "
                           "(select min(id_producto) from t_productos where id_producto > 0)"));
    Busqueda b(*dm);
    b.modo = ModoBusqueda::Articulos;
    // The expected total counts only products with an id above zero, and an empty search must list
    // exactly that many.
    const int todos = valor(QStringLiteral("select count(*) from t_productos where id_producto > 0")).toInt();
    EXPECT_EQ(b.busca(QString()), todos);
    EXPECT_EQ(b.busca(QStringLiteral("7501234")), 0);
    const QString descripcion = valor(QStringLiteral("select first 1 descripcion from t_productos where id_producto > 0 "
                                                     "order by id_producto"))
                                    .toString();
    // Takes four characters from the second one of the first description; "GUACAMOLE", for
    // instance, gives "UACA". The expected count uses the same upper-cased LIKE, so the test
    // follows whatever products are seeded.
    const QString parte = descripcion.mid(1, 4);
    const int conParte = valor(QStringLiteral("select count(*) from t_productos where id_producto > 0 and "
                                              "upper(descripcion) like :p"),
                               {{"p", QStringLiteral("%") + parte + QStringLiteral("%")}})
                             .toInt();
    EXPECT_GE(conParte, 1);
    EXPECT_EQ(b.busca(parte), conParte);
    // Sorted by description.
    QString anterior;
    // The empty starting string sorts before any description, so the first row always passes. Each
    // later row must not sort before the row above it.
    for (int i = 0; i < b.filas(); ++i) {
        const QString d = b.resultado().value(i, QStringLiteral("descripcion")).toString();
        EXPECT_LE(anterior, d);
        anterior = d;
    }
}

// The question double is scripted with the text to type and the row to choose. Row 0 on an empty
// list yields an empty choice, and -1 cancels.
TEST_F(BuscarTest, HandOverAndCancel)
{
    // "Aceptar" on an empty list chooses nothing.
    preguntas->respondeBusca(QStringLiteral("NADIE"), 0);
    EXPECT_TRUE(preguntas->busca({ModoBusqueda::Clientes, QStringLiteral("Búsqueda de clientes"), {}}).vacia());
    EXPECT_EQ(preguntas->filasUltimaBusqueda(), 0);

    // The initial text is searched at once; the second row is chosen.
    preguntas->respondeBuscaInicial(1);
    // respondeBuscaInicial(1) searches the initial "SOL" at once and takes row 1. The rows are ANA
    // (10) and BEATRIZ (12), so customer 12 is chosen.
    const EleccionBusqueda e =
        preguntas->busca({ModoBusqueda::Clientes, QStringLiteral("Búsqueda de clientes"), QStringLiteral("SOL")});
    EXPECT_EQ(preguntas->filasUltimaBusqueda(), 2);
    ASSERT_TRUE(e.cliente.has_value());
    EXPECT_FALSE(e.producto.has_value());
    EXPECT_EQ(e.cliente->idCliente, 12);
    EXPECT_EQ(e.cliente->datos.nombreCompleto(), QStringLiteral("BEATRIZ CRUZ SOLANO"));
    EXPECT_EQ(e.cliente->rfc, QStringLiteral("CUSB900303ZZ3"));
    EXPECT_EQ(e.cliente->telefono, QStringLiteral("9519998877"));

    // Cancelled: nothing is chosen.
    preguntas->respondeBusca(QStringLiteral("ANA"), -1);
    EXPECT_TRUE(preguntas->busca({ModoBusqueda::Clientes, QStringLiteral("Búsqueda de clientes"), {}}).vacia());
    EXPECT_TRUE(preguntas->fallos().isEmpty());
    // trCaptura must be closed after an accepted search and after a cancelled one.
    EXPECT_FALSE(dm->trCaptura.active()) << "no transaction is left open";
}

TEST_F(BuscarTest, AChosenProductIsHandedBackAlone)
{
    // "GUACAMO" finds product 1 at row 0. The choice fills only the product side.
    preguntas->respondeBusca(QStringLiteral("GUACAMO"), 0);
    const EleccionBusqueda e =
        preguntas->busca({ModoBusqueda::Articulos, QStringLiteral("Búsqueda de artículos"), {}});
    ASSERT_TRUE(e.producto.has_value());
    EXPECT_FALSE(e.cliente.has_value());
    EXPECT_EQ(e.producto->idProducto, 1);
    EXPECT_EQ(e.producto->descripcion, QStringLiteral("GUACAMOLE"));
}

// The dialog: Enter searches, Enter in an empty list does nothing, Escape
// cancels; the keyboard answers go into the field in upper case.
TEST_F(BuscarTest, DialogKeys)
{
    // The dialog is built with no parent over the real data module and the question double, then
    // shown so that key clicks reach its widgets.
    TfmBuscar fm(*dm, *preguntas, nullptr);
    fm.prepara({ModoBusqueda::Clientes, QStringLiteral("Búsqueda de clientes"), {}});
    fm.show();
    EXPECT_EQ(fm.windowTitle(), QStringLiteral("Búsqueda de clientes"));
    EXPECT_TRUE(fm.edBuscar->text().isEmpty());
    fm.edBuscar->setText(QStringLiteral("NADIE"));
    // Enter in the field runs the search. "NADIE" leaves the grid empty, and Enter on that empty
    // grid keeps the dialog open instead of accepting.
    QTest::keyClick(fm.edBuscar, Qt::Key_Return);
    EXPECT_EQ(fm.logica().filas(), 0);
    QTest::keyClick(fm.grBuscar, Qt::Key_Return);
    EXPECT_TRUE(fm.isVisible());

    // With tecladoPantalla on, a click on the field asks the double for non-numeric text with the
    // prompt "Escriba nombre...". The scripted "cruz" comes back upper-cased and is searched at
    // once, finding only customer 12.
    dm->tecladoPantalla = true;
    preguntas->guion().respondeTexto(QStringLiteral("cruz"));
    QTest::mouseClick(fm.edBuscar, Qt::LeftButton);
    EXPECT_EQ(preguntas->guion().ultima().texto, QStringLiteral("Escriba nombre..."));
    EXPECT_FALSE(preguntas->guion().ultima().numerico);
    EXPECT_EQ(fm.edBuscar->text(), QStringLiteral("CRUZ"));
    EXPECT_EQ(fm.logica().filas(), 1);
    // An empty field lists all three customers, ordered ANA, BEATRIZ, LUIS, so row 1 is customer
    // 12.
    fm.edBuscar->setText(QString());
    QTest::keyClick(fm.edBuscar, Qt::Key_Return);
    EXPECT_EQ(fm.logica().filas(), 3);
    captura(&fm, QStringLiteral("buscar"));
    fm.grBuscar->selectRow(1);
    // Enter on a selected row accepts it: the dialog hides and the logic keeps customer 12 as the
    // choice.
    QTest::keyClick(fm.grBuscar, Qt::Key_Return);
    EXPECT_FALSE(fm.isVisible());
    ASSERT_TRUE(fm.logica().eleccion().cliente.has_value());
    EXPECT_EQ(fm.logica().eleccion().cliente->idCliente, 12);

    // After reopening, Escape hides the dialog, marks the logic as not open and clears the earlier
    // choice.
    fm.show();
    QTest::keyClick(fm.edBuscar, Qt::Key_Escape);
    EXPECT_FALSE(fm.isVisible());
    EXPECT_FALSE(fm.logica().abierta());
    EXPECT_TRUE(fm.logica().eleccion().vacia());
}

} // namespace vendaro
