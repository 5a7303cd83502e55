// The layouts of the check reports.
#include "backoffice/reports/DisenosComun.h"

namespace vendaroad::disenos {

// "HISTORICO DE CUENTAS Y FORMAS DE PAGO": per cashier each check as a
// framed line with its payments below (the customer at the left, the
// method right-aligned against its amount).
plat::Informe ctasDia(const Informe &inf)
{
    // Thirteen visible columns. Cells 13 and 14 of each row hold the group key and the cashier's
    // "id - name" title.
    plat::Informe r = base(inf);
    r.columnas = {col("Fecha", 15, F::Fecha), col("Turno", 11, F::Entero), col("Folio", 12, F::Clave),
                  col("Estado", 13), col("Mesa", 12), col("Mesero", 27, F::Texto, true), col("Subtotal", 19, F::Moneda),
                  col("Desctos.", 19, F::Moneda), col("Cargos", 19, F::Moneda), col("Total", 19, F::Moneda),
                  col("Propinas", 19, F::Moneda), pago(), col("Pagos", 19, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QVariant cajero = f.valor(i, QStringLiteral("id_cajero"));
        // A cashier's group runs over the rows of one date and turn.
        const QString clave = f.texto(i, QStringLiteral("fecha")) + QLatin1Char('/') +
                              f.texto(i, QStringLiteral("turno")) + QLatin1Char('/') + cajero.toString();
        // Here the cashier's id and name are joined with " - ", unlike the single space used for
        // the waiter.
        const QString nombre = idNombre(cajero, f.valor(i, QStringLiteral("cajero")), QStringLiteral(" - "));
        if (otraCuenta(f, i)) {
            // The Subtotal column shows the check's total, and Total is derived as total -
            // discount + charge. For example, 200, 20 and 10 show as 200, -20, 10 and 190, because
            // the discount is printed negated.
            const plat::Moneda total = f.moneda(i, QStringLiteral("total")), descto = f.moneda(i, QStringLiteral("descto")),
                               cargo = f.moneda(i, QStringLiteral("cargo"));
            r.filas.push_back({f.valor(i, QStringLiteral("fecha")), f.valor(i, QStringLiteral("turno")),
                               f.valor(i, QStringLiteral("folio")), f.valor(i, QStringLiteral("estado_actual")),
                               f.valor(i, QStringLiteral("mesa")),
                               idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
                               total.aVariant(), neg(descto), cargo.aVariant(), (total - descto + cargo).aVariant(),
                               f.valor(i, QStringLiteral("propina")), QVariant(), QVariant(), clave, nombre});
        }
        // Rows with no payment method add nothing beyond the check line.
        if (f.valor(i, QStringLiteral("id_fp")).isNull())
            continue;
        // The method text is "id-description", plus any trimmed remark after a space.
        QString fp = f.texto(i, QStringLiteral("id_fp")) + QLatin1Char('-') + f.texto(i, QStringLiteral("descripcion"));
        const QString obs = f.texto(i, QStringLiteral("observaciones")).trimmed();
        if (!obs.isEmpty())
            fp += QLatin1Char(' ') + obs;
        // The thirteen cells start empty. The customer name goes in the Estado column (3), and
        // only when the customer id is positive, so it stands at the left of the payment line.
        FilaInforme p(13);
        if (f.entero(i, QStringLiteral("id_cliente")) > 0)
            p[3] = f.texto(i, QStringLiteral("cliente"));
        p[11] = fp;
        p[12] = f.valor(i, QStringLiteral("importe"));
        p.push_back(clave);
        p.push_back(nombre);
        r.filas.push_back(std::move(p));
    }
    // A check's own line is the one with its folio; its payments have none.
    r.enmarca = [](const FilaInforme &x) { return !x[2].isNull(); };
    GrupoInforme g;
    // The key joins date, turn and cashier. The same cashier on another date or turn therefore
    // starts a new group, because the key differs.
    g.columnaClave = 13;
    g.titulo = [](const FilaInforme &x) { return x[14].toString(); };
    g.pie = [](const FilaInforme &, int) { return QStringLiteral("Totales cajero"); };
    // The sums cover the money columns and Pagos. The check figures are summed once per check,
    // since payment lines leave those cells empty.
    g.columnasSuma = {6, 7, 8, 9, 10, 12};
    r.grupos = {g};
    // This report gets the payment summary notes, but no summary band text or summary sums.
    resumen(inf, r.resumen);
    return r;
}

// "DETALLE DE CUENTAS": per check a framed line of its fields with the
// heads of its lines under it, its lines each followed by its options, and
// the sum of its lines; a check is kept on one page where it fits.
plat::Informe ctasDet(const Informe &inf)
{
    plat::Informe r = base(inf);
    ColumnaInforme importe = col("Importe", 22, F::Moneda);
    // A mask for the line amounts alone; the other money columns keep their default format.
    importe.mascara = QStringLiteral("#,0.00;(#,0.00)");
    r.columnas = {col("Productos", 14, F::Clave), col("", 72, F::Texto, true), cant("Cantidad", 18),
                  col("Precio unit.", 22, F::Moneda), importe, col("Hora captura", 20)};
    r.columnas[0].alineacion = plat::Alineacion::Izquierda; // its caption runs on over the description's
    // The group turns on its own column heads under each check's frame.
    r.columnasEnPagina = false;
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QString clave = f.texto(i, QStringLiteral("id_sucursal")) + QLatin1Char('/') + f.texto(i, QStringLiteral("folio"));
        const plat::Moneda total = f.moneda(i, QStringLiteral("total")), propina = f.moneda(i, QStringLiteral("propina")),
                           descto = f.moneda(i, QStringLiteral("descto")), cargo = f.moneda(i, QStringLiteral("cargo"));
        // The check's fields, after the line's six columns and the key.
        const QString mesero = idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero")));
        // The check's fields are copied into every line and option of that check, so the group
        // header can read them from whichever row begins the group. Cells 7 to 15 hold folio,
        // table, waiter, guests, total, tip, grand total, discount and charge.
        const FilaInforme cuenta{f.valor(i, QStringLiteral("folio")), f.valor(i, QStringLiteral("mesa")), mesero,
                                 f.valor(i, QStringLiteral("comensales")), total.aVariant(), propina.aVariant(),
                                 (total - descto + cargo + propina).aVariant(), descto.aVariant(), cargo.aVariant()};
        const QTime hora = f.valor(i, QStringLiteral("hora_captura")).toTime();
        FilaInforme linea{f.valor(i, QStringLiteral("id_producto")), f.valor(i, QStringLiteral("descripcion")),
                          f.valor(i, QStringLiteral("cantidad")), f.valor(i, QStringLiteral("precio")),
                          f.valor(i, QStringLiteral("importe")), horaCorta(hora), clave};
        // The check's nine fields follow the six line cells and the key at 6. That places them at
        // cells 7 to 15, which the group fields read.
        linea.insert(linea.end(), cuenta.begin(), cuenta.end());
        r.filas.push_back(std::move(linea));
        // Options are looked up by branch, folio, order and line. A line with no entry in
        // inf.opciones gets no option rows.
        const LlaveLinea llave(f.entero(i, QStringLiteral("id_sucursal")), f.entero(i, QStringLiteral("folio")),
                               f.entero(i, QStringLiteral("comanda")), f.entero(i, QStringLiteral("partida")));
        const auto op = inf.opciones.find(llave);
        if (op != inf.opciones.end())
            for (const QString &o : op->second) {
                // An option row has only its text, indented by six spaces under the line's
                // description, plus the key and the check's fields. Its empty Importe adds nothing
                // to the check's sum.
                FilaInforme opcion{QVariant(), QStringLiteral("      ") + o, QVariant(), QVariant(), QVariant(),
                                   QVariant(), clave};
                opcion.insert(opcion.end(), cuenta.begin(), cuenta.end());
                r.filas.push_back(std::move(opcion));
            }
    }
    // Each field reads one cell of the row as text; pesos reads the cell as an amount and prints
    // it in peso format.
    const auto campo = [](int k) { return [k](const FilaInforme &x) { return x[std::size_t(k)].toString(); }; };
    const auto pesos = [](int k) {
        return [k](const FilaInforme &x) {
            return plat::Moneda::desdeVariant(x[std::size_t(k)]).texto(plat::Moneda::Formato::Pesos);
        };
    };
    const auto numero = [](const char *titulo, double ancho, std::function<QString(const FilaInforme &)> valor) {
        return plat::CampoGrupo{QString::fromUtf8(titulo), ancho, std::move(valor), plat::Alineacion::Derecha};
    };
    GrupoInforme g;
    g.columnaClave = 6;
    // The field order and the cell indices match the layout of cuenta: Subtotal reads the check's
    // total at 11, and Total reads the derived grand total at 13.
    g.campos = {{QStringLiteral("Folio"), 12, campo(7)},
                {QStringLiteral("Mesa"), 17, campo(8)},
                {QStringLiteral("Mesero"), 31, campo(9)},
                numero("Comensales", 16, campo(10)),
                numero("Subtotal", 21, pesos(11)),
                numero("Propina", 19, pesos(12)),
                numero("Total", 21, pesos(13)),
                numero("Descto", 19, pesos(14)),
                numero("Cargo", 19, pesos(15))};
    g.marco = true;
    g.columnas = true;
    g.juntos = true;
    // The footer names the folio from cell 7 and sums only the Importe column (4).
    g.pie = [](const FilaInforme &x, int) { return QStringLiteral("Importe del folio ") + x[7].toString(); };
    g.columnasSuma = {4};
    r.grupos = {g};
    return r;
}

// "PRODUCTIVIDAD DE MESEROS".
plat::Informe vtasMese(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Mesero", 46, F::Texto, true), col("Cuentas", 15, F::Entero), col("Comensales", 21, F::Entero),
                  col("Subtotal", 22, F::Moneda), col("Descuentos", 22, F::Moneda), col("Cargos", 20, F::Moneda),
                  col("Total", 22, F::Moneda), col("Propinas", 20, F::Moneda)};
    // Only the Total column's sum gets its own mask; its row cells keep the column's usual format.
    r.columnas[6].mascaraSuma = QStringLiteral("$ #,0.00;-$ #,0.00");
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const plat::Moneda sub = f.moneda(i, QStringLiteral("subtotal")), des = f.moneda(i, QStringLiteral("descuentos")),
                           car = f.moneda(i, QStringLiteral("cargos"));
        // The discount is shown negated, and Total is subtotal - discount + charge; tips stay
        // separate from Total.
        r.filas.push_back({idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
                           f.valor(i, QStringLiteral("cuentas")), f.valor(i, QStringLiteral("comensales")),
                           sub.aVariant(), neg(des), car.aVariant(), (sub - des + car).aVariant(),
                           f.valor(i, QStringLiteral("propina"))});
    }
    r.resumen.texto = texto(QStringLiteral("Totales"));
    // Every column except the waiter's name is summed in the summary band.
    r.resumen.columnasSuma = {1, 2, 3, 4, 5, 6, 7};
    return r;
}

