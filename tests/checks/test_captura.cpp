// Order capture and the send of an order: the line amount under both
// pricing modes, a new check stored whole with one kitchen order per print
// location in the spool folder, an existing check getting a new order, the
// empty send, a failing printer, lines of other terminals under folio 0,
// long orders and names, negative prices, and two terminals sending at once.
#include "pos/checks/capture/Captura.h"
#include "pos/checks/DatosCuenta.h"
#include "tests/checks/AyudaCuentas.h"
#include "pos/shell/app/Errores.h"

#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "pos/shell/data/Arranque.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/data/Codigos.h"
#include "tests/support/Relevo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

namespace vendaro {

using plat::Cantidad;
using plat::Moneda;

namespace {

// A spool folder whose named printers refuse every job.
class CarpetaConFalla : public plat::ImpresoraCarpeta {
public:
    // The base receives the spool folder and the default printer name; rotas lists the printer
    // names whose jobs this printer refuses.
    CarpetaConFalla(const QString &carpeta, QStringList rotas, const QString &predeterminada = {})
        : plat::ImpresoraCarpeta(carpeta, predeterminada), rotas_(std::move(rotas))
    {
    }
    // A refused job returns false before the base is reached, so it leaves no file in the spool;
    // every other job is written by the folder printer as usual.
    bool enviaImpresora(const QString &impresora, const QByteArray &datos, const QString &documento) override
    {
        // QStringList::contains compares whole names, case-sensitively by default, so only an
        // exact printer name such as "COCINA" fails.
        if (rotas_.contains(impresora))
            return false;
        return plat::ImpresoraCarpeta::enviaImpresora(impresora, datos, documento);
    }

private:
    // Printer names whose every job is refused; set once in the constructor and never changed.
    QStringList rotas_;
};

} // namespace

// Fixture for capture and send: each test gets a folder printer writing into a spool folder under
// the test's files, and a Captura built on the base's data module, question script and frame, so
// stored rows, log lines, messages and print files can all be checked after one call.
class CapturaTest : public CuentasBase {
protected:
    // The base must come first: it creates dm, preguntas and marco, which the printer and the
    // capture below rely on.
    void SetUp() override
    {
        CuentasBase::SetUp();
        spool = files.dir + QStringLiteral("spool");
        // Every print job of the test lands as a .prn file in spool, which trabajos() lists and
        // lee() reads back byte for byte.
        plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool));
        // A capture on an empty check, so tests of the dialogs alone have one; tests that send
        // replace it through abre().
        captura = std::make_unique<Captura>(*dm, *preguntas, *marco, CuentaEnCurso{});
    }
    // The fixture's capture on the check a command hands on.
    void abre(CuentaEnCurso c) { captura = std::make_unique<Captura>(*dm, *preguntas, *marco, std::move(c)); }
    // Teardown runs in reverse order of SetUp.
    void TearDown() override
    {
        // The capture is destroyed first, while the data module, questions and frame it was built
        // on still exist.
        captura.reset();
        // Clears the printer so nothing later writes into this test's spool folder.
        plat::setBackend(nullptr);
        CuentasBase::TearDown();
    }

    // Touches a product as if its section were shown.
    void producto(Captura &c, PreguntasFrenteGuion &p, Tdm &d, int idProducto,
                  std::function<void(DatosProd &)> edita = {})
    {
        // ServicioCaptura reads the product from the database; an unknown id gives an empty result
        // and the ASSERT ends only this helper, not the calling test.
        const auto prod = ServicioCaptura(d).producto(idProducto);
        ASSERT_TRUE(prod);
        // The product list is replaced by just this product, so index 0 passed to agregaProducto
        // is always it.
        c.productos = {*prod};
        // The product dialog that agregaProducto opens is answered by aceptaLinea built from
        // edita; an empty edita is passed when the line is only accepted.
        p.respondeDatosProducto(aceptaLinea(std::move(edita)));
        c.agregaProducto(0);
    }
    // Same as above on the fixture's own terminal, for tests with a single capture.
    void producto(int idProducto, std::function<void(DatosProd &)> edita = {})
    {
        producto(*captura, *preguntas, *dm, idProducto, std::move(edita));
    }
    // Chooses the offered option of that name.
    static void opcion(DatosProd &d, const QString &nombre, bool sin = false)
    {
        // Linear search by description; the first offered option with that name wins.
        for (size_t i = 0; i < d.ofrecidas.size(); ++i)
            if (d.ofrecidas[i].descripcion == nombre) {
                // sin is set before the option is added, because agregaOpcion reads it to store
                // the option as "SIN ..." and then resets it.
                d.sin = sin;
                d.agregaOpcion(int(i));
                return;
            }
        // Non-fatal: the test goes on with the line lacking that option, and the failure names the
        // option looked for.
        ADD_FAILURE() << "no option " << nombre.toStdString();
    }
    // Spool files in job order.
    QStringList trabajos() const
    {
        // Sorted by file name, so the job order the tests check (t[0] order, t[1] cut, ...)
        // depends on the spool names sorting in the order the jobs were written.
        return QDir(spool).entryList({QStringLiteral("*.prn")}, QDir::Files, QDir::Name);
    }
    // Reads one spool file whole.
    QByteArray lee(const QString &nombre) const
    {
        QFile f(QDir(spool).filePath(nombre));
        // A file that cannot be opened reads as an empty array; for example
        // lee(trabajos().value(0)) on an empty spool reads the empty name and gives "", so any
        // contains() on it is false.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Counts the stored detail rows of one folio in branch 1.
    int lineas(int folio)
    {
        // A folio with no rows gives 0, which tests use to prove that nothing was stored.
        return valor(QStringLiteral("select count(*) from t_cuentas_det where id_sucursal = 1 and folio = :f"),
                     {{"f", folio}})
            .toInt();
    }
    // Stored header total of one folio.
    double total(int folio)
    {
        return valor(QStringLiteral("select total from t_cuentas_enc where id_sucursal = 1 and folio = :f"),
                     {{"f", folio}})
            .toDouble();
    }
    // After a send or a cancel, none of the data module's three transactions may be left open.
    void sinTransacciones(Tdm &d)
    {
        EXPECT_FALSE(d.trCaptura.active());
        EXPECT_FALSE(d.trFlash.active());
        EXPECT_FALSE(d.trConsultas.active());
    }

    // Folder that the folder printer writes to; set in SetUp before the printer is created.
    QString spool;
    // The capture under test; replaced by abre() and reset before teardown.
    std::unique_ptr<Captura> captura;
};

TEST_F(CapturaTest, LineAmountFollowsThePricingRules)
{
    // The 'p' steps change the price, which the waiter's profile may only do with this permission.
    permiso(kMesero.perfil, proceso::kCambiarPrecio, true);
    struct Caso {
        const char *nombre;
        bool suma;
        int precio;
        std::vector<int> opciones; // offered option prices
        std::vector<std::string> pasos; // +i add, -i remove chosen, kN keyboard qty, eN typed qty, pN price
        // Expected line amount as text with two decimals, compared against importeLinea.texto().
        const char *importe;
    };
    // Traced values: 130.00 is (50+10+5)×2 and removing the 10 gives (50+5)×2=110.00; in highest
    // mode one unit costs the dearest of 50, 60 and 55, so 60.00, and 55.00 once the 60 is
    // removed; a typed quantity of 2 gives 50×2+10=110.00; and an option chosen as "sin" is still
    // charged, 50+10=60.00.
    const Caso casos[] = {
        {"adding, keyboard quantity", true, 50, {10, 5}, {"k2", "+0", "+1"}, "130.00"},
        {"adding, one removed", true, 50, {10, 5}, {"k2", "+0", "+1", "-0"}, "110.00"},
        {"highest", false, 50, {60, 55}, {"+0", "+1"}, "60.00"},
        {"highest, top one removed", false, 50, {60, 55}, {"+0", "+1", "-0"}, "55.00"},
        {"highest, only cheaper", false, 50, {20, 30}, {"k3", "+0", "+1"}, "150.00"},
        {"highest, keyboard after options", false, 50, {20, 30}, {"+0", "+1", "k3"}, "240.00"},
        {"typed quantity adds the options once", true, 50, {10}, {"+0", "e2"}, "110.00"},
        {"price change", true, 50, {10}, {"+0", "k2", "p40"}, "90.00"},
        {"without option priced as with", true, 50, {10}, {"-s", "+0"}, "60.00"},
    };
    // Each case starts from a fresh DatosProd and line, so no state carries from one case to the
    // next.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // DatosProd is built on the fixture's data module and question script, so keyboard answers
        // queued on the script reach it.
        DatosProd d(*dm, *preguntas);
        LineaCaptura l;
        l.precio = Moneda::pesos(c.precio);
        l.cantidad = Cantidad::entera(1);
        std::vector<OpcionOfrecida> ofrecidas;
        for (size_t i = 0; i < c.opciones.size(); ++i)
            ofrecidas.push_back({1, int(i) + 1, QStringLiteral("OP%1").arg(i), 1, Moneda::pesos(c.opciones[i])});
        // The case's suma flag is passed here, choosing between adding the options' prices and
        // keeping the highest price.
        d.prepara(l, QStringLiteral("PRODUCTO"), true, false, c.suma, ofrecidas);
        for (const std::string &p : c.pasos) {
            // The text after the step's first character: an index, a quantity, a price, or "s".
            const QString resto = QString::fromStdString(p.substr(1));
            switch (p[0]) {
            case '+': d.agregaOpcion(resto.toInt()); break;
            case '-':
                // "-s" does not remove anything: it marks the next option added as "sin".
                if (resto == QStringLiteral("s"))
                    d.sin = true;
                else
                    d.quitaOpcion(resto.toInt());
                break;
            // The keyboard answer is queued on the script before the call that asks for it; the
            // order of the two statements matters.
            case 'k': preguntas->guion().respondeTexto(resto); d.cantidadTeclado(); break;
            // The typed text is parsed into a quantity and dereferenced, so every case's "e" step
            // must hold a valid number.
            case 'e': d.cantidadEscrita(*Cantidad::desdeTexto(resto)); break;
            case 'p': preguntas->guion().respondeTexto(resto); d.cambiaPrecio(); break;
            }
        }
        // Compared as text, so the format with two decimals is part of what is checked.
        EXPECT_EQ(d.importeLinea.texto(), QString::fromLatin1(c.importe));
    }
    // Script failures are collected across all cases and shown together on failure.
    EXPECT_TRUE(preguntas->fallos().isEmpty()) << preguntas->fallos().join(u'\n').toStdString();
}

