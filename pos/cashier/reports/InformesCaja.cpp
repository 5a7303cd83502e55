// The cashier reports' logic: permission, rows, layout, output and log.
#include "pos/cashier/reports/InformesCaja.h"

#include "platform/Clock.h"
#include "platform/print/Escapes.h"
#include "platform/print/Impresora.h"
#include "platform/report/Informe.h"
#include "pos/cashier/reports/DisenosCaja.h"
#include "pos/checks/capture/EnvioPedido.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QThread>

#include <algorithm>

namespace vendaro {

namespace {

// Indexed by the month minus one, so January gives "ene"; fechaLarga reaches it only for a valid
// date, whose month is 1 to 12.
const char *const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};

// All the turns of a day, for the reports that are not of the current turn.
constexpr int kPrimerTurno = 1;
// A day has turns 1 through 3; turnos() hands this whole span to the reads when the screen does
// not restrict them to the current turn.
constexpr int kUltimoTurno = 3;
// "Todas" the options.
constexpr int kOpcionMinima = 1;
// Used with kOpcionMinima when the screen picks all options, so the option range bound into the
// read runs from 1 to 999999 instead of a single option.
constexpr int kOpcionMaxima = 999999;

} // namespace

// Pads the day to two digits and the year to four, and puts the Spanish month abbreviation between
// them: 5 January 2026 gives "05/ene/2026". An invalid date returns an empty string before kMeses
// is indexed.
QString fechaLarga(const QDate &fecha)
{
    if (!fecha.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(kMeses[fecha.month() - 1]))
        .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}

// Joins the quoted program name, the layout's file name, the long date and the short time with
// single spaces, for the page reports' footer.
QString identInforme(const QString &archivo, const QDateTime &momento)
{
    return QStringLiteral("\"Vendaro\" - ") + archivo + u' ' + fechaLarga(momento.date()) + u' ' +
           horaCorta(momento.time());
}

// The service is built on the same Tdm, so its reads run on that data module's query transaction.
InformesCaja::InformesCaja(Tdm &dm, PreguntasFrente &preguntas)
    : dm_(dm), preguntas_(preguntas), servicio_(dm)
{
}

// Compares the link name exactly and case-sensitively; "lbImprimir" is the tips report, which
// prints either the tip list or the tip pool. Any other name does nothing and returns Desconocido.
InformesCaja::Resultado InformesCaja::ejecuta(const QString &enlace, const FiltrosInformes &filtros)
{
    if (enlace == QLatin1String("lbCtas"))
        return cuentasDia();
    if (enlace == QLatin1String("lbMovCaja"))
        return movimientosCaja();
    if (enlace == QLatin1String("lbImprimir"))
        return propinas(filtros);
    if (enlace == QLatin1String("lbVentaProd"))
        return productosVendidos(filtros);
    if (enlace == QLatin1String("lblOpciones"))
        return opcionesResumen(filtros);
    if (enlace == QLatin1String("lbOpcionesCta"))
        return opcionesCuentas(filtros);
    return Resultado::Desconocido;
}

// Built from the data module's branch number and name, for example "Sucursal: 3-Centro".
QString InformesCaja::lineaSucursal() const
{
    return QStringLiteral("Sucursal: ") + QString::number(dm_.idSucursal) + u'-' + dm_.nombreSucursal;
}

// The date is the operation date, but the time is the clock's current time, so the line shows when
// the report was printed on that operating day.
QString InformesCaja::lineaFecha(const QString &rotulo) const
{
    return rotulo + fechaCorta(dm_.fechaOperacion.date()) + u' ' + horaCorta(plat::Clock::time());
}

QString InformesCaja::lineaTurno(const FiltrosInformes &f) const
{
    return QStringLiteral("Turno: ") + (f.soloTurnoActual ? dm_.nombreTurno : QStringLiteral("Todos"));
}

// Returns the first and last turn to read: both are the current turn when restricted, otherwise 1
// and 3.
std::pair<int, int> InformesCaja::turnos(const FiltrosInformes &f) const
{
    if (f.soloTurnoActual)
        return {dm_.turno, dm_.turno};
    return {kPrimerTurno, kUltimoTurno};
}

// Reads the branch parameter on every call; only the exact text "1" selects the 57 mm column
// count, any other value, empty or missing, selects 80 mm.
int InformesCaja::columnas()
{
    return dm_.valorParametro(dm_.idSucursal, QStringLiteral("TICKET_33")) == QLatin1String("1")
        ? plat::kColumnas57mm
        : plat::kColumnas80mm;
}

