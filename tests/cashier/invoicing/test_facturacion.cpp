// Invoicing a check: loading it with its refusals, the three ways of
// splitting it with their invoice numbers, the customer by RFC, phone or
// name (bound, with quotes in the text), a new customer and its required
// fields, printing one invoice per click (PDF text) with the check marked
// after the last one, and the printer of IMPRESORA_FACT.
#include "tests/cashier/AyudaCaja.h"

#include "platform/db/UnidadTrabajo.h"
#include "pos/cashier/invoicing/Facturacion.h"
#include "pos/shell/data/Codigos.h"
#include "tests/support/Pdf.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace vendaro {

using plat::Moneda;

// FacturacionTest drives Facturacion without a window: tests set its text fields, call its actions
// and read its state, while muestra is replaced so that each invoice is written as a PDF and its
// text and printer name are collected.
class FacturacionTest : public CajaBase {
protected:
    void SetUp() override
    {
        CajaBase::SetUp();
        // Warnings are accepted by the script, so only real questions need scripted answers.
        preguntas->guion().setAceptaAvisos(true);
        // Both layout files hold the default layout before Facturacion is built; the layout test
        // later removes facturaCBB.prt to reach the missing-layout message.
        ASSERT_TRUE(guardaFormato(formatoPredeterminado(), QDir(files.dir).filePath("facturaCBB.prt")));
        ASSERT_TRUE(guardaFormato(formatoPredeterminado(), QDir(files.dir).filePath("factura.prt")));
        f = std::make_unique<Facturacion>(*dm, *preguntas);
        // Each shown invoice goes to factura1.pdf, factura2.pdf and so on, so pdfs[i] and
        // impresoras[i] belong to the same print, in print order.
        f->muestra = [this](const FormatoFactura &formato, const ValoresFactura &v, const QString &impresora) {
            const QString ruta = files.dir + QStringLiteral("factura%1.pdf").arg(pdfs.size() + 1);
            ASSERT_TRUE(escribePdfFactura(formato, v, ruta));
            pdfs << testdb::textoPdf(ruta);
            impresoras << impresora;
        };
        // alMostrar runs once here; the mark test runs it again before reusing the same object for
        // a second pass.
        f->alMostrar();
    }
    void TearDown() override
    {
        // Facturacion is destroyed before CajaBase's teardown, while the dm and preguntas it was
        // built with still exist.
        f.reset();
        CajaBase::TearDown();
    }

    // The folio typed and loaded, then the payment method picked.
    void carga(int folio)
    {
        f->folio = QString::number(folio);
        f->cargaFolio();
        // The payment method is set only after loading; NoPaymentMethodBuildsNothing sets it back
        // to 0 to reach the refusal.
        f->formaPago = 1;
    }
    void clienteJuan()
    {
        // An RFC the fixture data holds; the PDFs below expect JUAN PÉREZ LÓPEZ as its customer.
        f->rfc = QStringLiteral("PELJ800101AB1");
        f->buscaRfc();
        ASSERT_TRUE(f->cliente.has_value());
    }
    int folioAct()
    {
        // folio_act of series 1 is the number the next invoice draws: the first invoice of a set
        // gets the value read before Aceptar.
        return valor(QStringLiteral("select folio_act from t_facturas_folios where id_folios = 1")).toInt();
    }
    QVariant columna(const QString &col, int folio)
    {
        // The column name is joined into the statement, while the folio is bound as a parameter.
        return valor(QStringLiteral("select ") + col +
                         QStringLiteral(" from t_cuentas_enc where id_sucursal = 1 and folio = :f"),
                     {{"f", folio}});
    }

    std::unique_ptr<Facturacion> f;
    QStringList pdfs, impresoras;
};