TEST_F(CapturaTest, WithoutOptionStartsWithSinAndSelectsConAgain)
{
    DatosProd d(*dm, *preguntas);
    // A line with no price or quantity and one offered option at zero price is enough to check the
    // text of the added option.
    d.prepara({}, QStringLiteral("TACOS"), true, false, true, {{0, 1, QStringLiteral("CEBOLLA"), 1, Moneda()}});
    d.sin = true;
    // Adding with sin set stores "SIN CEBOLLA" with conSin 2 and resets sin, so the next option
    // added is a "con" option again.
    d.agregaOpcion(0);
    ASSERT_EQ(d.linea.opciones.size(), 1u);
    EXPECT_EQ(d.linea.opciones[0].opcion, QStringLiteral("SIN CEBOLLA"));
    EXPECT_EQ(d.linea.opciones[0].conSin, 2);
    EXPECT_FALSE(d.sin);
}

TEST_F(CapturaTest, NegativeOrNonNumericPriceIsRefused)
{
    // Without the permission the price dialog would not be reached, and the refusal of the texts
    // would not be what is checked.
    permiso(kMesero.perfil, proceso::kCambiarPrecio, true);
    // A negative number and a non-number, one case each.
    for (const char *texto : {"-5", "abc"}) {
        SCOPED_TRACE(texto);
        DatosProd d(*dm, *preguntas);
        LineaCaptura l;
        l.precio = Moneda::pesos(50);
        l.cantidad = Cantidad::entera(1);
        d.prepara(l, QStringLiteral("P"), true, false, true, {});
        preguntas->guion().respondeTexto(QString::fromLatin1(texto));
        // The refused answer must leave both the line's price and its amount at 50.
        d.cambiaPrecio();
        EXPECT_EQ(d.linea.precio, Moneda::pesos(50));
        EXPECT_EQ(d.importeLinea, Moneda::pesos(50));
    }
    // Each refused text gives exactly one message, so two in all.
    EXPECT_EQ(mensajes().size(), 2);
}

// Course and seat from the keypad: a number the line cannot hold is refused
// with a message naming the field, never cut to 255 or 32767.
TEST_F(CapturaTest, ACourseOrSeatOutOfRangeIsRefusedByName)
{
    // The line starts with course 2 and seat 3, the values every refused answer must leave
    // untouched.
    DatosProd d(*dm, *preguntas);
    LineaCaptura l;
    l.tiempo = 2;
    l.comensal = 3;
    d.prepara(l, QStringLiteral("P"), true, false, true, {});
    // Lets the script take the notices the refusals raise, so the loop is not stopped by them.
    preguntas->guion().setAceptaAvisos(true);
    // 99999 is above both limits, -1 is below zero and 1.5 is not an integer; each is tried on
    // both fields.
    for (const char *texto : {"99999", "-1", "1.5"}) {
        SCOPED_TRACE(texto);
        preguntas->guion().respondeTexto(QString::fromLatin1(texto));
        d.tiempoTeclado();
        preguntas->guion().respondeTexto(QString::fromLatin1(texto));
        d.comensalTeclado();
        EXPECT_EQ(d.linea.tiempo, 2);
        EXPECT_EQ(d.linea.comensal, 3);
    }
    EXPECT_EQ(mensajes().first(), QStringLiteral("El campo \"Tiempo\" admite números enteros de 0 a 255!"));
    EXPECT_EQ(mensajes().at(1), QStringLiteral("El campo \"Comensal\" admite números enteros de 0 a 32767!"));
    // Three texts times two fields gives six messages; only the first two are checked word for
    // word.
    EXPECT_EQ(mensajes().size(), 6);
    // The upper bounds themselves are accepted: 255 for the course and 32767 for the seat.
    preguntas->guion().respondeTexto(QStringLiteral("255"));
    d.tiempoTeclado();
    preguntas->guion().respondeTexto(QStringLiteral("32767"));
    d.comensalTeclado();
    EXPECT_EQ(d.linea.tiempo, 255);
    EXPECT_EQ(d.linea.comensal, 32767);
}

// The check's remarks and table name are stored as shown or refused: a
// keyboard answer longer than the field, or a character the database's code
// page cannot keep, gets a message naming the field.
TEST_F(CapturaTest, TheChecksRemarksAreRefusedWhenTooLongOrWithCharactersTheDatabaseCannotKeep)
{
    comoCajero();
    // Remarks are then asked through the on-screen keyboard, the path clicObservaciones takes
    // here.
    dm->tecladoPantalla = true;
    preguntas->guion().setAceptaAvisos(true);
    DatosCuenta d(*dm, *preguntas);
    // A new check is prepared for table 60 before its remarks are edited.
    d.preparaNueva(QStringLiteral("60"));
    d.observaciones = QStringLiteral("sin cebolla");
    // 337 characters is over the field's 255, so the keyboard answer is refused and the earlier
    // remark stays.
    preguntas->guion().respondeTexto(QStringLiteral("X").repeated(337));
    d.clicObservaciones();
    EXPECT_EQ(d.observaciones, QStringLiteral("sin cebolla"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El campo \"Observaciones\" admite hasta 255 caracteres!")});

    // The CJK character and the emoji cannot be kept; acceptance stops with the focus on the
    // remarks and lists the offending characters in order, without separators.
    d.observaciones = QStringLiteral("cumpleaños 中 😀");
    EXPECT_EQ(d.acepta(), DatosCuenta::Resultado::FocoObservaciones);
    EXPECT_FALSE(d.aceptada());
    EXPECT_EQ(mensajes().last(),
              QStringLiteral("El campo \"Observaciones\" tiene caracteres que no se pueden guardar: 中😀"));
    // The euro sign is kept by the database's code page, so this remark is accepted and stored
    // unchanged.
    d.observaciones = QStringLiteral("cumpleaños €");
    EXPECT_EQ(d.acepta(), DatosCuenta::Resultado::Aceptado);
    EXPECT_EQ(d.cabecera().observaciones, QStringLiteral("cumpleaños €"));
}

TEST_F(CapturaTest, CourtesyMarksTheLineAndAccepts)
{
    // Courtesy needs its own permission on the waiter's profile.
    permiso(kMesero.perfil, proceso::kCortesia, true);
    DatosProd d(*dm, *preguntas);
    LineaCaptura l;
    l.precio = Moneda::pesos(50);
    l.cantidad = Cantidad::entera(3);
    // The line carries one offered option with a price, and quantity 3, so the check shows that
    // courtesy removes both the price and that option.
    d.prepara(l, QStringLiteral("P"), true, false, true, {{1, 4, QStringLiteral("X"), 2, Moneda::pesos(5)}});
    // Courtesy accepts the dialog at once and leaves the line's price and amount at zero.
    EXPECT_EQ(d.cortesia(), DatosProd::Resultado::Aceptado);
    EXPECT_TRUE(d.importeLinea.esCero());
    EXPECT_TRUE(d.linea.precio.esCero());
    // The only option left on the line is the courtesy one; its quantity is checked as 6.
    ASSERT_EQ(d.linea.opciones.size(), 1u);
    EXPECT_EQ(d.linea.opciones[0].idOpcion, kOpcionCortesia);
    EXPECT_EQ(d.linea.opciones[0].opcion, QStringLiteral("CORTESIA"));
    EXPECT_EQ(d.linea.opciones[0].cantidad, 6);
}

