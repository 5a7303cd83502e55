#include "backoffice/reports/Disenos.h"

#include "common/Dialogos.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QToolBar>

#include <map>

namespace vendaroad {

namespace {

using plat::ColumnaInforme;
using plat::FilaInforme;
using plat::GrupoInforme;
using F = plat::FormatoColumna;

ColumnaInforme col(const char *titulo, double ancho, F formato = F::Texto, bool ajusta = false)
{
    ColumnaInforme c;
    c.titulo = QString::fromUtf8(titulo);
    c.ancho = ancho;
    c.formato = formato;
    c.ajusta = ajusta;
    if (formato == F::Fecha)
        c.formatoFecha = QStringLiteral("dd/MM/yy");
    return c;
}

ColumnaInforme cant(const char *titulo, double ancho)
{
    ColumnaInforme c = col(titulo, ancho, F::Cantidad);
    c.decimales = 2;
    return c;
}

// Id and name in one text.
QString idNombre(const QVariant &id, const QVariant &nombre, const QString &sep = QStringLiteral(" "))
{
    return id.toString() + sep + nombre.toString();
}

QVariant neg(const plat::Moneda &m)
{
    return (-m).aVariant();
}

// The heading, period and footer every report shares.
plat::Informe base(const Informe &inf)
{
    plat::Informe r;
    r.titulo = inf.titulo;
    if (inf.variante != Variante::MovCaja)
        r.subtitulos = {inf.empresa};
    r.fechas = inf.fecha;
    r.identificacion = inf.ident.isEmpty() ? inf.pie : inf.ident;
    r.formatoPagina = QStringLiteral("%1 de %2");
    r.orientacion = inf.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait;
    r.puntosTitulo = 13;
    return r;
}

QStringList resumen(const Informe &inf)
{
    QStringList n{QStringLiteral("RESUMEN FORMAS DE PAGO")};
    // The summary's fixed columns are for a fixed-width font; the page's
    // notes are set in the report's own font, so each line is written once
    // without its padding.
    for (const QString &l : inf.resumFp.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        n << l.simplified();
    return n;
}

std::function<QString(int)> texto(const QString &t)
{
    return [t](int) { return t; };
}

// "REPORTE DE CAJEROS": per cashier its checks, each followed by its
// payments; the check's amounts once per check.
plat::Informe cajeros(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Turno", 9), col("Folio", 11, F::Entero), col("Edo", 6), col("Mesa", 9),
                  col("Mesero", 32, F::Texto, true), col("#Imp", 8, F::Entero), col("#Pers", 9, F::Entero),
                  col("Alimentos", 22, F::Moneda), col("Bebidas", 22, F::Moneda), col("Otros", 22, F::Moneda),
                  col("Desctos", 22, F::Moneda), col("Cargos", 22, F::Moneda), col("Imptos", 22, F::Moneda),
                  col("Total", 22, F::Moneda), col("Propinas", 22, F::Moneda), col("Pagos", 22, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QVariant cajero = f.valor(i, QStringLiteral("s_id_cajero"));
        const QString nombre = idNombre(cajero, f.valor(i, QStringLiteral("s_cajero")));
        if (otraCuenta(f, i)) {
            FilaInforme c{f.valor(i, QStringLiteral("s_turno")), f.valor(i, QStringLiteral("s_folio")),
                          f.valor(i, QStringLiteral("s_estado_actual")), f.valor(i, QStringLiteral("s_mesa")),
                          idNombre(f.valor(i, QStringLiteral("s_id_mesero")), f.valor(i, QStringLiteral("s_mesero"))),
                          f.valor(i, QStringLiteral("s_num_imp")), f.valor(i, QStringLiteral("s_comensales"))};
            for (const char *m : {"s_alim", "s_bebi", "s_otro", "s_desctos", "s_cargos", "s_imptos", "s_total",
                                  "s_propina"})
                c.push_back(f.valor(i, QString::fromLatin1(m)));
            c.push_back(QVariant());
            c.push_back(cajero);
            c.push_back(nombre);
            r.filas.push_back(std::move(c));
        }
        if (f.valor(i, QStringLiteral("s_id_fp")).isNull())
            continue;
        QString fp = idNombre(f.valor(i, QStringLiteral("s_id_fp")), f.valor(i, QStringLiteral("s_fp")));
        const QString obs = f.texto(i, QStringLiteral("s_observaciones")).trimmed();
        if (!obs.isEmpty())
            fp += QLatin1Char(' ') + obs;
        FilaInforme p(16);
        p[4] = QStringLiteral("    ") + fp;
        p[15] = f.valor(i, QStringLiteral("s_importe"));
        p.push_back(cajero);
        p.push_back(nombre);
        r.filas.push_back(std::move(p));
    }
    GrupoInforme g;
    g.columnaClave = 16;
    g.titulo = [](const FilaInforme &x) { return x[17].toString(); };
    g.pie = [](const FilaInforme &, int) { return QStringLiteral("Totales cajero"); };
    g.columnasSuma = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    r.grupos = {g};
    r.resumen.texto = texto(QStringLiteral("Totales"));
    r.resumen.columnasSuma = g.columnasSuma;
    r.resumen.notas = resumen(inf);
    return r;
}

// "RESUMEN DE INGRESOS POR DIA", with or without tips and total.
plat::Informe ingresos(const Informe &inf)
{
    plat::Informe r = base(inf);
    const bool prop = inf.conPropinas;
    r.columnas = {col("Fecha", 18, F::Fecha), col("Turno", 10, F::Entero), col("Venta Total", 22, F::Moneda),
                  col("Desctos", 18, F::Moneda), col("Cargos", 18, F::Moneda), col("Venta Neta", 22, F::Moneda)};
    if (prop) {
        r.columnas.push_back(col("Propinas", 18, F::Moneda));
        r.columnas.push_back(col("Total", 22, F::Moneda));
    }
    r.columnas.push_back(col("Subtotal", 22, F::Moneda));
    r.columnas.push_back(col("Imptos", 18, F::Moneda));
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const plat::Moneda neta = f.moneda(i, QStringLiteral("total")) - f.moneda(i, QStringLiteral("desctos")) +
                                  f.moneda(i, QStringLiteral("cargos"));
        FilaInforme x{f.valor(i, QStringLiteral("fecha")), f.valor(i, QStringLiteral("turno")),
                      f.valor(i, QStringLiteral("total")), f.valor(i, QStringLiteral("desctos")),
                      f.valor(i, QStringLiteral("cargos")), neta.aVariant()};
        if (prop) {
            x.push_back(f.valor(i, QStringLiteral("propinas")));
            x.push_back((neta + f.moneda(i, QStringLiteral("propinas"))).aVariant());
        }
        x.push_back(f.valor(i, QStringLiteral("subtot")));
        x.push_back(f.valor(i, QStringLiteral("imptos")));
        r.filas.push_back(std::move(x));
    }
    r.resumen.texto = texto(QStringLiteral("Totales"));
    for (int c = 2; c < int(r.columnas.size()); ++c)
        r.resumen.columnasSuma.push_back(c);
    r.resumen.notas = resumen(inf);
    return r;
}

// "HISTORICO DE CUENTAS Y FORMAS DE PAGO": per cashier each check with its
// payments below.
plat::Informe ctasDia(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Fecha", 14, F::Fecha), col("Turno", 9, F::Entero), col("Folio", 11, F::Entero),
                  col("Estado", 10), col("Mesa", 9), col("Mesero", 30, F::Texto, true), col("Subtotal", 20, F::Moneda),
                  col("Desctos.", 20, F::Moneda), col("Cargos", 20, F::Moneda), col("Total", 20, F::Moneda),
                  col("Propinas", 20, F::Moneda), col("Pagos", 20, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QVariant cajero = f.valor(i, QStringLiteral("id_cajero"));
        // A cashier's group runs over the rows of one date and turn.
        const QString clave = f.texto(i, QStringLiteral("fecha")) + QLatin1Char('/') +
                              f.texto(i, QStringLiteral("turno")) + QLatin1Char('/') + cajero.toString();
        const QString nombre = idNombre(cajero, f.valor(i, QStringLiteral("cajero")), QStringLiteral(" - "));
        if (otraCuenta(f, i)) {
            const plat::Moneda total = f.moneda(i, QStringLiteral("total")), descto = f.moneda(i, QStringLiteral("descto")),
                               cargo = f.moneda(i, QStringLiteral("cargo"));
            r.filas.push_back({f.valor(i, QStringLiteral("fecha")), f.valor(i, QStringLiteral("turno")),
                               f.valor(i, QStringLiteral("folio")), f.valor(i, QStringLiteral("estado_actual")),
                               f.valor(i, QStringLiteral("mesa")),
                               idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
                               total.aVariant(), neg(descto), cargo.aVariant(), (total - descto + cargo).aVariant(),
                               f.valor(i, QStringLiteral("propina")), QVariant(), clave, nombre});
        }
        if (f.valor(i, QStringLiteral("id_fp")).isNull())
            continue;
        QString fp = f.texto(i, QStringLiteral("id_fp")) + QLatin1Char('-') + f.texto(i, QStringLiteral("descripcion"));
        const QString obs = f.texto(i, QStringLiteral("observaciones")).trimmed();
        if (!obs.isEmpty())
            fp += QLatin1Char(' ') + obs;
        FilaInforme p(12);
        if (f.entero(i, QStringLiteral("id_cliente")) > 0)
            p[3] = f.texto(i, QStringLiteral("cliente"));
        p[5] = QStringLiteral("    ") + fp;
        p[11] = f.valor(i, QStringLiteral("importe"));
        p.push_back(clave);
        p.push_back(nombre);
        r.filas.push_back(std::move(p));
    }
    GrupoInforme g;
    g.columnaClave = 12;
    g.titulo = [](const FilaInforme &x) { return x[13].toString(); };
    g.pie = [](const FilaInforme &, int) { return QStringLiteral("Totales cajero"); };
    g.columnasSuma = {6, 7, 8, 9, 10, 11};
    r.grupos = {g};
    r.resumen.notas = resumen(inf);
    return r;
}

// "DETALLE DE CUENTAS": per check its heading, lines and options, and the
// sum of its lines.
plat::Informe ctasDet(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Productos", 16, F::Entero), col("", 70), cant("Cantidad", 18), col("Precio unit.", 22, F::Moneda),
                  col("Importe", 22, F::Moneda), col("Hora captura", 20)};
    const Filas &f = inf.filas;
    const auto m = [](const plat::Moneda &x) { return x.texto(); };
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QString clave = f.texto(i, QStringLiteral("id_sucursal")) + QLatin1Char('/') + f.texto(i, QStringLiteral("folio"));
        const plat::Moneda total = f.moneda(i, QStringLiteral("total")), propina = f.moneda(i, QStringLiteral("propina")),
                           descto = f.moneda(i, QStringLiteral("descto")), cargo = f.moneda(i, QStringLiteral("cargo"));
        const QString cabeza =
            QStringLiteral("Folio %1  Mesa %2  Mesero %3  Comensales %4  Subtotal %5  Propina %6  "
                           "Total %7  Descto %8  Cargo %9")
                .arg(f.texto(i, QStringLiteral("folio")), f.texto(i, QStringLiteral("mesa")),
                     idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
                     f.texto(i, QStringLiteral("comensales")), m(total), m(propina),
                     m(total - descto + cargo + propina), m(descto), m(cargo));
        const QTime hora = f.valor(i, QStringLiteral("hora_captura")).toTime();
        r.filas.push_back({f.valor(i, QStringLiteral("id_producto")), f.valor(i, QStringLiteral("descripcion")),
                           f.valor(i, QStringLiteral("cantidad")), f.valor(i, QStringLiteral("precio")),
                           f.valor(i, QStringLiteral("importe")), horaCorta(hora), clave, cabeza,
                           f.texto(i, QStringLiteral("folio"))});
        const LlaveLinea llave(f.entero(i, QStringLiteral("id_sucursal")), f.entero(i, QStringLiteral("folio")),
                               f.entero(i, QStringLiteral("comanda")), f.entero(i, QStringLiteral("partida")));
        const auto op = inf.opciones.find(llave);
        if (op != inf.opciones.end())
            for (const QString &o : op->second)
                r.filas.push_back({QVariant(), QStringLiteral("      ") + o, QVariant(), QVariant(), QVariant(),
                                   QVariant(), clave, cabeza, f.texto(i, QStringLiteral("folio"))});
    }
    GrupoInforme g;
    g.columnaClave = 6;
    g.titulo = [](const FilaInforme &x) { return x[7].toString(); };
    g.pie = [](const FilaInforme &x, int) { return QStringLiteral("Importe del folio ") + x[8].toString(); };
    g.columnasSuma = {4};
    g.repite = false;
    r.grupos = {g};
    return r;
}