TEST_F(FacturacionTest, ACheckSplitInTwoGetsConsecutiveInvoiceNumbersAndIsMarkedAfterTheSecond)
{
    // A total of 1,160 with 16% taxes split in two: each half is 580, of which 500 is subtotal and
    // 80 taxes.
    cuenta({.folio = 7, .total = 1160, .impuestos = 16});
    const int primero = folioAct();
    carga(7);
    ASSERT_TRUE(f->cuenta.has_value());
    EXPECT_EQ(f->total, QStringLiteral("1,160.00"));
    f->eligeModo(Facturacion::Modo::Dividir);
    f->dividir = QStringLiteral("2");
    f->referencia = QStringLiteral("4321");
    f->aceptar();
    // Both invoice numbers are drawn at Aceptar, one after the other from folio_act.
    ASSERT_EQ(f->facturas.size(), 2u);
    for (const FilaFacturaCaja &r : f->facturas) {
        SCOPED_TRACE(r.consec);
        EXPECT_EQ(r.subtotal, Moneda::pesos(500));
        EXPECT_EQ(r.imptos, Moneda::pesos(80));
        EXPECT_EQ(r.total, Moneda::pesos(580));
        EXPECT_EQ(r.folio, 7);
    }
    EXPECT_EQ(f->facturas[0].folioFact, primero);
    EXPECT_EQ(f->facturas[1].folioFact, primero + 1);
    EXPECT_FALSE(f->grupoCuenta);
    EXPECT_FALSE(f->numFactVisible); // no customer yet
    EXPECT_EQ(f->foco, Facturacion::Foco::Rfc);

    // Once a customer is found the counter shows "1 de 2", and each imprimir advances it by one.
    clienteJuan();
    EXPECT_TRUE(f->numFactVisible);
    EXPECT_EQ(f->numFact, QStringLiteral("1 de 2"));
    EXPECT_EQ(f->imprimir(), Facturacion::Resultado::Listo);
    EXPECT_EQ(f->numFact, QStringLiteral("2 de 2"));
    // After the first of two prints the check is not yet marked as invoiced.
    EXPECT_EQ(columna(QStringLiteral("facturada"), 7).toInt(), 0);
    EXPECT_EQ(f->imprimir(), Facturacion::Resultado::Listo);
    ASSERT_EQ(pdfs.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pdfs[i].contains(QStringLiteral("580.00")));
        EXPECT_TRUE(pdfs[i].contains(QStringLiteral("500.00")));
        EXPECT_TRUE(pdfs[i].contains(QStringLiteral("SON: (QUINIENTOS OCHENTA PESOS 00/100 M.N.)")));
        EXPECT_TRUE(pdfs[i].contains(QRegularExpression(QStringLiteral("Folio +%1\\b").arg(primero + i))));
        EXPECT_TRUE(pdfs[i].contains(QStringLiteral("JUAN PÉREZ LÓPEZ")));
        EXPECT_TRUE(pdfs[i].contains(QStringLiteral("RESTAURANTE LA CAZUELA")));
        EXPECT_TRUE(pdfs[i].contains(QStringLiteral("10 / mar / 2026")));
        EXPECT_TRUE(pdfs[i].contains(QStringLiteral("4321")));
    }
    // The set is finished: the check is marked with the last number (kept
    // in trCaptura until "Finalizar").
    EXPECT_TRUE(f->grupoCuenta);
    // After the last print the list of invoices is emptied and focus returns to the folio box.
    EXPECT_TRUE(f->facturas.empty());
    EXPECT_EQ(f->foco, Facturacion::Foco::Folio);
    // finalizar returns Sale and leaves trCaptura inactive; the mark and the second number are
    // read only after it.
    EXPECT_EQ(f->finalizar(), Facturacion::Resultado::Sale);
    EXPECT_FALSE(dm->trCaptura.active());
    EXPECT_EQ(columna(QStringLiteral("facturada"), 7).toInt(), 1);
    EXPECT_EQ(columna(QStringLiteral("folio_factura"), 7).toInt(), primero + 1);
    EXPECT_TRUE(bitacora().contains(QStringLiteral("folio facturado:7 - ok")));
}

