// Every roll print of the front, laid out on both paper widths, sent to a
// spool folder and read back from it: names with printer commands in them
// (a broken import, a hostile head office) come out as plain text, amounts
// and quantities come out whole and apart from their neighbours, from 0.00
// up to 99,999,999.99, and every line fits its paper with each label beside
// its figure.
#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "platform/print/TextoRollo.h"
#include "pos/cashier/functions/ImpresosCaja.h"
#include "pos/cashier/reports/DisenosCaja.h"
#include "pos/checks/Ticket.h"
#include "pos/checks/data/ServicioPago.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <set>

namespace vendaro {

namespace {

// What a print is filled with: every text field, every amount and every
// quantity of it.
struct Datos {
    QString texto;
    Moneda importe;
    Cantidad cantidad;
};

// A roll print: the bytes it sends for the data on a paper width, and the
// amounts it may show for them (sums of the one amount and the one amount
// less itself).
struct Rollo {
    const char *nombre;
    std::function<QByteArray(const Datos &, int columnas)> imprime;
    bool soloAngosto = false; // printed on 31 columns whatever the paper
    // Lines the print must hold for the data (regular expressions of a
    // whole line): a label with its figure, a text kept whole.
    std::function<QStringList(const Datos &)> renglones;
};

// An amount as a line may show it: with its thousands separators or, where
// they do not fit, without them.
QString cifraRe(Moneda m)
{
    QString sinComas = m.texto();
    sinComas.remove(u',');
    return QStringLiteral("(?:") + QRegularExpression::escape(m.texto()) + u'|' +
           QRegularExpression::escape(sinComas) + u')';
}

// The payment lines every payments block holds: the long-named method and
// the cash, each with the amount tendered, and the change.
QStringList lineasPagos(const Datos &d)
{
    const QString m = cifraRe(d.importe);
    return {QStringLiteral("^ADMINISTRADOR\\b.* ") + m + u'$', QStringLiteral("^EFECTIVO +") + m + u'$',
            QStringLiteral("^SU CAMBIO +") + m + u'$'};
}

FilaCorte filaCorte(int tipo, int cajero, const Datos &d, Moneda importe)
{
    FilaCorte f;
    f.idFp = 1;
    f.descripcion = d.texto;
    f.idCajero = cajero;
    f.cajero = d.texto;
    f.tipo = tipo;
    f.importe = importe;
    if (tipo == 0) {
        f.info = importe;
        f.efectivo = importe;
        f.venta = importe;
        f.personas = 1;
    } else {
        (importe > Moneda() ? f.entradas : f.salidas) = importe;
    }
    return f;
}

// The ticket of a check, a counter sale or a receivable's payment: the
// check's own fields and a line of the amount, and the caller's text first
// in the footer.
QByteArray ticket(const Datos &d, int columnas, const QString &mesa, const QString &extra)
{
    DocumentoTicket doc;
    doc.encabezado = d.texto + QStringLiteral("\r") + d.texto + QStringLiteral(" CP ") + d.texto;
    doc.cuenta.folio = 12;
    doc.cuenta.mesa = mesa;
    doc.cuenta.idMesero = 3;
    doc.cuenta.mesero = d.texto;
    doc.cuenta.comensales = 2;
    doc.cuenta.total = d.importe;
    doc.cuenta.observaciones = d.texto;
    doc.lineas = {{1, d.texto, d.importe, d.cantidad, d.importe}};
    OpcionesTicket o;
    o.angosto = columnas < plat::kColumnas80mm;
    o.textoPropina = d.texto;
    doc.totales = totalesTicket(doc.cuenta, o);
    doc.pie = extra + QStringLiteral("\r** ") + d.texto + QStringLiteral("\rSucursal: ") + d.texto +
              QStringLiteral("\rCajero: 2-") + d.texto + QStringLiteral("\r\r.");
    return rpTicket(doc, columnas).bytes();
}

// The payments block and the customer's block, as the counter sale and the
// receivable's payment write them.
QString pagosYCliente(const Datos &d)
{
    return QStringLiteral("Formas de pago:\r") + plat::lineaImporte(d.texto, d.importe.texto()) + u'\r' +
           plat::lineaImporte(QStringLiteral("EFECTIVO"), d.importe.texto()) + u'\r' +
           plat::lineaImporte(QStringLiteral("SU CAMBIO"), d.importe.texto()) + QStringLiteral("\r\r") +
           QStringLiteral("\rDatos del cliente:\r") + d.texto + u' ' + d.texto + u'\r' + d.texto + u'\r' + d.texto +
           QStringLiteral(", ") + d.texto + QStringLiteral("\rTel.") + d.texto + QStringLiteral("\r\r");
}

const std::vector<Rollo> &rollos()
{
    static const std::vector<Rollo> r = {
        {"comanda",
         [](const Datos &d, int columnas) {
             plat::DocumentoComanda doc;
             doc.encabezado = d.texto + QStringLiteral("\rfolio: 12  comanda: 1\rmesa: ") + d.texto +
                              QStringLiteral("\rmesero: 3-") + d.texto + QStringLiteral("\r\r** ") + d.texto;
             doc.pie = QString(columnas < plat::kColumnas80mm ? 32 : 40, u'-') +
                       QStringLiteral("\rTOTAL A PAGAR:      $ ") + d.importe.texto() +
                       QStringLiteral("\r\rDatos del cliente:\r") + d.texto + QStringLiteral("\rCliente: ") + d.texto +
                       QStringLiteral("\r.");
             doc.renglones = {{0, d.cantidad, d.texto + QStringLiteral(" @ ") + d.importe.texto()},
                              {0, Cantidad(), d.texto},
                              {1, d.cantidad, d.texto}};
             return plat::rpComanda(doc, columnas).bytes();
         }},
        {"cuenta", [](const Datos &d, int columnas) { return ticket(d, columnas, d.texto, d.texto); }},
        {"cuenta con la propina al pie",
         [](const Datos &d, int columnas) {
             DocumentoTicket doc;
             doc.cuenta.mesa = d.texto;
             doc.cuenta.propina = d.importe;
             doc.cuenta.imprimirPropina = true;
             OpcionesTicket o;
             o.angosto = columnas < plat::kColumnas80mm;
             o.propinaAlPie = true;
             o.textoPropina = d.texto;
             doc.totales = totalesTicket(doc.cuenta, o);
             doc.pie = doc.totales.alPie + QStringLiteral("\r.");
             return rpTicket(doc, columnas).bytes();
         },
         false,
         [](const Datos &d) {
             const QString m = cifraRe(d.importe);
             return QStringList{QStringLiteral("^ADMINISTRADOR\\b.* ") + m + u'$',
                                QStringLiteral("^ +Total a pagar \\$ +") + m + u'$'};
         }},
        {"comprobante de pago",
         [](const Datos &d, int columnas) {
             // The method's long name and the cash, each tendered the amount.
             EntradaPago e;
             e.forma.idFp = 1;
             e.forma.descripcion = d.texto;
             e.importe = d.importe;
             e.importeMn = Moneda::pesos(1);
             EntradaPago efectivo = e;
             efectivo.forma.descripcion = QStringLiteral("EFECTIVO");
             const std::vector<EntradaPago> pagos{e, efectivo};
             const QString pie = encabezadoRecibo(d.texto, QDate(2026, 3, 10), QStringLiteral("MOSTRADR"), 12345) +
                                 textoPagos(pagos, d.importe) + QStringLiteral("\r\r") +
                                 (columnas < plat::kColumnas80mm ? QStringLiteral(" *** Comprobante de pago *** ")
                                                                 : QStringLiteral("      *** Comprobante de pago ***")) +
                                 QStringLiteral("\r\r.");
             return rpTicketPago(pie, columnas).bytes();
         },
         false, lineasPagos},
        {"venta de mostrador",
         [](const Datos &d, int columnas) { return ticket(d, columnas, QStringLiteral("MOSTRADR"), pagosYCliente(d)); },
         false, lineasPagos},
        {"pago de una cuenta por cobrar",
         [](const Datos &d, int columnas) { return ticket(d, columnas, QStringLiteral("PAGO_CXC"), pagosYCliente(d)); },
         false, lineasPagos},
        {"corte",
         [](const Datos &d, int columnas) {
             // A cashier who sold the amount, and one who only took it out.
             const std::vector<FilaCorte> filas{filaCorte(0, 2, d, d.importe), filaCorte(1, 4, d, -d.importe)};
             return rpCorteCaja(encabezadoCorte(1, d.texto, QDate(2026, 3, 10), QTime(22, 5), true,
                                                QStringLiteral("Corte de caja"), d.texto),
                                filas, columnas)
                 .bytes();
         }},
        {"comprobante de movimiento de caja",
         [](const Datos &d, int columnas) {
             DatosComprobante c;
             c.folio = 7;
             c.idSucursal = 1;
             c.nombreSucursal = d.texto;
             c.fecha = QDate(2026, 3, 10);
             c.hora = QTime(22, 5);
             c.nombreTurno = d.texto;
             c.idCajero = 2;
             c.nombreCajero = d.texto;
             c.tipo = d.texto;
             c.importe = -d.importe;
             c.referencia = d.texto;
             return rpTicketPago(textoComprobante(c, columnas < plat::kColumnas80mm, 1), plat::kColumnas80mm).bytes();
         },
         false,
         [](const Datos &d) { return QStringList{QStringLiteral("^Importe: +\\$ ") + cifraRe(d.importe) + u'$'}; }},
        {"informe de cuentas y propinas",
         [](const Datos &d, int columnas) {
             // The counter sales' table and a folio of five digits.
             return rpInfPropinas({{3, d.texto, 12345, QStringLiteral("MOSTRADR"), 1, d.importe, d.importe}}, d.texto,
                                  columnas)
                 .bytes();
         },
         false,
         [](const Datos &) {
             return QStringList{QStringLiteral("^ *12345 +MOSTRADR( .*)?$"), QStringLiteral("^Total mesero( .*)?$")};
         }},
        {"pool de propinas",
         [](const Datos &d, int columnas) {
             return rpPoolPropinas({{1, d.texto, d.importe, d.importe}}, d.texto, columnas).bytes();
         },
         false, [](const Datos &) { return QStringList{QStringLiteral("^ *Total pool( .*)?$")}; }},
        {"productos vendidos con importes",
         [](const Datos &d, int columnas) {
             return rpProdVend({{1, d.texto, 1, d.texto, 1, d.texto, d.cantidad, d.importe}}, d.texto, columnas, true)
                 .bytes();
         }},
        {"productos vendidos sin importes",
         [](const Datos &d, int columnas) {
             return rpProdVend({{1, d.texto, 1, d.texto, 1, d.texto, d.cantidad, d.importe}}, d.texto, columnas, false)
                 .bytes();
         }},
        {"opciones vendidas", [](const Datos &d, int) { return rpOpsCorte({{1, d.texto, d.texto, d.cantidad}}, d.texto).bytes(); },
         true},
        {"opciones con sus productos",
         [](const Datos &d, int) { return rpOpcionesCtas33({{1, d.texto, d.texto, d.cantidad}}, d.texto).bytes(); }, true},
    };
    return r;
}

// A name with a drawer kick (ESC p 0), a paper cut (GS V 1), a bell and a
// line feed in it.
const QString kSucio = QStringLiteral("CENTRO\x1bp0\x1dV1 ADMINISTRADOR\x07 DE LA\nSUCURSAL");

const Moneda kImportes[] = {Moneda(),
                            Moneda::desdeCentavos(99999),
                            Moneda::pesos(1000),
                            Moneda::desdeCentavos(9999999),
                            Moneda::desdeCentavos(123456789),
                            Moneda::desdeCentavos(999999999),
                            Moneda::desdeCentavos(9999999999)};

const Cantidad kMilesima = Cantidad::desdeEscalado(Cantidad::kEscala / 1000);

class RollosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(dir.path(), QStringLiteral("CAJA")));
    }
    void TearDown() override { plat::setBackend(nullptr); }

    // The bytes as the spool folder holds them after one print.
    QByteArray porSpool(const QByteArray &datos)
    {
        QDir carpeta(dir.path());
        for (const QString &n : carpeta.entryList(QDir::Files))
            carpeta.remove(n);
        EXPECT_TRUE(plat::enviaImpresora(QStringLiteral("CAJA"), datos, datos.size(), QStringLiteral("Rollo")));
        const QStringList archivos = carpeta.entryList(QDir::Files);
        EXPECT_EQ(archivos.size(), 1);
        QFile f(carpeta.filePath(archivos.value(0)));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    QTemporaryDir dir;
};