// "PRODUCTIVIDAD DE MESEROS".
plat::Informe vtasMese(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Mesero", 50), col("Cuentas", 15, F::Entero), col("Comensales", 18, F::Entero),
                  col("Subtotal", 22, F::Moneda), col("Descuentos", 22, F::Moneda), col("Cargos", 20, F::Moneda),
                  col("Total", 22, F::Moneda), col("Propinas", 20, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const plat::Moneda sub = f.moneda(i, QStringLiteral("subtotal")), des = f.moneda(i, QStringLiteral("descuentos")),
                           car = f.moneda(i, QStringLiteral("cargos"));
        r.filas.push_back({idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
                           f.valor(i, QStringLiteral("cuentas")), f.valor(i, QStringLiteral("comensales")),
                           sub.aVariant(), neg(des), car.aVariant(), (sub - des + car).aVariant(),
                           f.valor(i, QStringLiteral("propina"))});
    }
    r.resumen.texto = texto(QStringLiteral("Totales"));
    r.resumen.columnasSuma = {1, 2, 3, 4, 5, 6, 7};
    return r;
}

// "CANCELACION DE CUENTAS": per branch and cashier.
plat::Informe ctasCancel(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Fecha", 16, F::Fecha), col("Folio", 14, F::Entero), col("Mesa", 12), col("Total", 20, F::Moneda),
                  col("Mesero", 36), col("Motivo de cancelación", 50), col("Autorizado por", 36)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i)
        r.filas.push_back(
            {f.valor(i, QStringLiteral("fecha")), f.valor(i, QStringLiteral("folio")), f.valor(i, QStringLiteral("mesa")),
             f.valor(i, QStringLiteral("total")),
             idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
             idNombre(f.valor(i, QStringLiteral("id_motivo_cancelacion")), f.valor(i, QStringLiteral("motivo"))),
             idNombre(f.valor(i, QStringLiteral("id_autoriza_cancelacion")),
                      f.valor(i, QStringLiteral("autoriza_cancelacion"))),
             f.valor(i, QStringLiteral("id_sucursal")),
             QStringLiteral("Sucursal:  ") + idNombre(f.valor(i, QStringLiteral("id_sucursal")),
                                                     f.valor(i, QStringLiteral("sucursal")), QStringLiteral("  ")),
             f.texto(i, QStringLiteral("id_sucursal")) + QLatin1Char('/') + f.texto(i, QStringLiteral("id_cajero")),
             QStringLiteral("Cajero:  ") + idNombre(f.valor(i, QStringLiteral("id_cajero")),
                                                   f.valor(i, QStringLiteral("cajero")), QStringLiteral("  "))});
    // The sum of each cashier's cancellations, for the footer's text.
    std::map<QString, plat::Moneda> sumas;
    for (const FilaInforme &x : r.filas)
        sumas[x[9].toString()] += plat::Moneda::desdeVariant(x[3]);
    GrupoInforme suc;
    suc.columnaClave = 7;
    suc.titulo = [](const FilaInforme &x) { return x[8].toString(); };
    GrupoInforme caj;
    caj.columnaClave = 9;
    caj.titulo = [](const FilaInforme &x) { return x[10].toString(); };
    caj.pie = [sumas](const FilaInforme &x, int n) {
        return QStringLiteral("%1 cuentas canceladas     Importe total de las cancelaciones  $ %2")
            .arg(n)
            .arg(sumas.at(x[9].toString()).texto());
    };
    r.grupos = {suc, caj};
    return r;
}