TEST_F(FacturacionTest, AnAmountWithAnEmptyTipBoxIsInvoicedWithoutTip)
{
    // The check carries a tip of 50, yet in Importe mode the tip box starts empty and editable;
    // 116 typed with 16% taxes gives 100 plus 16, with no discount and no tip.
    cuenta({.folio = 8, .total = 500, .propina = 50, .impuestos = 16});
    carga(8);
    f->eligeModo(Facturacion::Modo::Importe);
    EXPECT_TRUE(f->propinaEditable);
    EXPECT_TRUE(f->propina.isEmpty());
    f->importe = QStringLiteral("116");
    f->aceptar();
    ASSERT_EQ(f->facturas.size(), 1u);
    EXPECT_EQ(f->facturas[0].subtotal, Moneda::pesos(100));
    EXPECT_EQ(f->facturas[0].imptos, Moneda::pesos(16));
    EXPECT_EQ(f->facturas[0].descto, Moneda());
    EXPECT_EQ(f->facturas[0].propina, Moneda());
}

TEST_F(FacturacionTest, NullPercentagesCountZeroInTheInvoice)
{
    // Null discount and charge count as zero: 232 with 16% taxes is 200 plus 32, and the tip of 10
    // brings the total shown and invoiced to 242.
    cuenta({.folio = 9, .total = 232, .propina = 10, .descto = QVariant(), .cargo = QVariant(), .impuestos = 16});
    carga(9);
    EXPECT_EQ(f->total, QStringLiteral("242.00"));
    f->aceptar();
    ASSERT_EQ(f->facturas.size(), 1u);
    EXPECT_EQ(f->facturas[0].subtotal, Moneda::pesos(200));
    EXPECT_EQ(f->facturas[0].imptos, Moneda::pesos(32));
    EXPECT_EQ(f->facturas[0].total, Moneda::pesos(242));
}

TEST_F(FacturacionTest, DiscountAndChargeOfTheCheckGoIntoTheWholeAmount)
{
    // A 10% discount is 100 and a 6% charge is 60 of 1,000; 960 / 1.16 is 827.5862 in
    // ten-thousandths.
    cuenta({.folio = 10, .total = 1000, .descto = 10.0, .cargo = 6.0, .impuestos = 16});
    carga(10);
    f->aceptar();
    ASSERT_EQ(f->facturas.size(), 1u);
    // (1000 + 60 - 100) / 1.16
    EXPECT_EQ(f->facturas[0].subtotal, Moneda::desdeDiezmilesimos(8275862));
    EXPECT_EQ(f->facturas[0].descto, Moneda::pesos(100));
}

TEST_F(FacturacionTest, ChecksInTheseStatesAreRefused)
{
    // Each state with the message that refuses it; R and C are loaded without any message.
    const struct {
        const char *estado;
        const char *mensaje; // empty: accepted
    } casos[] = {
        {"A", "La cuenta aún está activa, debe pagarse para poder facturar!"},
        {"B", "La mesa está bloqueada! Posiblemente se captura en otra terminal!"},
        {"X", "La cuenta fué cancelada, no se puede facturar!"},
        {"R", ""},
        {"C", ""},
    };
    int folio = 20;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.estado);
        cuenta({.folio = ++folio, .estado = QString::fromLatin1(c.estado)});
        // Messages counted before loading, to show that an accepted state adds none.
        const int antes = int(mensajes().size());
        carga(folio);
        EXPECT_EQ(f->cuenta.has_value(), QByteArray(c.mensaje).isEmpty());
        if (!QByteArray(c.mensaje).isEmpty()) {
            EXPECT_EQ(mensajes().constLast(), QString::fromUtf8(c.mensaje));
            EXPECT_EQ(f->foco, Facturacion::Foco::Folio);
            // A refused check leaves trCaptura inactive, as well as the focus on the folio box.
            EXPECT_FALSE(dm->trCaptura.active());
        } else {
            EXPECT_EQ(int(mensajes().size()), antes);
        }
    }
}