// "CANCELACION DE CUENTAS": per branch and cashier.
plat::Informe ctasCancel(const Informe &inf)
{
    plat::Informe r = base(inf);
    // Seven visible columns. Cells 7 to 10 hold the branch id, the branch title, the
    // "branch/cashier" key and the cashier title.
    r.columnas = {col("Fecha", 16, F::Fecha), col("Folio", 14, F::Clave), col("Mesa", 12), col("Total", 20, F::Moneda),
                  col("Mesero", 36, F::Texto, true), col("Motivo de cancelación", 50, F::Texto, true),
                  col("Autorizado por", 36, F::Texto, true)};
    r.columnas[3].mascara = QStringLiteral("$#,0.00;-$#,0.00");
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
    // Sums each cashier's Total cells by the same key the cashier group uses. Because the key
    // carries the branch, one cashier in two branches gets two sums.
    for (const FilaInforme &x : r.filas)
        sumas[x[9].toString()] += plat::Moneda::desdeVariant(x[3]);
    GrupoInforme suc;
    suc.columnaClave = 7;
    suc.titulo = [](const FilaInforme &x) { return x[8].toString(); };
    GrupoInforme caj;
    caj.columnaClave = 9;
    caj.titulo = [](const FilaInforme &x) { return x[10].toString(); };
    // Every group key comes from these same rows, so at() always finds its sum. The row count n is
    // passed in by the group.
    caj.pie = [sumas](const FilaInforme &x, int n) {
        return QStringLiteral("%1 cuentas canceladas     Importe total de las cancelaciones  $ %2")
            .arg(n)
            .arg(sumas.at(x[9].toString()).texto());
    };
    // Branch is the outer level and cashier the inner one; the cashier key already includes the
    // branch.
    r.grupos = {suc, caj};
    return r;
}