TEST_F(CapturaTest, AcceptRefusesZeroQuantityAndAMissingRequiredNote)
{
    DatosProd d(*dm, *preguntas);
    LineaCaptura l;
    l.cantidad = Cantidad();
    // The second flag on this call makes a note required for the product, which the second refusal
    // below depends on.
    d.prepara(l, QStringLiteral("ARRACHERA"), true, true, true, {});
    // Zero quantity is checked first: the dialog stays open and the note is not yet asked for.
    EXPECT_EQ(d.acepta(), DatosProd::Resultado::Sigue);
    d.linea.cantidad = Cantidad::entera(1);
    // With quantity 1 the missing note now stops acceptance.
    EXPECT_EQ(d.acepta(), DatosProd::Resultado::Sigue);
    d.linea.nota = QStringLiteral("término medio");
    EXPECT_EQ(d.acepta(), DatosProd::Resultado::Aceptado);
    // One message per refusal, in the order they were met.
    EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("La cantidad del producto debe ser mayor a cero!"),
                                       QStringLiteral("Se requiere enviar una nota para éste producto!")}));
}

// A note is sent as typed: one with a character the database's code page
// cannot keep is refused naming "Nota adicional", typed in its memo or on
// the on-screen keyboard, never stored with it turned into "?".
TEST_F(CapturaTest, ANoteWithACharacterTheCodePageCannotKeepIsRefusedNamingIt)
{
    DatosProd d(*dm, *preguntas);
    LineaCaptura l;
    l.cantidad = Cantidad::entera(1);
    // Same product with the note not required, so only the note's characters can stop acceptance.
    d.prepara(l, QStringLiteral("ARRACHERA"), true, false, true, {});
    preguntas->guion().setAceptaAvisos(true);
    preguntas->guion().respondeTexto(QStringLiteral("SIN 中"));
    // The keyboard path refuses "SIN 中" at once and leaves the note empty.
    d.notaTeclado();
    EXPECT_TRUE(d.linea.nota.isEmpty());
    // A note put straight on the line is checked only on acceptance, which moves the focus to the
    // note field.
    d.linea.nota = QStringLiteral("término medio 😀");
    EXPECT_EQ(d.acepta(), DatosProd::Resultado::Sigue);
    EXPECT_EQ(d.foco, DatosProd::Foco::Nota);
    const QString motivo = QStringLiteral("El campo \"Nota adicional\" tiene caracteres que no se pueden guardar: ");
    // Each refusal names the field and lists only the characters that could not be kept.
    EXPECT_EQ(mensajes(), (QStringList{motivo + QStringLiteral("中"), motivo + QStringLiteral("😀")}));
    d.linea.nota = QStringLiteral("término medio €");
    EXPECT_EQ(d.acepta(), DatosProd::Resultado::Aceptado);
}

TEST_F(CapturaTest, SendingANewCheckStoresItWholeAndPrintsEachLocationItsOwnLines)
{
    dm->nombreSucursal = QStringLiteral("SUCURSAL CENTRO");
    // Starts a new check for table 7; the returned check is handed to a fresh capture.
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("7")));
    // The capture is shown before any product is added.
    captura->alMostrar();
    producto(1, [](DatosProd &d) { d.linea.nota = QStringLiteral("sin picante"); });
    producto(5, [](DatosProd &d) { opcion(d, QStringLiteral("CEBOLLA"), true); });
    // Guacamole and tacos go to COCINA; the agua, on course 2, goes to BARRA.
    producto(15, [](DatosProd &d) { d.linea.tiempo = 2; });
    // 225.00 is 85 for the guacamole, 110 for the tacos and 30 for the agua.
    EXPECT_EQ(captura->textoImporte(), QStringLiteral("$ 225.00"));
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);

    // Folio and order number are read after the send, since only the send assigns them.
    const int folio = captura->cuenta().folio;
    const int comanda = captura->cuenta().linea.comanda;
    ASSERT_GT(folio, 0);
    EXPECT_EQ(lineas(folio), 3);
    EXPECT_EQ(total(folio), 225.0);
    EXPECT_EQ(estado(folio), QStringLiteral("A"));
    // The "sin" option is stored with its text as shown on the line.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det_op where folio = :f and descripcion = 'SIN CEBOLLA'"),
                    {{"f", folio}})
                  .toInt(),
              1);
    // A new check is stored with no discount and no surcharge.
    EXPECT_EQ(valor(QStringLiteral("select porcent_descto + porcent_cargo from t_cuentas_enc where folio = :f"),
                    {{"f", folio}}),
              QVariant(0.0));
    // Each line keeps its own warehouse, listed in line order: 2 for the first two lines and 3 for
    // the agua.
    EXPECT_EQ(valor(QStringLiteral("select list(id_almacen_descarga, ',') from (select id_almacen_descarga from "
                                   "t_cuentas_det where folio = :f order by partida)"),
                    {{"f", folio}})
                  .toString(),
              QStringLiteral("2,2,3"));
    // Each line keeps its product's cost (28, 35 and 6), as a counter sale's does.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det d join t_productos p on p.id_producto = "
                                   "d.id_producto where d.folio = :f and d.costo > 0 and d.costo = p.costo"),
                    {{"f", folio}})
                  .toInt(),
              3);
    // After the send, table 7 is no longer reserved, nothing is shown as busy, and the checks
    // screen is the last one opened.
    EXPECT_FALSE(reservada(QStringLiteral("7")));
    EXPECT_FALSE(marco->ocupacion.activa());
    EXPECT_EQ(marco->pantallas.back(), int(pantalla::kCuentas));
    sinTransacciones(*dm);

    // The demo prints each line's seat (COMENS_COMAND). Each location gets
    // two named jobs: the order, ending in normal mode, and the cut. BARRA
    // (57MM DOBLEALTO): its order starts in double height.
    const QStringList t = trabajos();
    // Two jobs for each of the two locations that have lines.
    ASSERT_EQ(t.size(), 4) << t.join(u' ').toStdString();
    EXPECT_TRUE(t[0].endsWith(QStringLiteral("_COCINA_Comanda.prn")));
    EXPECT_TRUE(t[1].endsWith(QStringLiteral("_COCINA_Corte_de_papel.prn")));
    EXPECT_TRUE(t[2].endsWith(QStringLiteral("_BARRA_Comanda.prn")));
    EXPECT_TRUE(t[3].endsWith(QStringLiteral("_BARRA_Corte_de_papel.prn")));
    // Both cut jobs carry the same two bytes.
    EXPECT_EQ(lee(t[1]), QByteArray("\x1B" "i"));
    EXPECT_EQ(lee(t[3]), QByteArray("\x1B" "i"));
    // Built with an explicit length because the third byte is zero, which the char-pointer
    // constructor would treat as the end of the string.
    const QByteArray normal("\x1B!\x00", 3);

    // The header carries the branch name, the folio and order just stored, the table and the
    // waiter's id and name.
    const QByteArray cabeza = QStringLiteral("\nSUCURSAL CENTRO\n10/mar/26 - 01:00 pm\nfolio: %1  comanda: %2\n"
                                             "mesa: 7\nmesero: %3-MESERO DE DEMOSTRACI")
                                  .arg(folio)
                                  .arg(comanda)
                                  .arg(dm->idUsuario)
                                  .toLatin1() +
                              "\xE0N\n";
    // COCINA prints on 40 columns: each line as quantity and name, followed by its note or option
    // under an asterisk.
    const QByteArray cocina = QByteArray("\x1B\x74\x02", 3) + cabeza +
                              "----------------------------------------\n"
                              "   1 GUACAMOLE [1]\n"
                              "   * sin picante\n"
                              "   1 TACOS AL PASTOR [2]\n"
                              "   * SIN CEBOLLA\n"
                              "\n"
                              "----------------------------------------\n"
                              "\n\n\n\n\n"
                              ".\n";
    // COCINA's order is its text followed by the normal-mode bytes.
    EXPECT_EQ(lee(t[0]), cocina + normal);
    // On 31 columns the waiter's line wraps.
    QByteArray cabeza31 = cabeza;
    // At 31 columns the waiter's name breaks before its last word, and nothing else in the header
    // changes.
    cabeza31.replace("MESERO DE DEMOSTRACI", "MESERO DE\nDEMOSTRACI");
    // The agua's course 2 gives BARRA's order a course separator line before it.
    const QByteArray barra = QByteArray("\x1B\x74\x02", 3) + cabeza31 +
                             "-------------------------------\n"
                             "    ---------- Tiempo 2 ---\n"
                             "  1 AGUA DE JAMAICA [1]\n"
                             "\n"
                             "-------------------------------\n"
                             "\n\n\n\n\n"
                             ".\n";
    EXPECT_EQ(lee(t[2]), QByteArray("\x1B!\x10") + barra + normal);
}