TEST_F(FacturacionTest, AFolioNotFoundOrNotANumber)
{
    // A folio that is not a number is cleared with focus back on it; an unknown one gives the
    // not-found message and no check.
    f->folio = QStringLiteral("12a");
    f->cargaFolio();
    EXPECT_TRUE(f->folio.isEmpty());
    EXPECT_EQ(f->foco, Facturacion::Foco::Folio);
    f->folio = QStringLiteral("999");
    f->cargaFolio();
    EXPECT_EQ(mensajes().constLast(), QStringLiteral("No se encontró el número de folio"));
    EXPECT_FALSE(f->cuenta.has_value());
}

TEST_F(FacturacionTest, AnInvoicedCheckNeedsConfirmationAnd1605)
{
    cuenta({.folio = 11, .facturada = 1});
    // The cashier answers yes and loads; as a waiter, after cierraAutoriza, the same yes ends in
    // the 1605 refusal, and a no loads nothing.
    preguntas->guion().respondeMensaje(respuesta::kSi);
    carga(11);
    EXPECT_TRUE(mensajes().constLast().startsWith(QStringLiteral("El folio 11 está marcado como facturado! ")));
    EXPECT_TRUE(f->cuenta.has_value()); // the cashier holds 1605

    comoMesero();
    preguntas->guion().respondeMensaje(respuesta::kSi);
    preguntas->cierraAutoriza();
    carga(11);
    EXPECT_EQ(mensajes().constLast(), QStringLiteral("1605 - Acceso denegado!"));
    EXPECT_FALSE(f->cuenta.has_value());

    preguntas->guion().respondeMensaje(respuesta::kNo);
    carga(11);
    EXPECT_FALSE(f->cuenta.has_value());
}

TEST_F(FacturacionTest, NoPaymentMethodBuildsNothing)
{
    cuenta({.folio = 12});
    carga(12);
    // The payment method is cleared after loading, so Aceptar stops at the method and builds no
    // invoice.
    f->formaPago = 0;
    f->aceptar();
    EXPECT_EQ(mensajes().constLast(), QStringLiteral("Debe seleccionar la forma de pago!"));
    EXPECT_TRUE(f->facturas.empty());
}

TEST_F(FacturacionTest, MoreThan254PartsAreRefusedWithoutSpendingNumbers)
{
    cuenta({.folio = 13});
    carga(13);
    const int antes = folioAct();
    f->eligeModo(Facturacion::Modo::Dividir);
    // Over 254, zero or empty: each is refused with focus on the split box, and folio_act shows
    // that no number was drawn.
    for (const char *n : {"255", "1000", "0", ""}) {
        SCOPED_TRACE(n);
        f->dividir = QString::fromLatin1(n);
        f->aceptar();
        EXPECT_TRUE(f->facturas.empty());
        EXPECT_EQ(f->foco, Facturacion::Foco::Dividir);
    }
    EXPECT_EQ(folioAct(), antes);
    EXPECT_TRUE(mensajes().contains(QStringLiteral("El total se puede dividir en 254 partes como máximo!")));
}