// The lines of a print as the printer gets them, after its code-page
// selection.
QStringList lineasDe(const QByteArray &impreso)
{
    QStringList l = QString::fromLatin1(impreso.mid(plat::seleccionaPaginaCodigos().size())).split(u'\n');
    if (!l.isEmpty() && l.constLast().isEmpty())
        l.removeLast(); // after the last line feed
    return l;
}

// The widths a print is laid out on.
std::vector<int> anchos(const Rollo &r)
{
    if (r.soloAngosto)
        return {plat::kColumnas57mm};
    return {plat::kColumnas80mm, plat::kColumnas57mm};
}

} // namespace

TEST_F(RollosTest, NoRollPrintSendsAPrinterCommandThatCameFromData)
{
    const QByteArray paginaCodigos = plat::seleccionaPaginaCodigos();
    for (const Rollo &r : rollos()) {
        for (int columnas : anchos(r)) {
            SCOPED_TRACE(std::string(r.nombre) + " a " + std::to_string(columnas) + " columnas");
            const QByteArray leido = porSpool(r.imprime({kSucio, Moneda::pesos(250), Cantidad::entera(2)}, columnas));
            // The print's own code-page selection, then text and line feeds
            // only: no ESC, no GS, no other control byte.
            ASSERT_TRUE(leido.startsWith(paginaCodigos));
            const QByteArray texto = leido.mid(paginaCodigos.size());
            for (qsizetype i = 0; i < texto.size(); ++i) {
                const auto b = static_cast<unsigned char>(texto.at(i));
                EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F))
                    << "byte " << int(b) << " at " << i << " in\n" << texto.toStdString();
            }
            EXPECT_TRUE(texto.contains("CENTROp0V1")) << texto.toStdString();
        }
    }
}