// "Movimientos de caja" (no company name).
plat::Informe movCaja(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Folio", 14, F::Entero), col("Fecha", 16, F::Fecha), col("Hora", 16), col("Movimiento", 36),
                  col("Importe", 22, F::Moneda), col("Cajero", 30), col("Autorización", 30), col("Referencia", 40, F::Texto, true)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i)
        r.filas.push_back({f.valor(i, QStringLiteral("folio")), f.valor(i, QStringLiteral("fecha")),
                           horaCorta(f.valor(i, QStringLiteral("hora")).toTime()),
                           f.valor(i, QStringLiteral("descripcion")), f.valor(i, QStringLiteral("importe")),
                           f.valor(i, QStringLiteral("cajero")), f.valor(i, QStringLiteral("autoriza")),
                           f.valor(i, QStringLiteral("referencia"))});
    r.resumen.notas = {QStringLiteral("Total entradas  $ ") + formatoImporte(f.suma(QStringLiteral("entradas"))),
                       QStringLiteral("Total salidas  $ ") + formatoImporte(f.suma(QStringLiteral("salidas")))};
    return r;
}

QString fechaHora(const Filas &f, std::size_t i)
{
    return f.valor(i, QStringLiteral("fecha")).toDate().toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ') +
           f.valor(i, QStringLiteral("hora_inicio")).toTime().toString(QStringLiteral("hh:mm"));
}