TEST_F(CapturaTest, ExistingCheckPrintsOnlyTheNewOrderAndBecomesUnprinted)
{
    // A printed check 40 with one sent line of 85 under order 555.
    cuenta({.folio = 40, .mesa = QStringLiteral("9"), .impresa = 1, .total = 85.0});
    ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                           "precio, importe, estado_actual, id_lugar_impresion) values (40, 1, 555, 1, 1, 1, 85, 85, "
                           "'P', 1)"));
    abre(iniciaCapturaExistente(*dm, *marco, 40, QStringLiteral("9")));
    captura->alMostrar();
    // The line already stored shows as one sent row.
    ASSERT_EQ(captura->filas.size(), 1u);
    EXPECT_TRUE(captura->filas[0].enviada);
    producto(2);
    // A sent row cannot be deleted; the new row, at index 1, can.
    captura->seleccionaLinea(0);
    EXPECT_FALSE(captura->borrarVisible);
    captura->seleccionaLinea(1);
    EXPECT_TRUE(captura->borrarVisible);
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
    EXPECT_EQ(lineas(40), 2);
    // 85 already stored plus the soup's 70 gives 155.
    EXPECT_EQ(total(40), 155.0);
    EXPECT_EQ(estado(40), QStringLiteral("A"));
    // Adding an order marks the check as not printed again.
    EXPECT_EQ(valor(QStringLiteral("select impresa from t_cuentas_enc where folio = 40")).toInt(), 0);
    const QStringList t = trabajos();
    // Only the new order is printed: one location, order and cut, and the guacamole already sent
    // is not in it.
    ASSERT_EQ(t.size(), 2);
    EXPECT_TRUE(lee(t[0]).contains("SOPA DE TORTILLA"));
    EXPECT_FALSE(lee(t[0]).contains("GUACAMOLE"));
}

TEST_F(CapturaTest, EmptySendOnAnExistingCheckCancelsAndKeepsItPrinted)
{
    // Folio 41 is printed, with a print time set and a total of 100.
    cuenta({.folio = 41, .mesa = QStringLiteral("3"), .impresa = 1, .horaImpresion = QTime(12, 30)});
    abre(iniciaCapturaExistente(*dm, *marco, 41, QStringLiteral("3")));
    captura->alMostrar();
    // Sending with no new lines still leaves the capture, and counts as an aborted capture in the
    // log.
    EXPECT_EQ(captura->envia(), Captura::Resultado::Salida);
    EXPECT_EQ(valor(QStringLiteral("select impresa from t_cuentas_enc where folio = 41")).toInt(), 1);
    EXPECT_EQ(total(41), 100.0);
    EXPECT_EQ(estado(41), QStringLiteral("A"));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("se abortó la operación de captura - ok")));
    // Nothing is printed and nothing about the check changes.
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_FALSE(marco->ocupacion.activa());
    sinTransacciones(*dm);
}

TEST_F(CapturaTest, EmptySendOnANewCheckCreatesNothing)
{
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("8")));
    captura->alMostrar();
    EXPECT_EQ(captura->envia(), Captura::Resultado::Salida);
    // No check is created for table 8, and its reservation is released.
    EXPECT_EQ(cuentasDeMesa(QStringLiteral("8")), 0);
    EXPECT_FALSE(reservada(QStringLiteral("8")));
}

TEST_F(CapturaTest, FailingLocationIsReportedAfterTheCommitAndTheOthersPrint)
{
    // COCINA's jobs fail while BARRA's are written to the spool.
    plat::setBackend(std::make_unique<CarpetaConFalla>(spool, QStringList{QStringLiteral("COCINA")}));
    QStringList fallidas;
    // Collects the print log's failed-job lines, so the test can check them.
    plat::setBitacoraImpresion([&](const QString &t) { fallidas << t; });
    // The guard clears the print log hook however the test ends, including an early return from an
    // ASSERT.
    const auto sinBitacora = qScopeGuard([] { plat::setBitacoraImpresion({}); });
    // A product whose print location this terminal does not have.
    ejecuta(QStringLiteral("update t_productos set id_lugar_impresion = 99 where id_producto = 3"));
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("11")));
    captura->alMostrar();
    producto(1);
    // Product 3 now points to location 99, which this terminal does not have.
    producto(3);
    producto(15);
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
    const int folio = captura->cuenta().folio;
    // The check is stored whole and open: the print failure comes after the commit and undoes
    // nothing.
    EXPECT_EQ(lineas(folio), 3);
    EXPECT_EQ(estado(folio), QStringLiteral("A"));
    // One message in all, reporting every line that was not printed.
    ASSERT_EQ(mensajes().size(), 1);
    const QString m = mensajes().constFirst();
    EXPECT_TRUE(m.contains(QStringLiteral("No se pudo imprimir la comanda en: COCINA."))) << m.toStdString();
    // The unprinted lines are listed by name, including the product whose location this terminal
    // lacks; the agua, printed at BARRA, is not.
    EXPECT_TRUE(m.contains(QStringLiteral("GUACAMOLE, QUESO FUNDIDO"))) << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("AGUA"))) << m.toStdString();
    // Some log line must record the orders that were not printed for this folio.
    bool registrado = false;
    for (const QString &b : bitacora())
        registrado = registrado || b.startsWith(QStringLiteral("comandas no impresas folio:"));
    EXPECT_TRUE(registrado);
    // Every job has its name, in the spool and in the log of the failed ones.
    const QStringList t = trabajos();
    // Only BARRA's two jobs reach the spool, since COCINA's jobs are refused before any file is
    // written.
    ASSERT_EQ(t.size(), 2) << t.join(u' ').toStdString();
    EXPECT_TRUE(t[0].endsWith(QStringLiteral("_BARRA_Comanda.prn")));
    EXPECT_TRUE(t[1].endsWith(QStringLiteral("_BARRA_Corte_de_papel.prn")));
    // Both of COCINA's jobs, the order and the cut, are logged by name as failed.
    EXPECT_EQ(fallidas.join(u'|').toStdString(),
              "impresion fallida COCINA Comanda - error|impresion fallida COCINA Corte de papel - error");
}

TEST_F(CapturaTest, AFailedLocationWithoutAPrinterNameIsNamedByTheDefaultPrinterItUses)
{
    // COCINA's orders go to the default printer: its printer name is empty.
    ejecuta(QStringLiteral("update t_catalogos set descripcion = '' where id_catalogo = 3 and id = 1"));
    // Two cases: the default printer named CAJA and refused, or the default printer name left
    // empty.
    const struct {
        const char *predeterminada;
        const char *nombre;
    } casos[] = {
        {"CAJA", "la impresora predeterminada (CAJA)"},
        {"", "la impresora predeterminada"},
    };
    // The location's printer name is empty, so its jobs go to the default printer set for each
    // case.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.predeterminada);
        plat::setBackend(std::make_unique<CarpetaConFalla>(spool, QStringList{QStringLiteral("CAJA")},
                                                           QString::fromLatin1(c.predeterminada)));
        // The table name differs between cases ("2CAJA" and "2"), so each pass opens a new table.
        const QString mesa = QStringLiteral("2") + QString::fromLatin1(c.predeterminada);
        abre(iniciaCapturaNueva(*dm, *marco, mesa));
        captura->alMostrar();
        producto(1);
        ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
        // The last message of the pass is the one this send reported.
        const QString m = mensajes().constLast();
        EXPECT_TRUE(m.contains(QStringLiteral("No se pudo imprimir la comanda en: ") + QString::fromUtf8(c.nombre) +
                               u'.'))
            << m.toStdString();
        // The report never names the location by its number instead of its printer.
        EXPECT_FALSE(m.contains(QStringLiteral("comanda en: 1"))) << m.toStdString();
    }
}