TEST_F(RollosTest, EveryRollPrintShowsAmountsAndQuantitiesWholeAndApart)
{
    // A figure on the paper: digits with separators, a point, a sign or "$".
    static const QRegularExpression cifra(QStringLiteral("^[-$]?[0-9,.]*[0-9][0-9,.]*$"));
    static const QRegularExpression importe(QStringLiteral("^-?(\\d{1,3}(,\\d{3})*|\\d+)\\.\\d\\d$"));
    static const QRegularExpression cantidad(QStringLiteral("^\\d+\\.\\d{1,3}$"));
    for (const Rollo &r : rollos()) {
        for (int columnas : anchos(r)) {
            for (const Moneda m : kImportes) {
                SCOPED_TRACE(std::string(r.nombre) + " a " + std::to_string(columnas) + " columnas, " +
                             m.texto().toStdString());
                // A long name, to be cut where the figures need the room.
                const Datos d{QStringLiteral("ADMINISTRADOR GENERAL DE LA SUCURSAL"), m, kMilesima};
                const QByteArray leido = porSpool(r.imprime(d, columnas));
                const QStringList lineas =
                    QString::fromLatin1(leido.mid(plat::seleccionaPaginaCodigos().size())).split(u'\n');
                // The amounts the print may hold: the amount, its negative, zero.
                const std::set<qint64> validos{m.centavos(), -m.centavos(), 0};
                bool vioImporte = false, vioCantidad = false;
                for (const QString &l : lineas) {
                    for (QString t : l.split(u' ', Qt::SkipEmptyParts)) {
                        if (!cifra.match(t).hasMatch() || !t.contains(u'.') || t == QStringLiteral("."))
                            continue;
                        if (t.startsWith(u'$'))
                            t.remove(0, 1);
                        if (importe.match(t).hasMatch()) {
                            const auto v = Moneda::desdeTexto(t);
                            ASSERT_TRUE(v.has_value());
                            EXPECT_TRUE(validos.count(v->centavos())) << "amount " << t.toStdString() << " in\n"
                                                                      << l.toStdString();
                            vioImporte = vioImporte || v->centavos() == m.centavos() || v->centavos() == -m.centavos();
                        } else if (cantidad.match(t).hasMatch()) {
                            EXPECT_EQ(t, QStringLiteral("0.001")) << l.toStdString();
                            vioCantidad = true;
                        } else {
                            ADD_FAILURE() << "figure cut or run together: " << t.toStdString() << " in\n"
                                          << l.toStdString();
                        }
                    }
                }
                const std::string nombre = r.nombre;
                const bool conCantidad = nombre == "comanda" || nombre == "cuenta" || nombre == "venta de mostrador" ||
                                         nombre == "pago de una cuenta por cobrar" ||
                                         nombre.rfind("productos", 0) == 0 || nombre.rfind("opciones", 0) == 0;
                const bool conImporte = nombre != "productos vendidos sin importes" && nombre.rfind("opciones", 0) != 0;
                if (conImporte) {
                    EXPECT_TRUE(vioImporte) << QString::fromLatin1(leido).toStdString();
                }
                if (conCantidad) {
                    EXPECT_TRUE(vioCantidad) << QString::fromLatin1(leido).toStdString();
                }
            }
        }
    }
}

