/*
 * Holds the logic behind the sales-history report window, apart from its widgets. The window fills
 * the public fields of `Informes`, and the `elige`/`cambia` methods apply the rules that tie one
 * field to another. `verInforme` checks the selection in a fixed order and, through
 * `ServicioInformes`, reads the rows and the payment summary into `informe`. The table `kInformes`
 * gives each `Variante` its process code, title, layout file or footer, and orientation. The free
 * helpers format dates, times and amounts, and count or total rows per check.
 */
#include "backoffice/reports/Informes.h"

#include "backoffice/app/Codigos.h"
#include "backoffice/catalogs/Catalogo.h"
#include "common/Dialogos.h"
#include "platform/Clock.h"

#include <algorithm>

namespace vendaroad {

namespace {

// Indexed by `tipo` (0 income, 1 checks, 2 products), which `alMostrar` clamps into 0..2 before
// using it here.
const char *const kTitulos[3] = {"Informes de ingresos diarios", "Informes de cuentas", "Informes de productos"};
const char *const kGrupo = "Grupo de productos  ";
const char *const kGrupoNoDisponible = "Grupo de productos (No Disponible)  ";
const char *const kSinSucursal = "Debe seleccionar la sucursal de consulta!";
const char *const kSinFechas = "Debe seleccionar las fechas de consulta!";
const char *const kSinGrupo = "Debe seleccionar el grupo de productos para la consulta!";
const char *const kSinInforme = "No ha seleccionado un informe para mostrar!";
const char *const kPrograma = "\"Vendaro\"";

// Product options (page 2) whose group box does not apply.
bool sinGrupo(int opcionProd) { return opcionProd == 3 || opcionProd == 4; }

// What each report is: code, title, the file name in `ident` (or the fixed
// footer when it prints none), landscape.
struct DefInforme {
    Variante variante;
    int codigo;
    const char *titulo;
    const char *archivo;
    const char *pie;
    bool horizontal;
};

// A `Variante` with no entry here falls back to the first row in `def`. Several variants share one
// process code, so `codigo` cannot tell them apart. An entry with an empty `archivo` prints `pie`
// instead of the `ident` footer.
const DefInforme kInformes[] = {
    {Variante::Cajeros, proceso::kInfCajeros, "REPORTE DE CAJEROS", "cajeros.prt", "", true},
    {Variante::Ingresos, proceso::kInfIngresosDia, "RESUMEN DE INGRESOS POR DIA", "resumIngresos.prt", "", false},
    {Variante::CtasDia, proceso::kInfCtasFormasPago, "HISTORICO DE CUENTAS Y FORMAS DE PAGO", "histCtasFP.prt", "", false},
    {Variante::CtasDet, proceso::kInfCtasDetalle, "DETALLE DE CUENTAS", "", "ctasDet.rtm", false},
    {Variante::VtasMese, proceso::kInfVtasMeseros, "PRODUCTIVIDAD DE MESEROS", "vtasMese.prt", "", false},
    {Variante::CtasCancel, proceso::kInfCtasCancel, "CANCELACION DE CUENTAS", "", "ctasCancel.prt", false},
    {Variante::MovCaja, proceso::kInfMovCaja, "Movimientos de caja", "movCaja.prt", "", false},
    {Variante::CtasCte, proceso::kInfCtasFormasPago, "CONSECUTIVO, CLIENTE Y CONSUMO", "ctasCte.prt", "", true},
    {Variante::CtasCteFP, proceso::kInfCtasFormasPago, "CONSECUTIVO, CLIENTE Y FORMA DE PAGO", "ctasCteFP.prt", "", false},
    {Variante::ProdVend, proceso::kInfProdVendidos, "PRODUCTOS VENDIDOS (POPULARIDAD)", "prodVend.prt", "", false},
    {Variante::ProdMese, proceso::kInfProdMeseros, "PRODUCTOS POR MESERO", "prodMese.prt", "", false},
    {Variante::ProdArea, proceso::kInfProdArea, "PRODUCTOS VENDIDOS (POPULARIDAD)", "prodArea.prt", "", false},
    {Variante::ProdCort, proceso::kInfProdCortesia, "PRODUCTOS DE CORTESIA", "", "prodCort.prt", false},
    {Variante::ProdCancel, proceso::kInfProdCancel, "CANCELACION DE PRODUCTOS", "", "prodCort.prt", false},
    {Variante::ProdMeseG, proceso::kInfProdMeseros, "PRODUCTOS POR MESERO", "prodMeseG.prt", "", false},
};

const DefInforme &def(Variante v)
{
    for (const DefInforme &d : kInformes)
        if (d.variante == v)
            return d;
    // A variant missing from the table gets the cashier report's definition rather than a failure.
    return kInformes[0];
}

bool filtraGrupo(Variante v)
{
    return v == Variante::ProdVend || v == Variante::ProdMese || v == Variante::ProdArea || v == Variante::ProdMeseG;
}

} // namespace

QString fechaCorta(const QDate &fecha)
{
    static const char *const meses[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                        "jul", "ago", "sep", "oct", "nov", "dic"};
    if (!fecha.isValid())
        return {};
    // Two digits are read as a year of this century: any other year is
    // written whole (1900 and 2100 would both read "00").
    const bool siglo = fecha.year() / 100 == plat::Clock::today().year() / 100;
    // `month()` is 1..12 on a valid date, so `meses[month() - 1]` stays in range; invalid dates
    // have already returned empty. Example: 5 Dec 2026 gives "05/dic/26".
    return QStringLiteral("%1/%2/%3")
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(meses[fecha.month() - 1]))
        .arg(siglo ? fecha.year() % 100 : fecha.year(), siglo ? 2 : 4, 10, QLatin1Char('0'));
}