// "CONSECUTIVO, CLIENTE Y CONSUMO" (landscape) and "... Y FORMA DE PAGO".
plat::Informe ctasCte(const Informe &inf, bool formaPago)
{
    plat::Informe r = base(inf);
    if (formaPago)
        r.columnas = {col("Fecha y hora", 30), col("Turno", 11, F::Entero), col("Usuario", 30), col("Folio", 14, F::Entero),
                      col("Edo", 9), col("Cliente", 40, F::Texto, true), col("Total", 20, F::Moneda),
                      col("Forma de pago", 50, F::Texto, true)};
    else
        r.columnas = {col("Fecha y hora", 30), col("Turno", 11, F::Entero), col("Usuario", 28), col("Folio", 14, F::Entero),
                      col("Edo", 9), col("Cliente", 36, F::Texto, true), col("Domicilio", 40, F::Texto, true),
                      col("Subtotal", 20, F::Moneda), col("Descto", 18, F::Moneda), col("Total", 20, F::Moneda),
                      col("Consumo", 60, F::Texto, true), col("Observación", 36, F::Texto, true)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        FilaInforme x{fechaHora(f, i), f.valor(i, QStringLiteral("turno")), f.valor(i, QStringLiteral("mesero")),
                      f.valor(i, QStringLiteral("folio")), f.valor(i, QStringLiteral("estado_actual")),
                      f.valor(i, QStringLiteral("cliente"))};
        if (formaPago) {
            x.push_back(f.valor(i, QStringLiteral("total")));
            x.push_back(f.valor(i, QStringLiteral("forma_pago")));
        } else {
            for (const char *c : {"domicilio", "subtotal", "descto", "total", "productos", "observaciones"})
                x.push_back(f.valor(i, QString::fromLatin1(c)));
        }
        r.filas.push_back(std::move(x));
    }
    return r;
}

