// The home-delivery customer of a take-away start: the look-up by
// telephone, RFC or fax with the customer's consumption (this month and the
// month before, each of its own year), the search by name with texts that
// carry quotes or wildcards, a new customer and its required fields, the
// change of a customer's data under its process, the customer going with the
// take-away check, and the delivery ticket that prints after the send.
#include "tests/checks/AyudaCuentas.h"

#include "platform/Clock.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "platform/print/TextoRollo.h"
#include "pos/checks/ClienteDomicilio.h"
#include "pos/checks/ImprimeCuenta.h"
#include "pos/checks/capture/Captura.h"
#include "pos/shell/data/Codigos.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vendaro {

// Signs in as the cashier and builds the customer area over the fixture's data module and scripted
// prompts; each test then drives it by setting its edit texts and calling its handlers, as the
// screen would.
class DomicilioTest : public CuentasBase {
protected:
    void SetUp() override
    {
        CuentasBase::SetUp();
        // Signing in first matters because the later change-of-data test grants or denies the
        // process to the cashier's profile.
        comoCajero();
        domicilio = std::make_unique<ClienteDomicilio>(*dm, *preguntas);
    }
    void TearDown() override
    {
        // The customer area is destroyed before the base fixture tears down the data module and
        // prompts it was built from.
        domicilio.reset();
        CuentasBase::TearDown();
    }

    // A closed check of the history for a customer.
    void consumo(int folio, int cliente, const QDate &fecha, double total)
    {
        // Each row is a closed ('C') history header dated and totalled as given; the monthly
        // consumption figures shown by a look-up are summed from these rows per customer.
        ejecuta(QStringLiteral("insert into t_cuentas_enc_h (id_sucursal, folio, fecha, mesa, id_cliente, total, "
                               "estado_actual) values (1, :f, :fecha, 'X', :c, :t, 'C')"),
                {{"f", folio}, {"fecha", fecha}, {"c", cliente}, {"t", total}});
    }
    // Counting every customer row lets a test prove that a search or a refused form inserted or
    // deleted nothing.
    int clientes() { return valor(QStringLiteral("select count(*) from t_clientes")).toInt(); }

    std::unique_ptr<ClienteDomicilio> domicilio;
};