TEST_F(RollosTest, EveryLineOfEveryRollFitsItsPaperWithEachLabelBesideItsFigure)
{
    for (const Rollo &r : rollos()) {
        for (int columnas : anchos(r)) {
            for (const Moneda m : kImportes) {
                SCOPED_TRACE(std::string(r.nombre) + " a " + std::to_string(columnas) + " columnas, " +
                             m.texto().toStdString());
                const Datos d{QStringLiteral("ADMINISTRADOR GENERAL DE LA SUCURSAL"), m, kMilesima};
                const QByteArray leido = porSpool(r.imprime(d, columnas));
                const QStringList lineas = lineasDe(leido);
                for (const QString &l : lineas) {
                    EXPECT_LE(l.size(), columnas) << "line too long:\n" << l.toStdString();
                    // What a rule one column too wide leaves on the next line.
                    EXPECT_NE(l, QStringLiteral("-")) << QString::fromLatin1(leido).toStdString();
                }
                if (!r.renglones)
                    continue;
                for (const QString &patron : r.renglones(d)) {
                    const QRegularExpression re(patron);
                    EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(),
                                            [&](const QString &l) { return re.match(l).hasMatch(); }))
                        << "no line " << patron.toStdString() << " in\n" << QString::fromLatin1(leido).toStdString();
                }
            }
        }
    }
}

} // namespace vendaro