// "Movimientos de caja" (no company name).
plat::Informe movCaja(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Folio", 14, F::Clave), col("Fecha", 16, F::Fecha), col("Hora", 16), col("Movimiento", 36),
                  col("Importe", 22, F::Moneda), col("Cajero", 30), col("Autorización", 30), col("Referencia", 40, F::Texto, true)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i)
        r.filas.push_back({f.texto(i, QStringLiteral("folio")), f.valor(i, QStringLiteral("fecha")),
                           horaCorta(f.valor(i, QStringLiteral("hora")).toTime()),
                           f.valor(i, QStringLiteral("descripcion")), f.valor(i, QStringLiteral("importe")),
                           f.valor(i, QStringLiteral("cajero")), f.valor(i, QStringLiteral("autoriza")),
                           f.valor(i, QStringLiteral("referencia"))});
    // The entry and exit totals are sums over all source rows, set as plain notes. This report has
    // no grouping and no summed columns.
    r.resumen.notas = {QStringLiteral("Total entradas  $ ") + formatoImporte(f.suma(QStringLiteral("entradas"))),
                       QStringLiteral("Total salidas  $ ") + formatoImporte(f.suma(QStringLiteral("salidas")))};
    return r;
}

namespace {

QString fechaHora(const Filas &f, std::size_t i)
{
    // Only the date and the start time are joined; a null value gives an empty part, and the space
    // between them stays.
    return f.valor(i, QStringLiteral("fecha")).toDate().toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ') +
           f.valor(i, QStringLiteral("hora_inicio")).toTime().toString(QStringLiteral("hh:mm"));
}

} // namespace