TEST_F(DomicilioTest, CustomerIsFoundByTelephoneRfcOrFaxWithThisAndLastMonthsConsumption)
{
    // Customer 2 gets a fax number so that the third case can only find it through the fax column.
    ejecuta(QStringLiteral("update t_clientes set fax = '9515169999' where id_cliente = 2"));
    // Two days back lands in the current month (150.50) and one month back in the previous one
    // (80.00), as the first two cases expect.
    consumo(501, 1, kHoy.addDays(-2), 150.5);
    consumo(502, 1, kHoy.addMonths(-1), 80);
    struct Caso {
        const char *nombre;
        QString texto;
        int id;
        QString actual, anterior;
    };
    // The RFC case has lower case and surrounding spaces, so the look-up must trim and upper-case
    // the text before it matches customer 1.
    const Caso casos[] = {
        {"telephone", "9515160100", 1, "150.50", "80.00"},
        {"RFC typed in lower case", " pelj800101ab1 ", 1, "150.50", "80.00"},
        {"fax", "9515169999", 2, "0.00", "0.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        domicilio->edRFC = c.texto;
        domicilio->buscaCliente();
        ASSERT_TRUE(domicilio->cliente);
        EXPECT_EQ(domicilio->cliente->id, c.id);
        EXPECT_EQ(domicilio->mesActual, c.actual);
        EXPECT_EQ(domicilio->mesAnterior, c.anterior);
        EXPECT_EQ(domicilio->pagina, ClienteDomicilio::Pagina::Datos);
    }
    // After the loop the last customer found is customer 2 from the fax case, so the name and
    // address helpers describe that customer.
    EXPECT_EQ(domicilio->nombreCompleto(), QStringLiteral("MARÍA GARCÍA RUIZ"));
    EXPECT_EQ(domicilio->domicilio(), QStringLiteral("AV. INDEPENDENCIA 800 CENTRO"));
    EXPECT_EQ(domicilio->ciudadEdo(), QStringLiteral("OAXACA DE JUÁREZ, OAXACA"));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
}

TEST_F(DomicilioTest, ConsumptionComparesTheMonthAndTheYear)
{
    // Each month appears in two years and the other customer spends in the same month, so a sum
    // that ignored the year or the customer would be caught.
    consumo(601, 1, QDate(2026, 12, 5), 100);  // this December
    consumo(602, 1, QDate(2025, 12, 20), 500); // last year's December
    consumo(603, 1, QDate(2026, 11, 30), 40);  // this November
    consumo(604, 1, QDate(2025, 11, 3), 70);   // last year's November
    consumo(605, 1, QDate(2027, 1, 2), 9);     // next January
    consumo(606, 2, QDate(2026, 12, 6), 1000); // another customer
    struct Caso {
        const char *nombre;
        QDate hoy;
        QString actual, anterior;
    };
    // Trace for 2026-12-31: this month sums only 601 (100.00, not 602's 500 or 606's 1000), last
    // month only 603 (40.00, not 604's 70); in January 2027 last month is December 2026, so 601's
    // 100.00.
    const Caso casos[] = {
        {"December", QDate(2026, 12, 31), "100.00", "40.00"},
        {"January: last month is December of the year before", QDate(2027, 1, 15), "9.00", "100.00"},
        {"December of the year before", QDate(2025, 12, 1), "500.00", "70.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The look-up takes "this month" from the platform clock, so the clock is moved before
        // each search.
        plat::Clock::set(QDateTime(c.hoy, QTime(13, 0)));
        domicilio->edRFC = QStringLiteral("9515160100");
        domicilio->buscaCliente();
        EXPECT_EQ(domicilio->mesActual, c.actual);
        EXPECT_EQ(domicilio->mesAnterior, c.anterior);
    }
}

TEST_F(DomicilioTest, NameSearchTakesQuotesAndWildcardsAsTyped)
{
    // The doubled quote stores the surname O'HARA, which the quote cases below must match
    // literally.
    ejecuta(QStringLiteral("insert into t_clientes (id_cliente, nombre, a_paterno, calle_num, colonia, telefono) "
                           "values (30, 'SEAN', 'O''HARA', 'CALLE 1', 'CENTRO', '9510000030')"));
    ejecuta(QStringLiteral("insert into t_clientes (id_cliente, nombre, a_paterno, calle_num, colonia, telefono) "
                           "values (31, 'ANA', 'OHARA', 'CALLE 2', 'CENTRO', '9510000031')"));
    struct Caso {
        const char *nombre;
        QString texto;
        std::vector<int> ids;
    };
    // Percent and underscore find nothing because the typed text is matched as plain characters;
    // "000031" shows the name search also matches part of the telephone; "HARA" returns both,
    // ordered by first name.
    const Caso casos[] = {
        {"a surname with a quote", "o'hara", {30}},
        {"the quote alone", "'", {30}},
        {"a wildcard is a plain character", "%", {}},
        {"an underscore too", "O_ARA", {}},
        {"a statement's end", "'; delete from t_clientes; --", {}},
        {"part of the telephone", "000031", {31}},
        {"first name and surnames", "HARA", {31, 30}}, // by name: ANA before SEAN
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        domicilio->edNombreBuscar = c.texto;
        domicilio->buscaNombre();
        std::vector<int> ids;
        for (const ClienteHallado &h : domicilio->hallados)
            ids.push_back(h.id);
        EXPECT_EQ(ids, c.ids);
    }
    // Still four rows: the two customers inserted here plus the two already there, so the
    // statement-end text ran no delete.
    EXPECT_EQ(clientes(), 4);

    domicilio->edNombreBuscar = QStringLiteral("O'HARA");
    // The button only switches to the search page; the list is filled by the separate buscaNombre
    // call that follows.
    domicilio->btBuscarNombre();
    EXPECT_EQ(domicilio->pagina, ClienteDomicilio::Pagina::Busqueda);
    domicilio->buscaNombre();
    // Accepting the first hit returns to the data page and copies that customer's telephone into
    // the look-up text.
    domicilio->aceptaNombre(0);
    EXPECT_EQ(domicilio->pagina, ClienteDomicilio::Pagina::Datos);
    ASSERT_TRUE(domicilio->cliente);
    EXPECT_EQ(domicilio->cliente->id, 30);
    EXPECT_EQ(domicilio->edRFC, QStringLiteral("9510000030"));
    // The trailing space comes from the empty second surname being joined in.
    EXPECT_EQ(domicilio->nombreCompleto(), QStringLiteral("SEAN O'HARA "));
}

TEST_F(DomicilioTest, NewCustomerNeedsNameStreetAndColonyBeforeTheTakeAwayGoesOn)
{
    // With SERV_DOMICILIO on, showing the take-away print dialog creates its customer area; the
    // last-but-one test shows it absent when off.
    parametro(1, QStringLiteral("SERV_DOMICILIO"), QStringLiteral("1"));
    int capturas = 0;
    CuentaEnCurso llevar;
    // The first callback counts how often the take-away is allowed to go on to capture.
    ImprimeCta d(*dm, *preguntas, *marco, llevar, [&] { ++capturas; }, [] {});
    d.alMostrar();
    ASSERT_TRUE(d.domicilio);
    ClienteDomicilio &c = *d.domicilio;
    const int antes = clientes();

    // The scripted yes answers the "add a new customer?" question asked when the telephone is not
    // found.
    preguntas->guion().respondeMensaje(respuesta::kSi);
    c.edRFC = QStringLiteral("9511234567");
    c.buscaCliente();
    EXPECT_EQ(mensajes().value(0),
              QStringLiteral("No se encontró cliente con 9511234567, Desea agregar nuevo cliente?"));
    EXPECT_EQ(c.pagina, ClienteDomicilio::Pagina::Ficha);
    EXPECT_FALSE(c.clienteAceptado);
    // The form's telephone is prefilled from the all-digit look-up text; the next test shows
    // letters leave it empty.
    EXPECT_EQ(c.ficha.telefono, QStringLiteral("9511234567"));
    EXPECT_TRUE(c.ciudades.contains(QStringLiteral("OAXACA DE JUÁREZ")));

    // Without the colony neither the form nor the take-away goes on.
    c.ficha.datos.nombre = QStringLiteral("pedro");
    c.ficha.datos.calle_num = QStringLiteral("ALCALÁ 12");
    // Name and street alone are refused: the colony is also required.
    EXPECT_FALSE(c.aceptaFicha());
    EXPECT_EQ(mensajes().value(mensajes().size() - 1), QStringLiteral("Los campos señalados con (*) son requeridos!"));
    // While the form is incomplete both confirm and cancel leave the dialog open, nothing reaches
    // capture and no row is added.
    EXPECT_EQ(d.confirma(), ImprimeCta::Resultado::Nada);
    EXPECT_EQ(d.cancela(), ImprimeCta::Resultado::Nada);
    EXPECT_EQ(capturas, 0);
    EXPECT_EQ(clientes(), antes);

    // Confirm accepts the completed form first; a blank postal code is 00000.
    c.ficha.datos.colonia = QStringLiteral("JALATLACO");
    c.ficha.datos.a_paterno = QStringLiteral("ruiz");
    // Confirm saves the completed form as a new customer before closing the dialog, which runs the
    // capture callback once.
    EXPECT_EQ(d.confirma(), ImprimeCta::Resultado::Cerrar);
    EXPECT_EQ(capturas, 1);
    EXPECT_EQ(clientes(), antes + 1);
    ASSERT_TRUE(c.cliente);
    // The new id is above 2, the highest seeded customer id used in these tests.
    EXPECT_GT(llevar.idCliente, 2);
    EXPECT_EQ(llevar.idCliente, c.cliente->id);
    // The take-away gets the upper-cased name, with the trailing space of the empty second
    // surname.
    EXPECT_EQ(llevar.nombreCliente, QStringLiteral("PEDRO RUIZ "));
    // The query also requires the new customer's three credit fields to be zero, so it matches
    // only if the customer was created without credit.
    EXPECT_EQ(valor(QStringLiteral("select nombre || '|' || calle_num || '|' || colonia || '|' || cp || '|' || "
                                   "telefono from t_clientes where id_cliente = :id and credito_asignado = 0 "
                                   "and credito_utilizado = 0 and credito_activo = 0"),
                    {{"id", llevar.idCliente}})
                  .toString(),
              QStringLiteral("PEDRO|ALCALÁ 12|JALATLACO|00000|9511234567"));
}

TEST_F(DomicilioTest, ALookUpTextWithLettersGivesNoTelephoneAndANoKeepsTheLookUp)
{
    // Three answers for three look-ups: yes to adding for the first, no for the other two.
    preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kNo).respondeMensaje(respuesta::kNo);
    domicilio->edRFC = QStringLiteral("XAXX010101000");
    domicilio->buscaCliente();
    EXPECT_EQ(domicilio->pagina, ClienteDomicilio::Pagina::Ficha);
    EXPECT_TRUE(domicilio->ficha.telefono.isEmpty());
    // Cancelling the form goes back to the data page and still counts the customer step as
    // accepted.
    domicilio->cancelaFicha();
    EXPECT_TRUE(domicilio->clienteAceptado);
    EXPECT_EQ(domicilio->pagina, ClienteDomicilio::Pagina::Datos);

    // An unknown all-digit text answered with no stays on the data page with no customer, still
    // accepted.
    domicilio->edRFC = QStringLiteral("9510000000");
    domicilio->buscaCliente();
    EXPECT_EQ(domicilio->pagina, ClienteDomicilio::Pagina::Datos);
    EXPECT_FALSE(domicilio->cliente);
    EXPECT_TRUE(domicilio->clienteAceptado);

    // A text longer than an RFC is looked up all the same.
    domicilio->edRFC = QStringLiteral("ABCDEFGHIJ-KLMNOPQRS");
    domicilio->buscaCliente();
    EXPECT_EQ(mensajes().value(mensajes().size() - 1),
              QStringLiteral("No se encontró cliente con ABCDEFGHIJ-KLMNOPQRS, Desea agregar nuevo cliente?"));
    // No answers left means each of the three look-ups asked its question exactly once.
    EXPECT_EQ(preguntas->guion().pendientes(), 0);
}

TEST_F(DomicilioTest, ChangingACustomersDataNeedsItsProcess)
{
    domicilio->edRFC = QStringLiteral("9515160200");
    domicilio->buscaCliente();
    ASSERT_TRUE(domicilio->cliente);

    // With the process denied, the change is refused with an access message and the page stays on
    // the data view.
    permiso(kCajero.perfil, proceso::kCambiarDatosClienteDomicilio, false);
    EXPECT_FALSE(domicilio->cambiaDatos());
    EXPECT_EQ(mensajes().value(mensajes().size() - 1), QStringLiteral("6502 - Acceso denegado!"));
    EXPECT_EQ(domicilio->pagina, ClienteDomicilio::Pagina::Datos);

    permiso(kCajero.perfil, proceso::kCambiarDatosClienteDomicilio, true);
    ASSERT_TRUE(domicilio->cambiaDatos());
    // With the process granted, the form opens filled with customer 2's record.
    EXPECT_EQ(domicilio->pagina, ClienteDomicilio::Pagina::Ficha);
    EXPECT_EQ(domicilio->ficha.id, 2);
    domicilio->ficha.datos.calle_num = QStringLiteral("AV. INDEPENDENCIA 810");
    // A postal code of "0" is stored padded to five digits, 00000, and the RFC is left as it was.
    domicilio->ficha.cp = QStringLiteral("0");
    ASSERT_TRUE(domicilio->aceptaFicha());
    EXPECT_EQ(valor(QStringLiteral("select calle_num || '|' || cp || '|' || rfc from t_clientes where id_cliente = 2"))
                  .toString(),
              QStringLiteral("AV. INDEPENDENCIA 810|00000|GARM900615CD2"));
    // The address helper reflects the saved street without a new look-up.
    EXPECT_EQ(domicilio->domicilio(), QStringLiteral("AV. INDEPENDENCIA 810 CENTRO"));
}

TEST_F(DomicilioTest, WithoutHomeDeliveryTheTakeAwayHasNoCustomerArea)
{
    parametro(1, QStringLiteral("SERV_DOMICILIO"), QStringLiteral("0"));
    CuentaEnCurso llevar;
    // A customer already set on the take-away is cleared when home delivery is off.
    llevar.idCliente = 5;
    ImprimeCta d(*dm, *preguntas, *marco, llevar, [] {}, [] {});
    d.alMostrar();
    EXPECT_FALSE(d.domicilio);
    // Confirming closes at once and the take-away falls back to the general public name.
    EXPECT_EQ(d.confirma(), ImprimeCta::Resultado::Cerrar);
    EXPECT_EQ(llevar.idCliente, 0);
    EXPECT_EQ(llevar.nombreCliente, QStringLiteral("PUBLICO GENERAL"));
}

// The send of a delivery check: its kitchen orders, then its ticket with the
// delivery data and the customer, then the cut, all in the spool folder.
TEST_F(DomicilioTest, DeliveryTicketPrintsAfterTheSendOfATakeAwayForACustomer)
{
    const QString spool = files.dir + QStringLiteral("spool");
    // Print jobs go to files in the spool folder, so the test reads them back to check order and
    // content.
    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool, QStringLiteral("CAJA")));
    dm->nombreSucursal = QStringLiteral("SUCURSAL CENTRO");
    // IMP_DATOS_CTE on is what puts the customer block checked below onto the ticket.
    parametro(1, QStringLiteral("IMP_DATOS_CTE"), QStringLiteral("1"));
    parametro(1, QStringLiteral("LINEAS_TICKET"), QStringLiteral("0"));
    // A control byte typed into the customer's street never reaches the printer.
    ejecuta(QStringLiteral("update t_clientes set calle_num = :c where id_cliente = 1"),
            {{"c", QStringLiteral("CALLE\x01 REFORMA\x1b 45")}});
    CuentaEnCurso llevar = iniciaCapturaNueva(*dm, *marco, QStringLiteral("LLEVAR4"), 1);
    llevar.paraLlevar = true;
    llevar.idCliente = 1;
    llevar.nombreCliente = QStringLiteral("JUAN PÉREZ LÓPEZ");
    bool sigueParaLlevar = true;
    int folio = 0;
    {
        Captura captura(*dm, *preguntas, *marco, llevar);
        captura.alMostrar();
        const auto prod = ServicioCaptura(*dm).producto(1);
        ASSERT_TRUE(prod);
        captura.productos = {*prod};
        preguntas->respondeDatosProducto(aceptaLinea());
        captura.agregaProducto(0);
        ASSERT_EQ(captura.envia(), Captura::Resultado::Ticket) << mensajes().join(u'|').toStdString();
        // Read after the send: the send clears the take-away flag, as asserted near the end.
        sigueParaLlevar = captura.cuenta().paraLlevar;
        folio = captura.cuenta().folio;
    }
    // Listed by name, the order the test takes as the print order of the jobs.
    const QStringList trabajos = QDir(spool).entryList(QDir::Files, QDir::Name);
    // At least the kitchen order, the ticket and the paper cut.
    ASSERT_GE(trabajos.size(), 3) << trabajos.join(u' ').toStdString();
    // The ticket comes after the kitchen orders, and the cut after it.
    EXPECT_TRUE(trabajos.at(trabajos.size() - 2).endsWith(QStringLiteral("_Ticket.prn")))
        << trabajos.join(u' ').toStdString();
    EXPECT_TRUE(trabajos.last().endsWith(QStringLiteral("_Corte_de_papel.prn")));
    QFile f(QDir(spool).filePath(trabajos.at(trabajos.size() - 2)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray ticket = f.readAll();
    // Each expected line is encoded to PC850 and ended with a newline, the same bytes the ticket
    // holds.
    auto linea = [](const QString &t) { return plat::codificaPc850(t) + '\n'; };
    // The header is 40 columns: the table padded to 21 and the folio right-aligned in 19.
    EXPECT_TRUE(ticket.contains(linea(QStringLiteral("Mesa: LLEVAR4").leftJustified(21) +
                                      (QStringLiteral("Folio: ") + QString::number(folio)).rightJustified(19))))
        << ticket.toStdString();
    // The same 40 columns: 11 characters, 13 spaces, then the 16 of the print count.
    EXPECT_TRUE(ticket.contains(linea(QStringLiteral("Personas: 1             Num.Impresion: 1"))));
    const QByteArray entrega = linea(QStringLiteral("Datos del cliente:")) +
                               linea(QStringLiteral("JUAN PÉREZ LÓPEZ")) + linea(QStringLiteral("CALLE REFORMA 45")) +
                               linea(QStringLiteral("REFORMA")) + linea(QStringLiteral("OAXACA DE JUÁREZ, OAXACA")) +
                               linea(QStringLiteral("Tel. 9515160100")) + linea(QString()) +
                               linea(QStringLiteral("Cliente frecuente con crédito.")) +
                               linea(QStringLiteral("Cliente: JUAN PÉREZ LÓPEZ."));
    EXPECT_TRUE(ticket.contains(entrega)) << ticket.toStdString();
    // The code-page selection at the start is skipped so that only the printed text is checked for
    // ESC.
    EXPECT_FALSE(ticket.mid(plat::seleccionaPaginaCodigos().size()).contains('\x1b'));
    EXPECT_FALSE(ticket.contains('\x01'));
    // With veces_impresa below ten, 11 means the check is marked printed and was printed once.
    EXPECT_EQ(valor(QStringLiteral("select impresa * 10 + veces_impresa from t_cuentas_enc where folio = :f"),
                    {{"f", folio}})
                  .toInt(),
              11);
    // The check carries its customer.
    EXPECT_EQ(valor(QStringLiteral("select id_cliente || '|' || cliente from t_cuentas_enc where folio = :f"),
                    {{"f", folio}})
                  .toString(),
              QStringLiteral("1|JUAN PÉREZ LÓPEZ"));
    EXPECT_FALSE(sigueParaLlevar);
    EXPECT_FALSE(marco->ocupacion.activa());
    // Resetting the backend keeps later tests from writing into this folder.
    plat::setBackend(nullptr);
}

} // namespace vendaro