QString horaCorta(const QTime &hora)
{
    if (!hora.isValid())
        return {};
    // Midnight and noon both give 12: 0:15 gives "12:15 am", 12:00 gives "12:00 pm", 17:15 gives
    // "05:15 pm".
    const int h12 = hora.hour() % 12 == 0 ? 12 : hora.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(hora.minute(), 2, 10, QLatin1Char('0'))
        .arg(hora.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QString formatoImporte(const plat::Moneda &m)
{
    return m.texto(plat::Moneda::Formato::Miles);
}

bool otraCuenta(const Filas &filas, std::size_t i)
{
    // The first row always starts a check.
    if (i == 0)
        return true;
    // A missing column gives -1. Without a branch column only the folio is compared. The folio
    // column is "folio", or "s_folio" when the query names it so.
    const int suc = filas.indice(QStringLiteral("id_sucursal"));
    int fol = filas.indice(QStringLiteral("folio"));
    if (fol < 0)
        fol = filas.indice(QStringLiteral("s_folio"));
    const auto &a = filas.filas[i - 1];
    const auto &b = filas.filas[i];
    // Only neighbouring rows are compared, so the rows of one check must be adjacent. A check
    // whose rows are split by another check's rows is counted again.
    return (suc >= 0 && a.value(suc) != b.value(suc)) || a.value(fol) != b.value(fol);
}

Totales totalesPorCuenta(const Filas &filas, const QStringList &columnas)
{
    Totales t;
    // Every requested column is present in the result, at zero when there are no rows.
    for (const QString &c : columnas)
        t[c] = plat::Moneda();
    // Only the first row of each check is added. Example: rows (branch 1, folio 100, 50), (1, 100,
    // 50), (1, 101, 30) give 50 + 30 = 80, not 130.
    for (std::size_t i = 0; i < filas.size(); ++i)
        if (otraCuenta(filas, i))
            for (const QString &c : columnas)
                t[c] += filas.moneda(i, c);
    return t;
}

int cuentasDistintas(const Filas &filas)
{
    int n = 0;
    for (std::size_t i = 0; i < filas.size(); ++i)
        n += otraCuenta(filas, i) ? 1 : 0;
    return n;
}

void Informes::alMostrar()
{
    // Any `tipoInforme` outside 0..2 opens the nearest family, so `kTitulos[tipo]` and the page
    // index stay in range.
    tipo = std::clamp(int(dm_.tipoInforme), 0, 2);
    titulo = QString::fromUtf8(kTitulos[tipo]);
    sucursales = servicio_.sucursales();
    // With no branches nothing is picked, and `verInforme` warns about the branch unless "Todas"
    // applies.
    idSucursal = sucursales.empty() ? std::nullopt : std::optional<int>(sucursales.front().first);
    todas = false;
    desde = plat::Clock::today();
    hasta = desde;
    opcionIngre = opcionCtas = opcionProd = 0;
    // The income family is for one branch and starts on the cashier report, which covers one day.
    // So "Todas" and "Hasta" start disabled there. `eligeIngre` enables "Hasta" for the summary.
    todasHabilitada = tipo != 0;
    hastaHabilitada = tipo != 0;
    // Groups are read only for the product family. The other families keep whatever list `grupos`
    // held before.
    if (tipo == 2)
        grupos = servicio_.grupos();
    grupoHabilitado = true;
    tituloGrupo = QString::fromUtf8(kGrupo);
}

void Informes::eligeIngre(int opcion)
{
    opcionIngre = opcion;
    // Only the summary per day covers a range; the cashier report one day.
    hastaHabilitada = opcion == 1;
    // Switching report shrinks the range back to one day, so a cashier report never inherits a
    // multi-day range.
    hasta = desde;
}

void Informes::eligeCtas(int opcion)
{
    opcionCtas = opcion;
}

void Informes::eligeProd(int opcion)
{
    opcionProd = opcion;
    // Options 3 and 4 (courtesy and cancelled products) take no group. The group box is disabled
    // and its title says the group is not available.
    grupoHabilitado = !sinGrupo(opcion);
    tituloGrupo = QString::fromUtf8(grupoHabilitado ? kGrupo : kGrupoNoDisponible);
}

void Informes::cambiaDesde(const QDate &fecha)
{
    desde = fecha;
    // Every new "Desde" resets "Hasta" to the same day. A range is set by choosing "Desde" first
    // and then "Hasta".
    hasta = fecha;
}

void Informes::eligeSucursal(std::optional<int> id)
{
    idSucursal = id;
    // Clearing the branch leaves "Todas" as it was.
    if (id)
        todas = false;
}

void Informes::eligeGrupo(std::optional<int> id)
{
    idGrupo = id;
    if (id)
        gposTodos = false;
}

Variante Informes::variante() const
{
    static const Variante ingre[] = {Variante::Cajeros, Variante::Ingresos};
    static const Variante ctas[] = {Variante::CtasDia, Variante::CtasDet, Variante::VtasMese, Variante::CtasCancel,
                                    Variante::MovCaja, Variante::CtasCte, Variante::CtasCteFP};
    static const Variante prod[] = {Variante::ProdVend, Variante::ProdMese, Variante::ProdArea,
                                    Variante::ProdCort, Variante::ProdCancel, Variante::ProdMeseG};
    // Each array follows the order of its page's radio buttons. The option must lie within its
    // array, which `codigo` checks; `verInforme` calls `codigo` before this method.
    switch (tipo) {
    case 0: return ingre[opcionIngre];
    case 1: return ctas[opcionCtas];
    default: return prod[opcionProd];
    }
}

int Informes::codigo() const
{
    // An option of -1 (no radio checked) or past the page's count gives 0. `verInforme` shows 0 as
    // "no report selected".
    const int opcion = tipo == 0 ? opcionIngre : tipo == 1 ? opcionCtas : opcionProd;
    const int cuantas = tipo == 0 ? 2 : tipo == 1 ? 7 : 6;
    if (opcion < 0 || opcion >= cuantas)
        return 0;
    return def(variante()).codigo;
}

Rango Informes::rango() const
{
    Rango r;
    // "Todas" counts only where it is enabled, so a stale tick from another family is ignored. The
    // pairs compare by id first, so ids 3, 1, 7 give the range 1..7.
    if (todas && todasHabilitada && !sucursales.empty()) {
        const auto [menor, mayor] = std::minmax_element(sucursales.begin(), sucursales.end());
        r.sucIni = menor->first;
        r.sucFin = mayor->first;
    } else {
        // A single branch is both ends of the range. Id 0 stands for no branch; `verInforme` stops
        // before that case reaches a query.
        r.sucIni = r.sucFin = idSucursal.value_or(0);
    }
    r.desde = desde;
    r.hasta = hasta;
    return r;
}

QString Informes::resumenFp(const Rango &r, bool conTotal)
{
    // Reads the payment sums of the range, for reports that have no pass of their own over the
    // payments.
    return resumenFp(r, servicio_.sumasFormasPago(r), conTotal);
}

QString Informes::resumenFp(const Rango &r, const std::vector<SumaFormaPago> &formas, bool conTotal)
{
    // Cash (method 1) is shown without the tips paid out of it: the tips of
    // the same branches and dates as the payments.
    const plat::Moneda propinas = servicio_.propinas(r);
    const auto linea = [](const QString &texto, const plat::Moneda &m) {
        // "%50s%25s": the line break counts within the second 25.
        return texto.rightJustified(50) + (formatoImporte(m) + QLatin1Char('\n')).rightJustified(25);
    };
    QString s;
    plat::Moneda total;
    for (const SumaFormaPago &fp : formas) {
        // Example: cash of 1,000.00 with tips of 150.00 in the range prints 850.00. The lowered
        // amount also goes into the total.
        const plat::Moneda importe = fp.idFp == 1 ? fp.importe - propinas : fp.importe;
        total += importe;
        s += linea(fp.descripcion + QStringLiteral(" $"), importe);
    }
    if (conTotal) {
        // The separator is 50 spaces followed by 25 dashes, above the total's amount column.
        s += QString(25, QLatin1Char('-')).rightJustified(75) + QLatin1Char('\n');
        s += linea(QStringLiteral("Total formas de pago $"), total);
    }
    return s;
}

Informes::Resultado Informes::verInforme(const Avance &avance)
{
    const int cod = codigo();
    // The checks run in this order: report, permission, branch, dates, group. Each failure shows
    // one message, returns at once, and leaves `informe` as it was.
    if (cod == 0) {
        comun::muestraAdvertencia(QString::fromUtf8(kSinInforme), QStringLiteral("Advertencia"));
        return Resultado::Falta;
    }
    if (!dm_.permite(cod)) {
        comun::muestraError(textoAccesoDenegado(cod), QStringLiteral("Error"));
        return Resultado::Negado;
    }
    if (!(todas && todasHabilitada) && !idSucursal) {
        comun::muestraAdvertencia(QString::fromUtf8(kSinSucursal), QStringLiteral("Advertencia"));
        return Resultado::Falta;
    }
    if (!desde.isValid() || !hasta.isValid()) {
        comun::muestraAdvertencia(QString::fromUtf8(kSinFechas), QStringLiteral("Advertencia"));
        return Resultado::Falta;
    }
    const Variante v = variante();
    Consulta c;
    c.variante = v;
    c.rango = rango();
    c.desglosaImptos = desglosar;
    if (filtraGrupo(v) && !gposTodos) {
        const auto g = std::find_if(grupos.begin(), grupos.end(),
                                    [this](const GrupoProducto &x) { return idGrupo && x.id == *idGrupo; });
        if (g == grupos.end()) {
            comun::muestraAdvertencia(QString::fromUtf8(kSinGrupo), QStringLiteral("Advertencia"));
            return Resultado::Falta;
        }
        // A group with a parent (`padre` not 0) is queried as a subgroup.
        c.filtro = g->padre != 0 ? FiltroGrupo::Subgrupo : FiltroGrupo::Grupo;
        c.idGrupo = g->id;
    }

    const DefInforme &d = def(v);
    Informe inf;
    inf.variante = v;
    inf.titulo = QString::fromUtf8(d.titulo);
    inf.horizontal = d.horizontal;
    inf.conPropinas = mostrarPropinas;
    inf.archivo = QString::fromLatin1(d.archivo);
    // Without tips the income summary uses a layout file without the tips and total columns, and
    // the footer names that file.
    if (v == Variante::Ingresos && !mostrarPropinas)
        inf.archivo = QStringLiteral("resumIngresos1.prt");
    inf.pie = QString::fromLatin1(d.pie);
    inf.empresa = servicio_.empresa();
    // The cashier report covers one day and shows only "Desde". The others show "Desde al Hasta".
    inf.fecha = v == Variante::Cajeros ? fechaCorta(desde) : fechaCorta(desde) + QStringLiteral(" al ") + fechaCorta(hasta);
    if (!inf.archivo.isEmpty())
        inf.ident = QString::fromLatin1(kPrograma) + QStringLiteral(" - ") + inf.archivo + QLatin1Char(' ') +
                    fechaCorta(plat::Clock::today()) + QLatin1Char(' ') + horaCorta(plat::Clock::time());
    std::optional<Filas> f;
    if (v == Variante::Ingresos) {
        // The rows and the payment summary come from one pass over the
        // range's payments.
        std::optional<Ingresos> ing = servicio_.ingresos(c.rango, avance);
        if (!ing)
            return Resultado::Cancelado;
        inf.resumFp = resumenFp(c.rango, ing->formas, true);
        f = std::move(ing->filas);
    } else {
        // Of the reports read here, the cashier report prints the summary with its total line and
        // the daily checks without it. The other reports leave `resumFp` empty.
        if (v == Variante::Cajeros || v == Variante::CtasDia)
            inf.resumFp = resumenFp(c.rango, v != Variante::CtasDia);
        f = servicio_.filas(c, avance);
    }
    if (!f)
        return Resultado::Cancelado;
    inf.filas = std::move(*f);
    // Only the check detail needs the options of each line, read in a second pass that can also be
    // stopped.
    if (v == Variante::CtasDet) {
        auto op = servicio_.opciones(c.rango, avance);
        if (!op)
            return Resultado::Cancelado;
        inf.opciones = std::move(*op);
    }
    // `informe` is replaced only once every read has finished. A report stopped partway leaves the
    // previous value.
    informe = std::move(inf);
    return Resultado::Listo;
}

void Informes::cierra()
{
    servicio_.cierra();
}

} // namespace vendaroad