TEST_F(CapturaTest, EachPrintedLocationGivesThePrinterItsPauseAfterTheCut)
{
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("13")));
    captura->alMostrar();
    // One product for each of the two locations.
    producto(1);  // COCINA
    producto(15); // BARRA
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
    // One pause of 100 for each location that printed, so two.
    EXPECT_EQ(pausas(), (std::vector<int>{100, 100}));
    // A location without lines of the order prints nothing and gets no pause.
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("14")));
    captura->alMostrar();
    producto(15);
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
    // The second check prints only at BARRA and adds only one pause, to three in all.
    EXPECT_EQ(pausas(), (std::vector<int>{100, 100, 100}));
}

TEST_F(CapturaTest, NewCheckNeverAdoptsLinesLeftUnderFolioZero)
{
    // An order line left under folio 0, for the soup.
    ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                           "precio, importe, estado_actual, id_lugar_impresion) values (0, 1, 777, 1, 2, 1, 70, 70, "
                           "'P', 1)"));
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("12")));
    captura->alMostrar();
    // The new check shows no rows: the folio 0 line is not loaded into it.
    EXPECT_TRUE(captura->filas.empty());
    producto(1);
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
    EXPECT_EQ(lineas(captura->cuenta().folio), 1);
    // The new folio has only the guacamole line, 85, and the folio 0 line stays where it was.
    EXPECT_EQ(total(captura->cuenta().folio), 85.0);
    EXPECT_EQ(lineas(0), 1);
    // The first job of the send does not carry the soup.
    EXPECT_FALSE(lee(trabajos().value(0)).contains("SOPA"));
}

TEST_F(CapturaTest, AnOrderOfThreeHundredLinesKeepsEveryLine)
{
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("13")));
    captura->alMostrar();
    // 300 lines of the same product, each added through its own dialog.
    for (int i = 0; i < 300; ++i)
        producto(16);
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
    EXPECT_EQ(lineas(captura->cuenta().folio), 300);
    // Line numbers run from 1 to 300 without repeating.
    EXPECT_EQ(valor(QStringLiteral("select max(partida) from t_cuentas_det where folio = :f"), {{"f", captura->cuenta().folio}}).toInt(),
              300);
    // 300 lines at 32 each gives 9600.
    EXPECT_EQ(total(captura->cuenta().folio), 300 * 32.0);
}

TEST_F(CapturaTest, LongWaiterNamesAreCutToTheLineColumns)
{
    permiso(kMesero.perfil, proceso::kCambiarPrecio, false);
    // An 80-character waiter name.
    dm->nombreUsuario = QString(80, u'M');
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("14")));
    captura->alMostrar();
    producto(1);
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
    // The stored waiter column keeps only the first 40 characters.
    EXPECT_EQ(valor(QStringLiteral("select mesero from t_cuentas_det where folio = :f"), {{"f", captura->cuenta().folio}}).toString(),
              QString(40, u'M'));
}

TEST_F(CapturaTest, DeleteAsksAndCancelReleasesEverything)
{
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("15")));
    captura->alMostrar();
    producto(1);
    producto(2);
    // Deleting asks first; the script answers yes before borra() is called.
    captura->seleccionaLinea(0);
    preguntas->guion().respondeMensaje(respuesta::kSi);
    captura->borra();
    ASSERT_EQ(captura->filas.size(), 1u);
    EXPECT_EQ(captura->nuevas().front().idProducto, 2);
    // With the guacamole gone, only the soup's 70 remains.
    EXPECT_EQ(captura->textoImporte(), QStringLiteral("$ 70.00"));
    // Cancelling a new check stores no check, frees the table and leaves no transaction open.
    EXPECT_EQ(captura->cancela(), Captura::Resultado::Salida);
    EXPECT_EQ(cuentasDeMesa(QStringLiteral("15")), 0);
    EXPECT_FALSE(reservada(QStringLiteral("15")));
    EXPECT_FALSE(marco->ocupacion.activa());
    sinTransacciones(*dm);
}

TEST_F(CapturaTest, AbandonedDialogLeavesTheSeatCounterAndNoLine)
{
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("16"), 4));
    captura->alMostrar();
    producto(1);
    // Seat number in use after the first line, recorded before the dialog that is abandoned.
    const int comensal = captura->cuenta().linea.comensal;
    const auto prod = ServicioCaptura(*dm).producto(2);
    captura->productos = {*prod};
    // The dialog is answered by returning false, as when it is closed without accepting.
    preguntas->respondeDatosProducto([](DatosProd &) { return false; });
    captura->agregaProducto(0);
    // An abandoned dialog adds no line and does not move the seat counter.
    EXPECT_EQ(captura->cuenta().linea.comensal, comensal);
    EXPECT_EQ(captura->nuevas().size(), 1u);
}

// The server stops answering during "Enviar pedido": the window shows that
// it is working while the send waits, the message tells the wait as it was
// (one bounded wait, not a second one behind it), a log line stays, and
// nothing of the order is stored.
TEST_F(CapturaTest, ASendWhileTheServerDoesNotAnswerShowsItIsWorkingTellsTheWaitAndLogsIt)
{
    // This test needs a real database server to put a relay in front of; without one it is
    // skipped.
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    // A relay on the server's port, which the test can stop from answering.
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    // The data module's database reaches the server through the relay, used by trFlash and
    // trCaptura.
    testdb::conectaPorRelevo(dm->dbBDD_VD, relevo, {&dm->trFlash, &dm->trCaptura});
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("31")));
    captura->alMostrar();
    producto(1);
    // Cleared so that only the busy notices of this send are recorded.
    marco->trabajos.clear();
    // Number of log lines before the send, so that only the send's own lines are checked.
    const int lineas = bitacora().size();

    // From here the relay stops answering while the send waits.
    relevo.detiene(true);
    QElapsedTimer reloj;
    reloj.start();
    // protege returns false here because an error reached the user.
    EXPECT_FALSE(protege(*preguntas, [&] { captura->envia(); }));
    const qint64 ms = reloj.elapsed();
    relevo.detiene(false);

    const QString m = mensajes().last();
    EXPECT_TRUE(m.startsWith(QStringLiteral("El pedido no se envió, favor de intentarlo de nuevo!\rLa base de datos "
                                            "BDD_VD.FDB no responde")))
        << m.toStdString();
    const QRegularExpressionMatch segundos = QRegularExpression(QStringLiteral("tras (\\d+) segundos")).match(m);
    ASSERT_TRUE(segundos.hasMatch()) << m.toStdString();
    // The seconds told are the seconds waited.
    EXPECT_LE(std::abs(segundos.captured(1).toInt() * 1000 - ms), 1500) << m.toStdString() << " / " << ms << " ms";
    // The busy notice is shown during the send and cleared with an empty text afterwards.
    EXPECT_EQ(marco->trabajos, (QStringList{QStringLiteral("Enviando el pedido, espere un momento..."), QString()}));
    const QStringList nuevas = bitacora().mid(lineas);
    // Exactly one new log line, naming table 31 and the unanswered database, and ending in " -
    // error".
    ASSERT_EQ(nuevas.size(), 1) << nuevas.join(u'|').toStdString();
    EXPECT_TRUE(nuevas.at(0).startsWith(QStringLiteral("No se pudo enviar el pedido de la mesa 31: La base de datos "
                                                       "BDD_VD.FDB no responde")))
        << nuevas.at(0).toStdString();
    EXPECT_TRUE(nuevas.at(0).endsWith(QStringLiteral(" - error"))) << nuevas.at(0).toStdString();
    // No check of table 31 was stored.
    EXPECT_EQ(cuentasDeMesa(QStringLiteral("31")), 0);
}

// The server stops answering while new lines are sent to an existing
// check (through the tests' relay): the user reads that the order was not
// sent, and the capture stays with it. Once the server answers again, the
// send takes the check back from the terminal's lost connection as its own
// and stores the order once, whole, with its kitchen order; the check is
// open again.
TEST_F(CapturaTest, ASendCutByTheServerIsStoredOnceWhenItAnswersAgain)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    testdb::conectaPorRelevo(dm->dbBDD_VD, relevo, {&dm->trFlash, &dm->trCaptura});
    // Existing printed check 70 with a total of 100.
    cuenta({.folio = 70, .mesa = QStringLiteral("70"), .impresa = 1, .total = 100.0});
    abre(iniciaCapturaExistente(*dm, *marco, 70, QStringLiteral("70")));
    captura->alMostrar();
    producto(1);
    producto(2);

    relevo.detiene(true);
    // The first send is cut off while the relay does not answer.
    EXPECT_FALSE(protege(*preguntas, [&] { captura->envia(); }));
    relevo.detiene(false);
    ASSERT_FALSE(mensajes().isEmpty());
    EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("El pedido no se envió"))) << mensajes().last().toStdString();
    // The capture stays open with its lines, nothing is stored, and the check is left in state
    // "B".
    EXPECT_FALSE(captura->terminada());
    EXPECT_EQ(lineas(70), 0);
    EXPECT_EQ(estado(70), QStringLiteral("B"));

    // A fresh script, so the second send starts with no queued answers and no earlier messages.
    preguntas->guion() = PreguntasGuion();
    Captura::Resultado r = Captura::Resultado::Sigue;
    // The second send runs with the server answering again and reports no error.
    EXPECT_TRUE(protege(*preguntas, [&] { r = captura->envia(); })) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(r, Captura::Resultado::Salida);
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(lineas(70), 2);
    EXPECT_GT(total(70), 100.0);
    // The check is open again with both lines stored and its connection lock cleared.
    EXPECT_EQ(estado(70), QStringLiteral("A"));
    EXPECT_TRUE(valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = 70")).isNull());
    // The kitchen order is printed on the successful send.
    EXPECT_FALSE(trabajos().isEmpty()) << "the kitchen order of the order";
}

