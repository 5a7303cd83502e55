// The invoice layout file: the built-in design written and read back, a
// layout changed in the designer and saved (atomically) then read back,
// leaving the designer without saving, and hostile files refused.
#include "tests/cashier/AyudaCaja.h"

#include "pos/cashier/invoicing/Facturacion.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vendaro {

TEST(FormatoFactura, TheBuiltInDesignReadsBackAsWritten)
{
    const FormatoFactura f = formatoPredeterminado();
    const auto leido = leeFormato(escribeFormato(f));
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(*leido, f);
    // Its fixed texts and the total in words.
    const QString texto = QString::fromUtf8(escribeFormato(f));
    for (const char *t : {"FACTURA", "DATOS DEL CLIENTE", "CÓDIGO", "Consumo de Alimentos", "No aplica", "1020",
                          "Importe con letra", "SON: (", "PAGO EN UNA SOLA EXHIBICIÓN",
                          "RÉGIMEN FISCAL: PERSONA MORAL DEL RÉGIMEN GENERAL", "campo=factura.TOTAL_LETRA"}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t)));
    }
}

TEST(FormatoFactura, TheDemoShipsBothLayoutsAsTheBuiltInDesign)
{
    for (const char *archivo : {"db/demo/factura.prt", "db/demo/facturaCBB.prt"}) {
        SCOPED_TRACE(archivo);
        const auto f = cargaFormato(QDir(testdb::sourceDir()).filePath(QString::fromLatin1(archivo)));
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(*f, formatoPredeterminado());
    }
}

TEST(FormatoFactura, HostileOrBrokenFilesAreRefused)
{
    // A minimal valid file: the version 1 header, then one texto item with its position, size and
    // text. Every refused case below differs from a file like this in one way.
    const QByteArray bueno = "formato-factura 1\ntexto x=1 y=1 ancho=10 alto=5 texto=\"A\"\n";
    ASSERT_TRUE(leeFormato(bueno).has_value());
    // An editor's byte-order mark and CR LF line ends are fine.
    EXPECT_TRUE(leeFormato("\xEF\xBB\xBF" + QByteArray(bueno).replace("\n", "\r\n")).has_value());
    // Each entry breaks one rule, named by its trailing comment. Each must give an empty optional
    // rather than a layout that is partly read.
    const char *malos[] = {
        "",                                                                  // no header
        "formato-factura 2\n",                                               // another version
        "formato-factura 1\nscript x=1 y=1\n",                               // unknown kind
        "formato-factura 1\ntexto x=1 y=1 codigo=\"system('rm')\"\n",        // unknown key
        "formato-factura 1\ncampo x=1 y=1 campo=cliente.PASSWORD\n",         // unknown field
        "formato-factura 1\ncampo x=1 y=1 campo=\"factura.TOTAL + 1\"\n",    // an expression
        "formato-factura 1\nimagen x=1 y=1 campo=/etc/passwd\n",             // a path
        "formato-factura 1\ncampo x=1 y=1\n",                                // field without name
        "formato-factura 1\ntexto x=1e999 y=1\n",                            // not finite
        "formato-factura 1\ntexto x=nan y=1\n",                              // not a number
        "formato-factura 1\ntexto x=-5 y=1\n",                               // off the page
        "formato-factura 1\ntexto x=1 y=1 puntos=500\n",                     // absurd font size
        "formato-factura 1\ntexto x=1 y=1 fuente=\"/usr/share/fonts/x\"\n",  // a font path
        "formato-factura 1\ntexto x=1 x=2\n",                                // a key twice
        "formato-factura 1\ntexto x=1 texto=\"sin cerrar\n",                 // open quote
        "formato-factura 1\nlinea x=1 y=1 texto=\"A\"\n",                    // key of another kind
        "formato-factura 1\ntexto x=1 y=1 negrita=quizas\n",                 // not si/no
    };
    for (const char *m : malos) {
        SCOPED_TRACE(m);
        EXPECT_FALSE(leeFormato(QByteArray(m)).has_value());
    }
    // Too many items, or too many bytes.
    QByteArray muchos = "formato-factura 1\n";
    // The loop runs kElementosMaximos + 1 times because of the <=, so the file holds exactly one
    // item over the limit.
    for (int i = 0; i <= kElementosMaximos; ++i)
        muchos += "marco x=1 y=1\n";
    EXPECT_FALSE(leeFormato(muchos).has_value());
    // The comment line alone holds kTamanoMaximo bytes of x. With the header and the item added,
    // the file is over the byte limit, whatever that limit is.
    QByteArray grande = bueno + "# " + QByteArray(kTamanoMaximo, 'x') + "\n";
    EXPECT_FALSE(leeFormato(grande).has_value());
}

TEST(FormatoFactura, ThePrinterParameterEmptyOrEMeansTheDefault)
{
    // A null string and "E" both give an empty name, the default printer. Any other value comes
    // back unchanged.
    EXPECT_EQ(impresoraFactura(QString()), QString());
    EXPECT_EQ(impresoraFactura(QStringLiteral("E")), QString());
    EXPECT_EQ(impresoraFactura(QStringLiteral("FACTURAS")), QStringLiteral("FACTURAS"));
}