// Sends the whole byte array to the platform's default printer under the given document name,
// which names the job.
void InformesCaja::imprime(const QByteArray &datos, const QString &documento)
{
    plat::enviaImpresora(plat::backend()->impresoraPredeterminada(), datos, datos.size(), documento);
}

void InformesCaja::cortaPapel()
{
    // A zero or negative pause skips the wait; the cut is then sent as its own direct print job
    // built from the data module's cut escape.
    if (pausaCorteMs > 0)
        QThread::msleep(pausaCorteMs);
    plat::imprimeDirecto(control(dm_.escCorte, plat::notacionCorte), QStringLiteral("Corte de papel"), QString());
}

InformesCaja::Resultado InformesCaja::cuentasDia()
{
    // Permission is asked before any read, so a refusal reads nothing and writes no log line.
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kInformeCuentasDia)))
        return Resultado::SinAcceso;
    const auto filas = servicio_.cuentasDia(dm_.idSucursal, dm_.fechaOperacion.date(), dm_.turno);
    const QString fecha = fechaLarga(dm_.fechaOperacion.date()) + u'\n' + dm_.nombreTurno;
    // With no viewer set the report is built nowhere, yet the log line is still written and Hecho
    // returned.
    if (muestra)
        muestra(rpCtasDia(filas, fecha, identInforme(QStringLiteral("ctasDia.prt"), plat::Clock::now())));
    dm_.escribeBitacora(QStringLiteral("1405-impresión de las cuentas del día - ok"));
    return Resultado::Hecho;
}

InformesCaja::Resultado InformesCaja::movimientosCaja()
{
    // Asks for the same process code as the checks-of-the-day report.
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kInformeCuentasDia)))
        return Resultado::SinAcceso;
    const auto filas = servicio_.movimientosCaja(dm_.idSucursal, dm_.fechaOperacion.date(), dm_.turno);
    const QString fecha = fechaLarga(dm_.fechaOperacion.date()) + u'\n' + dm_.nombreTurno;
    // Built here with the clock's today and time, instead of through identInforme.
    const QString ident = QStringLiteral("\"Vendaro\" -movCaja.prt ") + fechaLarga(plat::Clock::today()) + u' ' +
                          horaCorta(plat::Clock::time());
    if (muestra)
        muestra(rpMovCaja(filas, fecha, ident));
    dm_.escribeBitacora(QStringLiteral("1405-impresión de movimientos de caja - ok"));
    return Resultado::Hecho;
}

InformesCaja::Resultado InformesCaja::propinas(const FiltrosInformes &f)
{
    // Checked before the permission question, so a missing waiter returns without asking for any
    // code or printing.
    if (!f.todosMeseros && f.idMesero == 0)
        return Resultado::SinMesero;
    // The pool and the tip list each have their own process code, so a user may be allowed one and
    // refused the other.
    const int proceso = f.poolPropinas ? proceso::kInformePoolPropinas : proceso::kInformeCuentasPropinas;
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso)))
        return Resultado::SinAcceso;
    const QString encabezado =
        lineaSucursal() + u'\n' + lineaFecha(QStringLiteral("Fecha operación: ")) + u'\n' + QStringLiteral("Turno: ") +
        dm_.nombreTurno + u'\n' + QStringLiteral("Tipo: ") +
        (f.poolPropinas ? QStringLiteral("Pool de propinas") : QStringLiteral("Informe de cuentas y propinas")) + u'\n';
    // A single waiter is read as a range from that waiter to the same waiter.
    int ini = f.idMesero, fin = f.idMesero;
    if (f.todosMeseros) {
        const auto rango = servicio_.rangoMeseros(dm_.idSucursal);
        ini = rango ? rango->first : 0;
        // With no waiter found the range becomes 0 to -1, lowest above highest.
        fin = rango ? rango->second : -1;
    }
    const int cols = columnas();
    if (f.poolPropinas) {
        imprime(rpPoolPropinas(servicio_.pool(dm_.idSucursal, dm_.turno, ini, fin), encabezado, cols).bytes(),
                QStringLiteral("Pool de propinas"));
        dm_.escribeBitacora(QStringLiteral("impresión del pool de propinas - ok"));
    } else {
        imprime(rpInfPropinas(servicio_.propinas(dm_.idSucursal, dm_.turno, ini, fin), encabezado, cols).bytes(),
                QStringLiteral("Informe de propinas"));
        dm_.escribeBitacora(QStringLiteral("impresión del informe de propinas - ok"));
    }
    // The cut follows only a ticket that was actually sent; the early returns above skip it.
    cortaPapel();
    return Resultado::Hecho;
}