TEST_F(CapturaTest, TwoTerminalsSendNewChecksAtOnce)
{
    // A second terminal with its own data module, questions and frame, sharing the same database.
    auto t2 = segunda();
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("21")));
    // The second terminal's capture is built on its own objects, for table 22.
    Captura c2(*t2->dm, *t2->preguntas, *t2->marco, iniciaCapturaNueva(*t2->dm, *t2->marco, QStringLiteral("22")));
    captura->alMostrar();
    c2.alMostrar();
    producto(1);
    producto(c2, *t2->preguntas, *t2->dm, 2);
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
    ASSERT_EQ(c2.envia(), Captura::Resultado::Salida);
    // Each send gets its own folio and its own order number.
    EXPECT_NE(captura->cuenta().folio, c2.cuenta().folio);
    EXPECT_EQ(lineas(captura->cuenta().folio), 1);
    EXPECT_EQ(lineas(c2.cuenta().folio), 1);
    // Each table ends with exactly one check.
    EXPECT_EQ(cuentasDeMesa(QStringLiteral("21")), 1);
    EXPECT_EQ(cuentasDeMesa(QStringLiteral("22")), 1);
    EXPECT_NE(captura->cuenta().linea.comanda, c2.cuenta().linea.comanda);
}

// The day is cut on another terminal while this one captures a new table,
// committed before the send or held uncommitted while the send waits for
// it: nothing is stored, the send says why and logs it.
TEST_F(CapturaTest, ANewTableOnADayCutMeanwhileIsRefusedToldAndLogged)
{
    // Two passes: the cut committed before the send, and the cut committed 500 ms after the send
    // has started waiting.
    for (const bool retenida : {false, true}) {
        SCOPED_TRACE(retenida ? "cut held uncommitted" : "cut committed");
        // Both cut counters are reset, so each pass starts from the same branch state.
        ejecuta(QStringLiteral("update t_sucursales set corte_caja = 0, corte_turno = 0 where id_sucursal = 1"));
        // segunda is called with true here, unlike in the tests that call it without an argument.
        auto t2 = segunda(true);
        abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("40")));
        captura->alMostrar();
        producto(1);
        // A name being opened keeps the day from being cut: the cashier
        // releases it first ("Liberar mesa temporal").
        t2->dm->liberaReservaMesa(1, QStringLiteral("40"));
        // The cut runs in the second terminal's capture transaction, which stays uncommitted until
        // the commit below.
        fb::exec(t2->dm->trCaptura, QStringLiteral("execute procedure SP_INI_FIN(1, :f, -2, 0.0, 1.0, 0, 0)"),
                 {{"f", dm->fechaOperacion.date()}});
        std::thread confirma;
        // In the held pass, the commit comes from another thread after 500 ms, while the send is
        // waiting on it.
        if (retenida)
            confirma = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                t2->dm->trCaptura.commit();
            });
        else
            t2->dm->trCaptura.commit();
        const int antes = bitacora().size();
        // The send runs while the other terminal's cut is committed or still pending.
        const bool sinError = protege(*preguntas, [&] { captura->envia(); });
        // Joined before any check and before the next pass, since the thread uses t2, which
        // belongs to this pass.
        if (confirma.joinable())
            confirma.join();
        // The refusal reaches the user as an error.
        EXPECT_FALSE(sinError);
        const QString motivo = QStringLiteral("El día %1 de la sucursal 1 ya se cerró con el corte de caja, la cuenta "
                                              "no se registró!")
                                   .arg(dm->fechaOperacion.date().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(mensajes().last().contains(motivo)) << mensajes().last().toStdString();
        EXPECT_TRUE(bitacora().mid(antes).contains(QStringLiteral("No se pudo enviar el pedido de la mesa 40: ") +
                                                   motivo + QStringLiteral(" - error")))
            << bitacora().mid(antes).join(u'|').toStdString();
        // No check stays stored for branch 1.
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where id_sucursal = 1")).toInt(), 0)
            << "no check of the cut day stays live";
        // Cancelled before the next pass opens table 40 again.
        captura->cancela();
    }
}

// A cashier freed this terminal's reservation of "5" ("Liberar mesa
// temporal") and another terminal opened "5" meanwhile, committed before
// the send or held uncommitted while the send waits for it: the send
// stores nothing, says so, and the lines stay to be sent under the other
// name the user gives.
TEST_F(CapturaTest, ANewTableWhoseNameAnotherTerminalOpenedIsNotSentAndKeepsItsLines)
{
    for (const bool retenida : {false, true}) {
        SCOPED_TRACE(retenida ? "held uncommitted" : "committed");
        // Each pass uses its own table, 5 or 6, so the other terminal's check from the first pass
        // does not get in the way of the second.
        const QString mesa = retenida ? QStringLiteral("6") : QStringLiteral("5");
        const QString otraMesa = mesa + QStringLiteral("B");
        auto t2 = segunda();
        abre(iniciaCapturaNueva(*dm, *marco, mesa));
        captura->alMostrar();
        producto(1);
        // The reservation this terminal holds is released by the second terminal, as a cashier
        // would.
        t2->dm->liberaReservaMesa(1, mesa);
        // The second terminal then registers the same table for itself; 0 is the return value
        // asserted here.
        ASSERT_EQ(t2->dm->registraMesa(1, mesa, false), 0);
        // Folio 900 for the committed pass, 901 for the held one.
        const int folioOtra = 900 + int(retenida);
        // The other terminal's open check for the same table, in its capture transaction.
        fb::exec(t2->dm->trCaptura,
                 QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, estado_actual, "
                                "total) values (1, :f, current_date, 1, :m, 'A', 0)"),
                 {{"f", folioOtra}, {"m", mesa}});
        std::thread confirma;
        if (retenida)
            confirma = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                t2->dm->trCaptura.commit();
            });
        else
            t2->dm->trCaptura.commit();
        const int antes = bitacora().size();
        // Script answer: the other table name the user gives when the send is refused.
        preguntas->guion().respondeTexto(otraMesa);
        Captura::Resultado r{};
        const bool sinError = protege(*preguntas, [&] { r = captura->envia(); });
        if (confirma.joinable())
            confirma.join();
        // Here protege reports no error, unlike the day-cut refusal above.
        ASSERT_TRUE(sinError) << mensajes().last().toStdString();
        // The capture goes on (Sigue) rather than closing.
        EXPECT_EQ(r, Captura::Resultado::Sigue);
        EXPECT_EQ(mensajes().last(), QStringLiteral("La mesa ") + mesa +
                                         QStringLiteral(" ya fue abierta en otra terminal!\rEl pedido no se envió: "
                                                        "envíelo con otro nombre de mesa."));
        EXPECT_TRUE(bitacora().mid(antes).contains(QStringLiteral("la mesa ") + mesa +
                                                   QStringLiteral(" ya está abierta en otra terminal, pedido no "
                                                                  "enviado - error")));
        // Only the other terminal's check exists for the table, and no line was stored under any
        // real folio.
        EXPECT_EQ(cuentasDeMesa(mesa), 1) << "only the other terminal's check";
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det where id_sucursal = 1 and folio <> 0"))
                      .toInt(),
                  0);
        // The capture now holds the new name, and that name is reserved.
        EXPECT_EQ(captura->cuenta().mesa, otraMesa);
        EXPECT_TRUE(reservada(otraMesa));
        ASSERT_EQ(captura->filas.size(), 1u) << "the lines stay on screen";

        // Sent again under the other name.
        ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
        EXPECT_EQ(cuentasDeMesa(otraMesa), 1);
        EXPECT_EQ(lineas(captura->cuenta().folio), 1);
        EXPECT_FALSE(reservada(otraMesa));
        sinTransacciones(*dm);
        // The stored lines are deleted so the next pass's count of lines under real folios starts
        // from zero.
        fb::exec(t2->dm->trFlash, QStringLiteral("delete from t_cuentas_det where id_sucursal = 1"));
        t2->dm->trFlash.commit();
    }
}

} // namespace vendaro