TEST_F(FacturacionTest, TheNameSearchTakesQuotesAndWildcardsAsText)
{
    // The doubled quote stores O'HARA; searching O'HA must find it, so a quote in the search is
    // taken as text.
    ejecuta(QStringLiteral("insert into t_clientes (id_cliente, nombre, a_paterno, rfc) "
                           "values (50, 'PATRICK', 'O''HARA', 'OHAP700101XX1')"));
    f->abreBusqueda();
    EXPECT_EQ(f->pagina, Facturacion::Pagina::Buscar);
    f->buscaNombre(QStringLiteral("O'HA"));
    ASSERT_EQ(f->encontrados.size(), 1u);
    EXPECT_EQ(f->encontrados[0].nombre, QStringLiteral("PATRICK O'HARA "));
    // Text shaped like SQL and the LIKE wildcards % and _ match no one, so each is searched for
    // literally.
    for (const char *t : {"' or '1'='1", "%", "_", "O'HARA' --"}) {
        SCOPED_TRACE(t);
        f->buscaNombre(QString::fromLatin1(t));
        EXPECT_TRUE(f->encontrados.empty());
    }
    // Anywhere in a name, the RFC or the phone, ordered by full name.
    f->buscaNombre(QStringLiteral("R"));
    // Three customers contain R; sorted by full name, JUAN comes first and PATRICK last.
    ASSERT_EQ(f->encontrados.size(), 3u);
    EXPECT_EQ(f->encontrados[0].nombre, QStringLiteral("JUAN PÉREZ LÓPEZ"));
    EXPECT_EQ(f->encontrados[2].nombre, QStringLiteral("PATRICK O'HARA "));
    // A phone number finds one customer; aceptaBusqueda(0) takes it and returns to the invoice
    // page with its RFC and id filled in.
    f->buscaNombre(QStringLiteral("9515160200"));
    ASSERT_EQ(f->encontrados.size(), 1u);
    f->aceptaBusqueda(0);
    EXPECT_EQ(f->pagina, Facturacion::Pagina::Factura);
    EXPECT_EQ(f->rfc, QStringLiteral("GARM900615CD2"));
    ASSERT_TRUE(f->cliente.has_value());
    EXPECT_EQ(f->cliente->idCliente, 2);
}