// The average of a column per group key, for the footers.
std::map<QString, double> promedios(const std::vector<FilaInforme> &filas, int clave, int columna)
{
    std::map<QString, std::pair<double, int>> s;
    for (const FilaInforme &x : filas) {
        auto &p = s[x[clave].toString()];
        p.first += x[columna].toDouble();
        ++p.second;
    }
    std::map<QString, double> r;
    for (const auto &[k, p] : s)
        r[k] = p.second ? p.first / p.second : 0;
    return r;
}

// "PRODUCTOS VENDIDOS (POPULARIDAD)": per sub-group.
plat::Informe prodVend(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("", 12, F::Entero), col("Producto", 60), cant("Cantidad", 18), col("Precio U", 20, F::Moneda),
                  col("Costo U", 20, F::Moneda), cant("%Utilidad", 18), col("Importe Vta", 22, F::Moneda),
                  col("Utilidad", 22, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i)
        r.filas.push_back({f.valor(i, QStringLiteral("id_producto")), f.valor(i, QStringLiteral("producto")),
                           f.valor(i, QStringLiteral("cantidad")), f.valor(i, QStringLiteral("precio")),
                           f.valor(i, QStringLiteral("costo")), f.valor(i, QStringLiteral("utilidad")),
                           f.valor(i, QStringLiteral("importe")), f.valor(i, QStringLiteral("util")),
                           f.texto(i, QStringLiteral("id_grupo")) + QLatin1Char('/') + f.texto(i, QStringLiteral("id_subgrupo")),
                           f.valor(i, QStringLiteral("subgrupo"))});
    const auto prom = promedios(r.filas, 8, 5);
    double todo = 0;
    for (const FilaInforme &x : r.filas)
        todo += x[5].toDouble();
    const double promTodo = r.filas.empty() ? 0 : todo / double(r.filas.size());
    GrupoInforme g;
    g.columnaClave = 8;
    g.titulo = [](const FilaInforme &x) { return x[9].toString(); };
    g.pie = [prom](const FilaInforme &x, int) {
        return QStringLiteral("%Utilidad promedio %1").arg(prom.at(x[8].toString()), 0, 'f', 2);
    };
    g.columnasSuma = {2, 6, 7};
    r.grupos = {g};
    const plat::Cantidad total = f.sumaCantidad(QStringLiteral("cantidad"));
    r.resumen.texto = [total, promTodo](int) {
        return QStringLiteral("Total artículos %1   %Utilidad promedio %2")
            .arg(total.aDouble(), 0, 'f', 2)
            .arg(promTodo, 0, 'f', 2);
    };
    r.resumen.columnasSuma = {6, 7};
    return r;
}