class DisenadorTest : public CajaBase {
protected:
    void SetUp() override
    {
        CajaBase::SetUp();
        // Warnings are accepted by the script, so a message shown by the designer does not stop
        // the test waiting for an answer.
        preguntas->guion().setAceptaAvisos(true);
        ruta = QDir(files.dir).filePath("facturaCBB.prt");
        // Each test starts from the built-in design saved as facturaCBB.prt in the test's own
        // directory. This is the file that abrirDiseno reads and guardarDiseno writes.
        ASSERT_TRUE(guardaFormato(formatoPredeterminado(), ruta));
        f = std::make_unique<Facturacion>(*dm, *preguntas);
    }
    void TearDown() override
    {
        // Released before the base's TearDown, because it was built from the base's dm and
        // preguntas.
        f.reset();
        CajaBase::TearDown();
    }
    QByteArray contenido() const
    {
        // The result of open is not checked. A file that cannot be read gives an empty array,
        // which then fails the comparison with the saved bytes.
        QFile a(ruta);
        a.open(QIODevice::ReadOnly);
        return a.readAll();
    }
    QString ruta;
    std::unique_ptr<Facturacion> f;
};

TEST_F(DisenadorTest, ALayoutChangedAndSavedReadsBack)
{
    f->abreDisenador();
    ASSERT_EQ(f->pagina, Facturacion::Pagina::Diseno);
    ASSERT_TRUE(f->abrirDiseno());
    // The saved layout must carry three changes: item 1 moved with bold turned off, a new item
    // whose text has quotes and a trailing space, and item 2 deleted.
    f->diseno->elementos[1].x = 42.5;
    f->diseno->elementos[1].negrita = false;
    ElementoFactura nuevo;
    nuevo.tipo = TipoElemento::Campo;
    nuevo.campo = QStringLiteral("cliente.TELEFONO");
    nuevo.texto = QStringLiteral("Tel. \"cliente\" ");
    f->diseno->elementos.push_back(nuevo);
    f->diseno->elementos.erase(f->diseno->elementos.begin() + 2);
    // A copy is taken before saving, because a successful save empties diseno, as the next check
    // shows.
    const FormatoFactura esperado = *f->diseno;
    ASSERT_TRUE(f->guardarDiseno());
    EXPECT_FALSE(f->diseno.has_value());
    const auto leido = cargaFormato(ruta);
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(*leido, esperado);
    // No file named facturaCBB.prt.* may be left, hidden ones included. This shows that the atomic
    // save removes its temporary file.
    EXPECT_FALSE(QDir(files.dir).entryList({QStringLiteral("facturaCBB.prt.*")}, QDir::Files | QDir::Hidden).size());
}

TEST_F(DisenadorTest, LeavingWithoutSavingKeepsTheFile)
{
    const QByteArray antes = contenido();
    f->abreDisenador();
    ASSERT_TRUE(f->abrirDiseno());
    // All items are removed, so saving now would write an empty layout. regresarDiseno must drop
    // it; guardarDiseno then has nothing to save, returns false, and the file bytes stay the same.
    f->diseno->elementos.clear();
    f->regresarDiseno();
    EXPECT_EQ(f->pagina, Facturacion::Pagina::Factura);
    EXPECT_FALSE(f->guardarDiseno());
    EXPECT_EQ(contenido(), antes);
    // Leaving the tab from the designer lets go as well.
    f->abreDisenador();
    // The second way out: dejaTab called while the designer is open also drops the layout without
    // writing it.
    f->abrirDiseno();
    f->dejaTab();
    EXPECT_FALSE(f->diseno.has_value());
    EXPECT_EQ(contenido(), antes);
}

TEST_F(DisenadorTest, TheDesignerNeeds1604)
{
    // With the waiter's profile, which lacks process 1604, the designer is refused. The message
    // names that code and the page stays on Factura.
    comoMesero();
    f->abreDisenador();
    EXPECT_EQ(mensajes().constLast(), QStringLiteral("1604 - Acceso denegado!"));
    EXPECT_EQ(f->pagina, Facturacion::Pagina::Factura);
}

TEST_F(DisenadorTest, AHostileFileIsNotOpened)
{
    QFile a(ruta);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    // The saved layout is replaced by an imagen item whose campo is a file URL. The reader refuses
    // it, so abrirDiseno fails and reports the layout as not found.
    a.write("formato-factura 1\nimagen x=1 y=1 campo=\"file:///etc/shadow\"\n");
    a.close();
    f->abreDisenador();
    EXPECT_FALSE(f->abrirDiseno());
    EXPECT_EQ(mensajes().constLast(),
              QStringLiteral("No se encontró el formato de la factura! Pongase en contacto con el distribuidor del "
                             "programa!"));
}

} // namespace vendaro