InformesCaja::Resultado InformesCaja::productosVendidos(const FiltrosInformes &f)
{
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kInformeProductosVendidos)))
        return Resultado::SinAcceso;
    const QString encabezado = lineaSucursal() + u'\n' + lineaFecha(QStringLiteral("Fecha: ")) + u'\n' +
                               QStringLiteral("Tipo: Productos vendidos") + u'\n' + lineaTurno(f) + u'\n';
    const auto [ini, fin] = turnos(f);
    auto filas = servicio_.productosVendidos(dm_.idSucursal, dm_.fechaOperacion.date(), ini, fin);
    // The group filter is applied in memory after the read; a group id of 0 or "all groups" keeps
    // every row.
    if (!f.todosGrupos && f.idGrupo != 0)
        std::erase_if(filas, [&](const FilaProductoVendido &p) { return p.idGpo != f.idGrupo; });
    // Asked after the rows are read; the answer decides whether amounts are printed, and any
    // answer other than yes or no prints nothing.
    const QChar r =
        preguntas_.muestraMensaje(mensaje::kPregunta, QStringLiteral("Desea incluir los importes de venta en el informe?"),
                                  false);
    Resultado resultado = Resultado::Hecho;
    if (r == respuesta::kSi) {
        imprime(rpProdVend(filas, encabezado, columnas(), true).bytes(), QStringLiteral("Productos vendidos"));
        dm_.escribeBitacora(QStringLiteral("impresión de productos vendidos con importe - ok"));
    } else if (r == respuesta::kNo) {
        imprime(rpProdVend(filas, encabezado, columnas(), false).bytes(), QStringLiteral("Productos vendidos"));
        dm_.escribeBitacora(QStringLiteral("impresión de productos vendidos sin importe - ok"));
    } else {
        resultado = Resultado::SinRespuesta;
    }
    // Runs for every answer, including when nothing was printed.
    cortaPapel();
    return resultado;
}

InformesCaja::Resultado InformesCaja::opcionesResumen(const FiltrosInformes &f)
{
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kInformeOpciones)))
        return Resultado::SinAcceso;
    const QString encabezado = lineaSucursal() + u'\n' + lineaFecha(QStringLiteral("Fecha operación: ")) + u'\n' +
                               QStringLiteral("Tipo: Opciones de Productos vendidos") + u'\n' + lineaTurno(f) + u'\n';
    const auto [ini, fin] = turnos(f);
    // The options layout takes no column count, so this report ignores the TICKET_33 parameter.
    imprime(rpOpsCorte(servicio_.opcionesCorte(dm_.idSucursal, dm_.fechaOperacion.date(), ini, fin), encabezado)
                .bytes(),
            QStringLiteral("Opciones vendidas"));
    dm_.escribeBitacora(QStringLiteral("impresión opciones de productos vendidos - ok"));
    cortaPapel();
    return Resultado::Hecho;
}

InformesCaja::Resultado InformesCaja::opcionesCuentas(const FiltrosInformes &f)
{
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kInformeProductosVendidos)))
        return Resultado::SinAcceso;
    const QString encabezado = lineaSucursal() + u'\n' + lineaFecha(QStringLiteral("Fecha operación: ")) + u'\n' +
                               QStringLiteral("Tipo: Opciones de productos") + u'\n' + lineaTurno(f) + u'\n';
    const auto [ini, fin] = turnos(f);
    // A single chosen option is bound as both ends of the range.
    const int opIni = f.todasOpciones ? kOpcionMinima : f.idOpcion;
    const int opFin = f.todasOpciones ? kOpcionMaxima : f.idOpcion;
    imprime(rpOpcionesCtas33(servicio_.opcionesCuentas(dm_.idSucursal, ini, fin, opIni, opFin), encabezado).bytes(),
            QStringLiteral("Opciones de productos"));
    dm_.escribeBitacora(QStringLiteral("impresión de productos vendidos sin importe - ok"));
    cortaPapel();
    return Resultado::Hecho;
}

} // namespace vendaro