// "PRODUCTOS POR MESERO": per sub-group and product, the waiters.
plat::Informe prodMese(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Mesero", 80), cant("Cantidad", 22), col("Importe", 26, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QString sub = f.texto(i, QStringLiteral("id_grupo")) + QLatin1Char('/') + f.texto(i, QStringLiteral("id_subgrupo"));
        r.filas.push_back({idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
                           f.valor(i, QStringLiteral("cantidad")), f.valor(i, QStringLiteral("importe")), sub,
                           f.valor(i, QStringLiteral("subgrupo")),
                           sub + QLatin1Char('/') + f.texto(i, QStringLiteral("id_producto")) + QLatin1Char('/') +
                               f.texto(i, QStringLiteral("precio")),
                           f.texto(i, QStringLiteral("id_producto")) + QLatin1Char(' ') + f.texto(i, QStringLiteral("producto")) +
                               QStringLiteral(" @ ") + formatoImporte(f.moneda(i, QStringLiteral("precio")))});
    }
    GrupoInforme g;
    g.columnaClave = 3;
    g.titulo = [](const FilaInforme &x) { return x[4].toString(); };
    GrupoInforme p;
    p.columnaClave = 5;
    p.titulo = [](const FilaInforme &x) { return x[6].toString(); };
    p.columnasSuma = {1, 2};
    p.repite = false;
    r.grupos = {g, p};
    return r;
}