TEST_F(FacturacionTest, ANewCustomerNeedsItsRequiredFieldsAndIsKeptUntilFinalizar)
{
    preguntas->guion().respondeMensaje(respuesta::kSi);
    // An unknown RFC offers a new customer; the yes answer opens the customer page with the RFC
    // copied and focus on the name.
    f->rfc = QStringLiteral("XAXX010101000");
    f->buscaRfc();
    EXPECT_EQ(mensajes().constLast(),
              QStringLiteral("No se encontró cliente con XAXX010101000, Desea agregar nuevo cliente?"));
    EXPECT_EQ(f->pagina, Facturacion::Pagina::Cliente);
    EXPECT_EQ(f->edicion.rfc, QStringLiteral("XAXX010101000"));
    EXPECT_EQ(f->foco, Facturacion::Foco::Nombre);
    // With the required fields empty the customer is refused; the six fields filled below are
    // enough.
    EXPECT_FALSE(f->aceptaCliente());
    EXPECT_EQ(mensajes().constLast(), QStringLiteral("Los campos señalados con (*) son requeridos!"));
    f->edicion.nombre = QStringLiteral("EMPRESA NUEVA");
    f->edicion.calleNum = QStringLiteral("CALLE 1");
    f->edicion.colonia = QStringLiteral("CENTRO");
    f->edicion.ciudad = QStringLiteral("OAXACA");
    f->edicion.estado = QStringLiteral("OAXACA");
    f->edicion.cp = QStringLiteral("68000");
    EXPECT_TRUE(f->aceptaCliente());
    ASSERT_TRUE(f->cliente.has_value());
    // The new customer gets an id above the fixture's two at once, but its row is found only after
    // finalizar.
    EXPECT_GT(f->cliente->idCliente, 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_clientes where rfc = 'XAXX010101000'")).toInt(), 0);
    f->finalizar();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_clientes where rfc = 'XAXX010101000'")).toInt(), 1);

    // A phone number goes into the phone.
    preguntas->guion().respondeMensaje(respuesta::kSi);
    // Ten digits typed in the RFC box go to the phone field, leaving the RFC empty.
    f->rfc = QStringLiteral("9510000000");
    f->buscaRfc();
    EXPECT_EQ(f->edicion.telefono, QStringLiteral("9510000000"));
    EXPECT_TRUE(f->edicion.rfc.isEmpty());
}

TEST_F(FacturacionTest, ChangedCustomerDataAreSavedWithTheInvoicingWork)
{
    clienteJuan();
    // cambiarDatos opens the customer page with the found customer's data and the list of states.
    f->cambiarDatos();
    EXPECT_EQ(f->pagina, Facturacion::Pagina::Cliente);
    EXPECT_EQ(f->edicion.idCliente, 1);
    EXPECT_TRUE(f->estados.contains(QStringLiteral("OAXACA")));
    f->edicion.colonia = QStringLiteral("JALATLACO");
    // Quotes in the text are stored as typed.
    f->edicion.observaciones = QStringLiteral("Factura a nombre de 'la empresa'");
    EXPECT_TRUE(f->aceptaCliente());
    EXPECT_EQ(f->cliente->domicilio(), QStringLiteral("CALLE REFORMA 45 JALATLACO"));
    f->finalizar();
    EXPECT_EQ(valor(QStringLiteral("select colonia from t_clientes where id_cliente = 1")).toString(),
              QStringLiteral("JALATLACO"));
    EXPECT_EQ(valor(QStringLiteral("select observaciones from t_clientes where id_cliente = 1")).toString(),
              QStringLiteral("Factura a nombre de 'la empresa'"));
    // A field left untouched keeps its stored value, as the credit shows.
    EXPECT_EQ(valor(QStringLiteral("select credito_asignado from t_clientes where id_cliente = 1")).toInt(), 5000);
}

// A birth date is stored as typed or refused by the field's name; a day
// that no month has is never stored empty in silence.
TEST_F(FacturacionTest, ABirthDateThatIsNoDateIsRefusedAndAValidOneIsStored)
{
    clienteJuan();
    f->cambiarDatos();
    // 31/02 is no day, so the date is refused with the field's name and the page stays open.
    f->edicion.fechaNacimientoTexto = QStringLiteral("31/02/2026");
    EXPECT_FALSE(f->aceptaCliente());
    EXPECT_EQ(mensajes().constLast(),
              QStringLiteral("El campo \"Fecha nac\" no es una fecha válida: escríbala como dd/mm/aaaa!"));
    EXPECT_EQ(f->pagina, Facturacion::Pagina::Cliente);
    f->edicion.fechaNacimientoTexto = QStringLiteral("28/02/1990");
    EXPECT_TRUE(f->aceptaCliente());
    f->finalizar();
    EXPECT_EQ(valor(QStringLiteral("select fecha_nacimiento from t_clientes where id_cliente = 1")).toDate(),
              QDate(1990, 2, 28));
}

TEST_F(FacturacionTest, ChangingCustomerDataNeeds1603)
{
    clienteJuan();
    comoMesero();
    // Without 1603 the customer page is not opened and the invoice page stays.
    f->cambiarDatos();
    EXPECT_EQ(mensajes().constLast(), QStringLiteral("1603 - Acceso denegado!"));
    EXPECT_EQ(f->pagina, Facturacion::Pagina::Factura);
}

TEST_F(FacturacionTest, PrintingWithout1602ShowsTheRefusalAndFinishes)
{
    comoMesero();
    // Without 1602 imprimir returns Sale and writes no PDF.
    EXPECT_EQ(f->imprimir(), Facturacion::Resultado::Sale);
    EXPECT_EQ(mensajes().constLast(), QStringLiteral("1602 - Acceso denegado!"));
    EXPECT_TRUE(pdfs.isEmpty());
}

// The check is marked before any invoice number is drawn: one gone since it
// was loaded (another terminal's day cut) draws no number and prints nothing.
TEST_F(FacturacionTest, ACheckGoneBeforeAceptarDrawsNoNumber)
{
    cuenta({.folio = 14, .total = 116});
    carga(14);
    // The check's row is deleted after it was loaded, before Aceptar.
    ejecuta(QStringLiteral("delete from t_cuentas_enc where id_sucursal = 1 and folio = 14"));
    const int antes = folioAct();
    f->aceptar();
    EXPECT_TRUE(f->facturas.empty());
    EXPECT_EQ(mensajes().constLast(), QStringLiteral("No se encontró el número de folio"));
    EXPECT_EQ(folioAct(), antes);
    EXPECT_EQ(f->foco, Facturacion::Foco::Folio);
    // The failed mark is logged as an error, and trCaptura is left inactive.
    EXPECT_TRUE(bitacora().contains(QStringLiteral("folio facturado:14 - error")));
    EXPECT_FALSE(dm->trCaptura.active());
}

// Two cashiers invoice one check at once: the one that marks it second is
// refused at "Aceptar", before any invoice number is drawn or printed,
// whether the other still holds its mark, commits it while this one waits,
// or committed it after this one loaded the check.
TEST_F(FacturacionTest, OfTwoCashiersInvoicingOneCheckTheSecondIsRefusedBeforeAnyNumber)
{
    // The three timings of the other terminal's mark, each with the message this one must show.
    struct Caso {
        const char *nombre;
        int folio;
        enum { Retenida, ConfirmaEsperando, ConfirmadaAntes } otra;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"the other holds its mark", 21, Caso::Retenida,
         "Otra terminal está facturando el folio 21!\nIntente de nuevo en un momento."},
        {"the other commits while this one waits", 22, Caso::ConfirmaEsperando,
         "El folio 22 ya se facturó en otra terminal!"},
        {"the other committed after this one loaded", 23, Caso::ConfirmadaAntes,
         "El folio 23 ya se facturó en otra terminal!"},
    };
    // Two seconds to wait for a lock: longer than the 700 ms after which the second case's thread
    // commits, so that case sees the commit, while the first case's mark is never committed within
    // the wait.
    dm->trCaptura.setLockTimeout(2); // taken when the transaction starts
    // The other cashier's terminal: its own connection.
    Tdm dm2;
    // dm2 opens the same main database on its own connection, so its uncommitted update holds a
    // lock that trCaptura must wait for.
    testdb::configure(dm2.dbBDD_VD, files.main);
    dm2.dbBDD_VD.connect();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        cuenta({.folio = c.folio, .total = 116});
        carga(c.folio);
        ASSERT_TRUE(f->cuenta.has_value());
        // The other cashier's mark with its last invoice's number, not
        // committed yet.
        fb::exec(dm2.trCaptura,
                 QStringLiteral("update t_cuentas_enc set facturada = 1, folio_factura = :n "
                                "where id_sucursal = 1 and folio = :f"),
                 {{"n", 9000 + c.folio}, {"f", c.folio}});
        std::thread confirma;
        if (c.otra == Caso::ConfirmadaAntes)
            dm2.trCaptura.commit();
        else if (c.otra == Caso::ConfirmaEsperando)
            confirma = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(700));
                dm2.trCaptura.commit();
            });
        const int antes = folioAct();
        const int lineas = bitacora().size();
        f->aceptar();
        // The thread is joined before asserting, so its commit has finished in every case.
        if (confirma.joinable())
            confirma.join();
        EXPECT_TRUE(f->facturas.empty());
        EXPECT_EQ(mensajes().constLast(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(folioAct(), antes);
        // With no invoices built imprimir returns Listo and prints nothing.
        EXPECT_EQ(f->imprimir(), Facturacion::Resultado::Listo);
        EXPECT_TRUE(pdfs.isEmpty());
        // Exactly one log line is added per case.
        EXPECT_EQ(bitacora().mid(lineas), QStringList{QStringLiteral("folio facturado:%1 - error").arg(c.folio)});
        EXPECT_FALSE(dm->trCaptura.active());
        // In the held case dm2's mark is committed only now, so the final checks see the other
        // cashier's number.
        if (dm2.trCaptura.active())
            dm2.trCaptura.commit();
        // The other cashier's invoice is the check's.
        EXPECT_EQ(columna(QStringLiteral("facturada"), c.folio).toInt(), 1);
        EXPECT_EQ(columna(QStringLiteral("folio_factura"), c.folio).toInt(), 9000 + c.folio);
    }
    dm2.dbBDD_VD.disconnect();
}