namespace vendaro {

// Capture fixture where the waiter's profile may sell to take away.
class LlevarTest : public CapturaTest {
protected:
    void SetUp() override
    {
        CapturaTest::SetUp();
        // Granted after the base setup, so every take-away test starts with the permission.
        permiso(kMesero.perfil, proceso::kParaLlevar, true);
    }
};

TEST_F(LlevarTest, DirectoOnTwoTerminalsTakesTwoNames)
{
    auto t2 = segunda();
    // Each terminal starts a direct take-away sale and goes to capture.
    ASSERT_EQ(comandos->aLlevar(), ComandosMesa::Resultado::Captura);
    ASSERT_EQ(t2->comandos->aLlevar(), ComandosMesa::Resultado::Captura);
    ASSERT_TRUE(comandos->paraCaptura());
    ASSERT_TRUE(t2->comandos->paraCaptura());
    const CuentaEnCurso &c = *comandos->paraCaptura();
    // Each terminal takes the next free name, LLEVAR1 and LLEVAR2, and both are reserved.
    EXPECT_EQ(c.mesa, QStringLiteral("LLEVAR1"));
    EXPECT_EQ(t2->comandos->paraCaptura()->mesa, QStringLiteral("LLEVAR2"));
    EXPECT_TRUE(reservada(QStringLiteral("LLEVAR1")));
    EXPECT_TRUE(reservada(QStringLiteral("LLEVAR2")));
    EXPECT_TRUE(c.paraLlevar);
    // A direct take-away sale starts for the general public with one diner.
    EXPECT_EQ(c.nombreCliente, QStringLiteral("PUBLICO GENERAL"));
    EXPECT_EQ(c.comensales, 1);
    EXPECT_EQ(marco->pantallas.back(), int(pantalla::kCaptura));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("nueva venta para llevar - ok")));
}

TEST_F(LlevarTest, DirectoAfterARestartSkipsTheOpenTakeAwayCheck)
{
    // An open check already named LLEVAR1.
    cuenta({.folio = 50, .mesa = QStringLiteral("LLEVAR1")});
    // The take-away counter is back at zero, so the name search starts from the first name again.
    dm->numLlevar = 0; // a program just started
    ASSERT_EQ(comandos->aLlevar(), ComandosMesa::Resultado::Captura);
    abre(comandos->tomaParaCaptura());
    // The name held by the open check is skipped, so the sale takes LLEVAR2.
    EXPECT_EQ(captura->cuenta().mesa, QStringLiteral("LLEVAR2"));
    // Sent, the take-away check is stored with zero percentages and its name is free.
    captura->alMostrar();
    producto(16);
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
    EXPECT_EQ(cuentasDeMesa(QStringLiteral("LLEVAR2")), 1);
    // Stored with zero discount, its name freed, and the capture's take-away flag cleared after
    // the send.
    EXPECT_EQ(valor(QStringLiteral("select porcent_descto from t_cuentas_enc where mesa = 'LLEVAR2'")), QVariant(0.0));
    EXPECT_FALSE(reservada(QStringLiteral("LLEVAR2")));
    EXPECT_FALSE(captura->cuenta().paraLlevar);
}

TEST_F(LlevarTest, DirectoWithoutPermissionIsRefused)
{
    // Permission removed again after the fixture granted it.
    permiso(kMesero.perfil, proceso::kParaLlevar, false);
    EXPECT_EQ(comandos->aLlevar(), ComandosMesa::Resultado::Detenido);
    // Refused with the access message only, with nothing shown as busy and no name reserved.
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("1113 - Acceso denegado!")});
    EXPECT_FALSE(marco->ocupacion.activa());
    EXPECT_FALSE(reservada(QStringLiteral("LLEVAR1")));
}

TEST_F(CapturaTest, CopiesAndPricesPrintWhereTheParametersAskAndEachLineKeepsItsOwnWarehouse)
{
    // One copy of the order, unit prices on the order, and seats not printed.
    parametro(1, QStringLiteral("COPIA_COMANDA"), QStringLiteral("1"));
    parametro(1, QStringLiteral("PRECIO_COMAND"), QStringLiteral("1"));
    parametro(1, QStringLiteral("COMENS_COMAND"), QStringLiteral("0"));
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("31")));
    captura->alMostrar();
    // Two soups with a line amount of 90, which the order shows as a unit price of 45.00.
    producto(2, [](DatosProd &d) { d.cantidadEscrita(Cantidad::entera(2)); d.importeLinea = Moneda::pesos(90); });
    producto(15);
    ASSERT_EQ(captura->envia(), Captura::Resultado::Salida);
    const QStringList t = trabajos();
    // Four jobs: an order and a cut for each of the two locations.
    ASSERT_EQ(t.size(), 4);
    // Jobs 0 and 2 are the orders; each carries both lines with its unit price.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lee(t[i]).contains("SOPA DE TORTILLA @ 45.00"));
        EXPECT_TRUE(lee(t[i]).contains("AGUA DE JAMAICA @ 30.00"));
    }
    // Each line keeps its own warehouse: 2 for the soup, 3 for the agua.
    EXPECT_EQ(valor(QStringLiteral("select list(id_almacen_descarga, ',') from (select id_almacen_descarga from "
                                   "t_cuentas_det where folio = :f order by partida)"),
                    {{"f", captura->cuenta().folio}})
                  .toString(),
              QStringLiteral("2,3"));
}

TEST_F(CapturaTest, TakeAwayForACustomerIsStoredPrintedAndItsLocationCarriesTheTotalAndAddress)
{
    // Parameter set for branch 1 before the take-away check is opened.
    parametro(1, QStringLiteral("ID_IMP_SD"), QStringLiteral("1"));
    // A take-away check for a chosen customer rather than the general public.
    CuentaEnCurso llevar = iniciaCapturaNueva(*dm, *marco, QStringLiteral("LLEVAR9"));
    llevar.paraLlevar = true;
    llevar.idCliente = 1;
    llevar.nombreCliente = QStringLiteral("CLIENTE UNO");
    abre(llevar);
    captura->alMostrar();
    producto(1);
    producto(15);
    // This send ends with a ticket rather than a plain exit.
    EXPECT_EQ(captura->envia(), Captura::Resultado::Ticket);
    // Packs both columns into one number: 11 means printed once and marked as printed.
    EXPECT_EQ(valor(QStringLiteral("select impresa * 10 + veces_impresa from t_cuentas_enc where folio = :f"),
                    {{"f", captura->cuenta().folio}})
                  .toInt(),
              11);
    const QStringList t = trabajos();
    ASSERT_GE(t.size(), 1);
    const QByteArray cocina = lee(t[0]);
    // The first location's order carries the total, 85+30=115, and the customer's data.
    EXPECT_TRUE(cocina.contains("TOTAL A PAGAR:      $ 115.00")) << cocina.toStdString();
    EXPECT_TRUE(cocina.contains("Datos del cliente:")) << cocina.toStdString();
    EXPECT_TRUE(cocina.contains("Cliente: CLIENTE UNO")) << cocina.toStdString();
    // The other location's order does not carry the total.
    EXPECT_FALSE(lee(t[2]).contains("TOTAL A PAGAR"));
    // The capture's take-away flag is cleared after the send.
    EXPECT_FALSE(captura->cuenta().paraLlevar);
}

TEST_F(CapturaTest, RepeatingASentLineAddsItToThisOrderAtTodaysPriceWithoutItsOptions)
{
    // Existing check 42 with one sent line: the tacos at 99, order 900, with "SIN CEBOLLA".
    cuenta({.folio = 42, .mesa = QStringLiteral("4")});
    ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                           "precio, importe, estado_actual, id_lugar_impresion) values (42, 1, 900, 1, 5, 1, 99, 99, "
                           "'P', 1)"));
    ejecuta(QStringLiteral("insert into t_cuentas_det_op (folio, id_sucursal, comanda, partida, consecutivo, cantidad, "
                           "id_opcion, descripcion, con_sin) values (42, 1, 900, 1, 0, 1, 1, 'SIN CEBOLLA', 2)"));
    abre(iniciaCapturaExistente(*dm, *marco, 42, QStringLiteral("4")));
    captura->alMostrar();
    ASSERT_EQ(captura->filas.size(), 1u);
    // The sent row shows its option on a second line after a carriage return.
    EXPECT_EQ(captura->filas[0].texto, QStringLiteral("TACOS AL PASTOR\r *SIN CEBOLLA"));
    preguntas->respondeDatosProducto(aceptaLinea());
    // The repeat opens the product dialog, which the script accepts.
    captura->repiteLinea(0);
    ASSERT_EQ(captura->nuevas().size(), 1u);
    // The repeated line is new, at today's price of 110 rather than the stored 99, without options
    // and under an order other than 900.
    EXPECT_EQ(captura->nuevas()[0].precio, Moneda::pesos(110));
    EXPECT_TRUE(captura->nuevas()[0].opciones.empty());
    EXPECT_NE(captura->nuevas()[0].comanda, 900);
}