// "PRODUCTOS VENDIDOS (POPULARIDAD)" per work area and sub-group.
plat::Informe prodArea(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("", 12, F::Entero), col("Producto", 70), cant("Cantidad", 20), col("Precio", 22, F::Moneda),
                  col("Importe", 24, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QString area = f.texto(i, QStringLiteral("id_area"));
        r.filas.push_back({f.valor(i, QStringLiteral("id_producto")), f.valor(i, QStringLiteral("producto")),
                           f.valor(i, QStringLiteral("cantidad")), f.valor(i, QStringLiteral("precio")),
                           f.valor(i, QStringLiteral("importe")), area,
                           f.texto(i, QStringLiteral("area")) + QLatin1Char('\n') + QString(40, QLatin1Char('-')),
                           area + QLatin1Char('/') + f.texto(i, QStringLiteral("id_grupo")) + QLatin1Char('/') +
                               f.texto(i, QStringLiteral("id_subgrupo")),
                           f.valor(i, QStringLiteral("subgrupo"))});
    }
    GrupoInforme a;
    a.columnaClave = 5;
    a.titulo = [](const FilaInforme &x) { return x[6].toString(); };
    GrupoInforme g;
    g.columnaClave = 7;
    g.titulo = [](const FilaInforme &x) { return x[8].toString(); };
    g.columnasSuma = {2, 4};
    r.grupos = {a, g};
    return r;
}

// "PRODUCTOS DE CORTESIA" and "CANCELACION DE PRODUCTOS": per branch.
plat::Informe prodCortCancel(const Informe &inf, bool cancelados)
{
    plat::Informe r = base(inf);
    const QString columna = cancelados ? QStringLiteral("cantidad_cancelada") : QStringLiteral("cantidad");
    r.columnas = {col("Fecha", 16, F::Fecha), col("Folio", 14, F::Entero), col("Producto", 60), cant("Cantidad", 18),
                  col("Mesero", 36), col("Autorizado por", 36)};
    const Filas &f = inf.filas;
    std::map<QString, qint64> sumas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QString suc = f.texto(i, QStringLiteral("id_sucursal"));
        sumas[suc] += f.cantidad(i, columna).escalado();
        r.filas.push_back(
            {f.valor(i, QStringLiteral("fecha")), f.valor(i, QStringLiteral("folio")),
             idNombre(f.valor(i, QStringLiteral("id_producto")), f.valor(i, QStringLiteral("producto"))),
             f.valor(i, columna), idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
             f.valor(i, QStringLiteral("id_autoriza_cancelacion")).isNull()
                 ? QVariant()
                 : QVariant(idNombre(f.valor(i, QStringLiteral("id_autoriza_cancelacion")),
                                     f.valor(i, QStringLiteral("autoriza_cancelacion")))),
             suc,
             QStringLiteral("Sucursal:  ") + idNombre(f.valor(i, QStringLiteral("id_sucursal")),
                                                     f.valor(i, QStringLiteral("sucursal")), QStringLiteral("  "))});
    }
    GrupoInforme g;
    g.columnaClave = 6;
    g.titulo = [](const FilaInforme &x) { return x[7].toString(); };
    const QString cola = cancelados ? QStringLiteral(" productos cancelados") : QStringLiteral(" productos de cortesía");
    g.pie = [sumas, cola](const FilaInforme &x, int) {
        const double n = plat::Cantidad::desdeEscalado(sumas.at(x[6].toString())).aDouble();
        return QStringLiteral("Total ") + QString::number(n, 'f', n == qint64(n) ? 0 : 2) + cola;
    };
    r.grupos = {g};
    return r;
}