// A set left before its first invoice is printed takes its mark back: the
// check can be invoiced again, here or on another terminal.
TEST_F(FacturacionTest, ASetLeftBeforeItsFirstInvoiceTakesItsMarkBack)
{
    cuenta({.folio = 17, .total = 232});
    carga(17);
    f->eligeModo(Facturacion::Modo::Dividir);
    f->dividir = QStringLiteral("2");
    f->aceptar();
    ASSERT_EQ(f->facturas.size(), 2u);
    // Leaving before any print returns Sale and leaves the check unmarked.
    EXPECT_EQ(f->finalizar(), Facturacion::Resultado::Sale);
    EXPECT_EQ(columna(QStringLiteral("facturada"), 17).toInt(), 0);

    // Left after the first of two: the check is invoiced with it.
    f->alMostrar();
    carga(17);
    f->eligeModo(Facturacion::Modo::Dividir);
    f->dividir = QStringLiteral("2");
    f->aceptar();
    ASSERT_EQ(f->facturas.size(), 2u);
    const int primera = f->facturas[0].folioFact;
    clienteJuan();
    EXPECT_EQ(f->imprimir(), Facturacion::Resultado::Listo);
    EXPECT_EQ(f->finalizar(), Facturacion::Resultado::Sale);
    EXPECT_EQ(columna(QStringLiteral("facturada"), 17).toInt(), 1);
    // Left after the first of two prints: the check is marked with the first number, the only one
    // printed.
    EXPECT_EQ(columna(QStringLiteral("folio_factura"), 17).toInt(), primera);
}