// "CONSECUTIVO, CLIENTE Y CONSUMO" (landscape) and "... Y FORMA DE PAGO".
plat::Informe ctasCte(const Informe &inf, bool formaPago)
{
    plat::Informe r = base(inf);
    // Eight columns with the payment method, or twelve with address, amounts, items and remarks.
    // The six leading cells of each row are shared by both.
    if (formaPago)
        r.columnas = {col("Fecha y hora", 30), col("Turno", 11, F::Entero), col("Usuario", 30), col("Folio", 14, F::Clave),
                      col("Edo", 9), col("Cliente", 40, F::Texto, true), col("Total", 20, F::Moneda),
                      col("Forma de pago", 50, F::Texto, true)};
    else
        r.columnas = {col("Fecha y hora", 29), col("Turno", 13, F::Entero), col("Usuario", 26, F::Texto, true),
                      col("Folio", 15, F::Clave), col("Edo", 9), col("Cliente", 34, F::Texto, true),
                      col("Domicilio", 38, F::Texto, true), col("Subtotal", 22, F::Moneda),
                      col("Descto", 20, F::Moneda), col("Total", 22, F::Moneda), col("Consumo", 56, F::Texto, true),
                      col("Observación", 34, F::Texto, true)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        FilaInforme x{fechaHora(f, i), f.valor(i, QStringLiteral("turno")), f.valor(i, QStringLiteral("mesero")),
                      f.valor(i, QStringLiteral("folio")), f.valor(i, QStringLiteral("estado_actual")),
                      f.valor(i, QStringLiteral("cliente"))};
        if (formaPago) {
            x.push_back(f.valor(i, QStringLiteral("total")));
            x.push_back(f.valor(i, QStringLiteral("forma_pago")));
        } else {
            // These six names must stay in the same order as the six columns after Cliente.
            for (const char *c : {"domicilio", "subtotal", "descto", "total", "productos", "observaciones"})
                x.push_back(f.valor(i, QString::fromLatin1(c)));
        }
        r.filas.push_back(std::move(x));
    }
    return r;
}

} // namespace vendaroad::disenos