// "PRODUCTOS POR MESERO" per product group.
plat::Informe prodMeseG(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Mesero", 80), cant("Cantidad", 22), col("Importe", 26, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i)
        r.filas.push_back({idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
                           f.valor(i, QStringLiteral("cantidad")), f.valor(i, QStringLiteral("importe")),
                           f.texto(i, QStringLiteral("id_grupo")) + QLatin1Char('/') + f.texto(i, QStringLiteral("id_subgrupo")),
                           QStringLiteral("Grupo de productos: ") + f.texto(i, QStringLiteral("subgrupo"))});
    GrupoInforme g;
    g.columnaClave = 3;
    g.titulo = [](const FilaInforme &x) { return x[4].toString(); };
    g.columnasSuma = {1, 2};
    r.grupos = {g};
    return r;
}

} // namespace

plat::Informe diseno(const Informe &inf)
{
    switch (inf.variante) {
    case Variante::Cajeros: return cajeros(inf);
    case Variante::Ingresos: return ingresos(inf);
    case Variante::CtasDia: return ctasDia(inf);
    case Variante::CtasDet: return ctasDet(inf);
    case Variante::VtasMese: return vtasMese(inf);
    case Variante::CtasCancel: return ctasCancel(inf);
    case Variante::MovCaja: return movCaja(inf);
    case Variante::CtasCte: return ctasCte(inf, false);
    case Variante::CtasCteFP: return ctasCte(inf, true);
    case Variante::ProdVend: return prodVend(inf);
    case Variante::ProdMese: return prodMese(inf);
    case Variante::ProdArea: return prodArea(inf);
    case Variante::ProdCort: return prodCortCancel(inf, false);
    case Variante::ProdCancel: return prodCortCancel(inf, true);
    case Variante::ProdMeseG: return prodMeseG(inf);
    }
    return base(inf);
}

void muestraVistaPrevia(const Informe &informe, QWidget *padre)
{
    const plat::Informe rep = diseno(informe);
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(rep.pagina());
    // The preview takes its orientation from the printer's own setting.
    impresora.setPageOrientation(rep.orientacion);
    impresora.setDocName(rep.titulo);
    QPrintPreviewDialog vista(&impresora, padre);
    vista.setObjectName(QStringLiteral("vistaPrevia"));
    vista.setWindowTitle(rep.titulo);
    QObject::connect(&vista, &QPrintPreviewDialog::paintRequested, &vista,
                     [&rep](QPrinter *p) { plat::dibujaInforme(rep, *p); });
    // "PDF": the report written page by page, with progress and cancel.
    if (QToolBar *barra = vista.findChild<QToolBar *>()) {
        QAction *pdf = barra->addAction(QStringLiteral("PDF"));
        pdf->setObjectName(QStringLiteral("acPdf"));
        pdf->setToolTip(QStringLiteral("Guardar como PDF"));
        QObject::connect(pdf, &QAction::triggered, &vista, [&rep, &vista] {
            const QString ruta = QFileDialog::getSaveFileName(&vista, QStringLiteral("Guardar como PDF"),
                                                              rep.titulo.toLower() + QStringLiteral(".pdf"),
                                                              QStringLiteral("PDF (*.pdf)"));
            if (ruta.isEmpty())
                return;
            QProgressDialog avance(QStringLiteral("Escribiendo el PDF..."), QStringLiteral("Cancelar"), 0, 0, &vista);
            avance.setWindowModality(Qt::WindowModal);
            const bool ok = plat::escribePdf(rep, ruta, [&avance](int pagina, int paginas) {
                avance.setMaximum(paginas);
                avance.setValue(pagina);
                QApplication::processEvents();
                return !avance.wasCanceled();
            });
            avance.reset();
            if (!ok && !avance.wasCanceled())
                comun::muestraError(QStringLiteral("No se pudo escribir el archivo ") + ruta, QStringLiteral("Error"));
        });
    }
    vista.exec();
}

} // namespace vendaroad
