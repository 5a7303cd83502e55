// The layouts of the check reports.
#include "backoffice/reports/DisenosComun.h"

namespace vendaroad::disenos {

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

namespace {

QString fechaHora(const Filas &f, std::size_t i)
{
    return f.valor(i, QStringLiteral("fecha")).toDate().toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ') +
           f.valor(i, QStringLiteral("hora_inicio")).toTime().toString(QStringLiteral("hh:mm"));
}

} // namespace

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

} // namespace vendaroad::disenos