TEST_F(FacturacionTest, AnEmptyOrEPrinterParameterMeansTheDefaultPrinter)
{
    // Empty and E both hand muestra an empty printer name; any other value is handed over as it
    // is. Folios 30, 31 and 32 follow from the count of prints so far.
    for (const char *v : {"", "E", "FACTURAS"}) {
        SCOPED_TRACE(v);
        parametro(1, QStringLiteral("IMPRESORA_FACT"), QString::fromLatin1(v));
        cuenta({.folio = 30 + int(impresoras.size())});
        carga(30 + int(impresoras.size()));
        f->aceptar();
        clienteJuan();
        f->imprimir();
    }
    EXPECT_EQ(impresoras, (QStringList{QString(), QString(), QStringLiteral("FACTURAS")}));
}

TEST_F(FacturacionTest, NoNumberLeftInTheSeriesStopsThePrint)
{
    ejecuta(QStringLiteral("update t_facturas_folios set folios_vigentes = 0 where id_folios = 1"));
    cuenta({.folio = 15});
    carga(15);
    f->aceptar();
    clienteJuan();
    ASSERT_EQ(f->facturas.size(), 1u);
    // With no number left the invoice is built with folioFact 0, and imprimir refuses it with the
    // message.
    EXPECT_EQ(f->facturas[0].folioFact, 0);
    f->imprimir();
    EXPECT_EQ(mensajes().constLast(), QStringLiteral("No hay más folios aprobados para seguir facturando!"));
    EXPECT_TRUE(pdfs.isEmpty());
    EXPECT_FALSE(f->numFactVisible);
}

TEST_F(FacturacionTest, AMissingOrHostileLayoutFileGivesTheMessage)
{
    cuenta({.folio = 16});
    carga(16);
    f->aceptar();
    clienteJuan();
    const QString ruta = QDir(files.dir).filePath("facturaCBB.prt");
    // A missing layout file gives the message below.
    QFile::remove(ruta);
    f->imprimir();
    const QString mensaje =
        QStringLiteral("No se encontró el formato de la factura! Pongase en contacto con el distribuidor del programa!");
    EXPECT_EQ(mensajes().constLast(), mensaje);
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // A layout whose field names a relative path gives the same message once more, and no PDF.
    archivo.write("formato-factura 1\ncampo x=1 y=1 ancho=10 alto=5 campo=../../etc/passwd\n");
    archivo.close();
    const int antes = int(mensajes().size());
    f->imprimir();
    EXPECT_EQ(int(mensajes().size()), antes + 1);
    EXPECT_EQ(mensajes().constLast(), mensaje);
    EXPECT_TRUE(pdfs.isEmpty());
    // actual stays at 0: no invoice is counted as printed.
    EXPECT_EQ(f->actual, 0u);
}

} // namespace vendaro