TEST_F(CapturaTest, TheBreadcrumbKeepsFiveStepsOnASevenLevelMenu)
{
    // Seven nested sections 101 to 107; each level's parent is the section before it, and 101 has
    // parent 0.
    for (int i = 1; i <= 7; ++i)
        ejecuta(QStringLiteral("insert into t_secciones_carta (id_carta, id_seccion, descripcion, id_seccion_padre, "
                               "posicion, activo) values (1, :id, :d, :p, 0, 1)"),
                {{"id", 100 + i}, {"d", QStringLiteral("NIVEL %1").arg(i)}, {"p", i == 1 ? 0 : 99 + i}});
    // Product 1 on the menu in the deepest section, 107.
    ejecuta(QStringLiteral("insert into t_prod_carta values (1, 107, 1, 1, 0)"));
    abre(iniciaCapturaNueva(*dm, *marco, QStringLiteral("32")));
    captura->alMostrar();
    // Top-level sections of the menu.
    captura->secciones = ServicioCaptura(*dm).secciones(0);
    ASSERT_EQ(captura->secciones.front().id, 101);
    // Enters 101; the loop below enters one section at each of six more levels, down to 107.
    captura->entraSeccion(0);
    for (int i = 2; i <= 7; ++i)
        captura->entraSeccion(0);
    EXPECT_EQ(captura->nivelSeccion, 7);
    // Seven levels deep, the breadcrumb shows only five steps.
    EXPECT_EQ(captura->rutaVisible.size(), 5u);
    ASSERT_TRUE(captura->muestraProductos);
    ASSERT_EQ(captura->productos.size(), 1u);
    // The deepest section lists its one product, shown as inactive.
    EXPECT_FALSE(captura->productos[0].activo);
    // Going back to the second step leaves two steps and lists sections again, starting at 103.
    captura->ruta(2);
    EXPECT_EQ(captura->rutaVisible.size(), 2u);
    EXPECT_FALSE(captura->muestraProductos);
    EXPECT_EQ(captura->secciones.front().id, 103);
}

TEST_F(CapturaTest, ASectionListsItsProductsByPositionOrByNameAsTheBranchAsks)
{
    // Positions opposite to the names' order, so that the two orders differ.
    ejecuta(QStringLiteral("update t_prod_carta pc set posicion = 100 - (select count(*) from t_productos p "
                           "join t_prod_carta o on o.id_producto = p.id_producto and o.id_carta = pc.id_carta and "
                           "o.id_seccion = pc.id_seccion where p.descripcion < (select descripcion from t_productos "
                           "where id_producto = pc.id_producto)) where id_carta = 1 and id_seccion = 2"));
    // Reads the section's product names in the given order and commits trFlash, so no transaction
    // stays open.
    const auto nombres = [&](const char *orden) {
        QStringList l;
        fb::Query q(dm->trFlash, QStringLiteral("select p.descripcion from t_prod_carta pc join t_productos p on "
                                                "p.id_producto = pc.id_producto where pc.id_carta = 1 and "
                                                "pc.id_seccion = 2 order by ") + QLatin1String(orden));
        q.execute();
        while (q.next())
            l << q.text(0);
        q.close();
        dm->trFlash.commit();
        return l;
    };
    const QStringList porPosicion = nombres("pc.posicion"), porNombre = nombres("p.descripcion");
    ASSERT_GE(porNombre.size(), 2);
    // The setup only proves something if the two orders differ.
    ASSERT_NE(porPosicion, porNombre);
    for (const auto &[alfabetica, esperados] : {std::pair{false, porPosicion}, std::pair{true, porNombre}}) {
        // The branch parameter is set to 0 and then 1; fijaParametrosDia reloads it into
        // cartaAlfabetica.
        ejecuta(QStringLiteral("update t_parametros set valor = :v where nombre = 'CARTA_ALFA'"),
                {{"v", alfabetica ? QStringLiteral("1") : QStringLiteral("0")}});
        Arranque(*dm, *marco).fijaParametrosDia();
        EXPECT_EQ(dm->cartaAlfabetica, alfabetica);
        QStringList vistos;
        // The section must come out in the expected order for each setting.
        for (const ProductoCarta &p : ServicioCaptura(*dm).productos(2))
            vistos << p.descripcion;
        EXPECT_EQ(vistos, esperados) << alfabetica;
    }
}

TEST_F(CapturaTest, DeactivatingAProductClosesTheDialogAndSwitchesItOffInThisMenu)
{
    // Switching products on the menu needs its own permission.
    permiso(kMesero.perfil, proceso::kActivarProductoCarta, true);
    DatosProd d(*dm, *preguntas);
    LineaCaptura l;
    l.idProducto = 1;
    d.prepara(l, QStringLiteral("GUACAMOLE"), true, false, true, {});
    // Deactivating an active product closes the dialog (Cancelado) and stores it as inactive.
    EXPECT_EQ(d.activa(), DatosProd::Resultado::Cancelado);
    EXPECT_EQ(valor(QStringLiteral("select activo from t_prod_carta where id_carta = 1 and id_producto = 1")).toInt(), 0);
    // Prepared as inactive, the same call reactivates it and the dialog stays open (Sigue).
    d.prepara(l, QStringLiteral("GUACAMOLE"), false, false, true, {});
    EXPECT_EQ(d.activa(), DatosProd::Resultado::Sigue);
    EXPECT_TRUE(d.productoActivo);
    EXPECT_EQ(valor(QStringLiteral("select activo from t_prod_carta where id_carta = 1 and id_producto = 1")).toInt(), 1);
}

} // namespace vendaro

namespace vendaro {

// A supervisor gives the check to another terminal while this one captures
// on it; the other terminal only holds it, or is paying it with its payment
// being written when this terminal sends or leaves. Neither the send nor
// "Cancelar" changes the check: no line, no total, no kitchen order, never
// open again; the user is told that the check was taken.
TEST_F(CapturaTest, AfterATakeoverNeitherTheSendNorCancelChangesTheCheck)
{
    // The other terminal, shared by all four passes.
    auto t2 = segunda(true);
    // Each pass uses its own folio, 61 to 64, with a table of the same number.
    int folio = 60;
    for (const bool envia : {true, false}) {
        for (const bool pago : {true, false}) {
            ++folio;
            SCOPED_TRACE(std::string(envia ? "send" : "cancel") + (pago ? ", payment held" : ", held only"));
            cuenta({.folio = folio, .mesa = QString::number(folio), .impresa = 1, .total = 100.0});
            // A fresh script for each pass, so messages from earlier passes do not count.
            preguntas->guion() = PreguntasGuion();
            abre(iniciaCapturaExistente(*dm, *marco, folio, QString::number(folio)));
            captura->alMostrar();
            producto(2);
            // From here the other terminal holds the check, with a payment being written when pago
            // is set.
            TomaDeOtra otra(*t2, folio, pago);
            // The send or the cancel must still leave the capture (Salida) and not raise an error.
            EXPECT_TRUE(protege(*preguntas, [&] {
                EXPECT_EQ(envia ? captura->envia() : captura->cancela(), Captura::Resultado::Salida);
            }));
            // The other terminal's work is joined before any check.
            otra.junta();
            // The check is in "C" when the other terminal is paying it and in "B" when it only
            // holds it, and then owned by that terminal.
            EXPECT_EQ(estado(folio), pago ? QStringLiteral("C") : QStringLiteral("B"));
            if (!pago) {
                EXPECT_TRUE(t2->dm->cuentaPropia(folio));
            }
            // No line, the same total of 100, still marked printed, and nothing in the spool.
            EXPECT_EQ(lineas(folio), 0);
            EXPECT_EQ(total(folio), 100.0);
            EXPECT_EQ(valor(QStringLiteral("select impresa from t_cuentas_enc where folio = :f"), {{"f", folio}})
                          .toInt(),
                      1);
            EXPECT_TRUE(trabajos().isEmpty());
            // The only message is that another terminal took the check.
            EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La cuenta fue tomada por otra terminal")});
            EXPECT_FALSE(marco->ocupacion.activa());
            sinTransacciones(*dm);
        }
    }
}

} // namespace vendaro
