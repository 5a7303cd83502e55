// Invoicing's printed values and the layout designer's file handling.
#include "pos/cashier/invoicing/Facturacion.h"

#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

using plat::Moneda;

namespace {

// Indexed by QDate::month() - 1, so months 1 to 12 map to entries 0 to 11; day 5 of the third
// month prints as "05 / mar / " followed by the four-digit year.
const char *const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};

// "dd / mmm / yyyy".
QString fechaFactura(const QDate &d)
{
    // An invalid QDate reports month 0, which would index kMeses at -1, so it returns an empty
    // text before the month is looked up.
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1 / %2 / %3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(kMeses[d.month() - 1]))
        .arg(d.year());
}

// Money is stored as plain text here. dibujaFactura parses it back and adds thousands separators,
// but only for elements marked dinero.
QString plano(Moneda m)
{
    return m.texto(Moneda::Formato::Plano);
}

} // namespace

QString mensajeSinFormato()
{
    return QStringLiteral(
        "No se encontró el formato de la factura! Pongase en contacto con el distribuidor del programa!");
}

// The keys match the names in camposFactura(), so a designer field prints the value inserted here.
// The date is dm_'s operation date, not the clock. Without an empresa, the company fields and both
// pictures are absent: QHash::value then gives an empty text or a null image, and dibujaFactura
// prints nothing for them.
ValoresFactura Facturacion::valores(const FilaFacturaCaja &f, const ClienteFactura &c,
                                    const std::optional<EmpresaFactura> &empresa) const
{
    ValoresFactura v;
    auto &m = v.campos;
    m.insert(QStringLiteral("fecha"), fechaFactura(dm_.fechaOperacion.date()));
    m.insert(QStringLiteral("factura.FOLIO"), QString::number(f.folio));
    m.insert(QStringLiteral("factura.CONSEC"), QString::number(f.consec));
    m.insert(QStringLiteral("factura.SUBTOTAL"), plano(f.subtotal));
    m.insert(QStringLiteral("factura.DESCTO"), plano(f.descto));
    m.insert(QStringLiteral("factura.IMPTOS"), plano(f.imptos));
    m.insert(QStringLiteral("factura.PROPINA"), plano(f.propina));
    m.insert(QStringLiteral("factura.TOTAL"), plano(f.total));
    m.insert(QStringLiteral("factura.TOTAL_LETRA"), f.totalLetra);
    m.insert(QStringLiteral("factura.FORMA_PAGO"), f.formaPago);
    m.insert(QStringLiteral("factura.FOLIO_FACT"), QString::number(f.folioFact));
    m.insert(QStringLiteral("factura.REFERENCIA_FP"), f.referencia);
    m.insert(QStringLiteral("cliente.NOMBRE_COMPLETO"), c.nombreCompleto());
    m.insert(QStringLiteral("cliente.DOMICILIO"), c.domicilio());
    m.insert(QStringLiteral("cliente.CIUDAD_EDO"), c.ciudadEdo());
    m.insert(QStringLiteral("cliente.CP"), c.cp);
    m.insert(QStringLiteral("cliente.RFC"), c.rfc);
    m.insert(QStringLiteral("cliente.TELEFONO"), c.telefono);
    if (empresa) {
        const EmpresaFactura &e = *empresa;
        m.insert(QStringLiteral("empresa.nombre"), e.nombre);
        m.insert(QStringLiteral("empresa.calle_num"), e.calleNum);
        m.insert(QStringLiteral("empresa.colonia"), e.colonia);
        m.insert(QStringLiteral("empresa.ciudad"), e.ciudad);
        m.insert(QStringLiteral("empresa.estado"), e.estado);
        m.insert(QStringLiteral("empresa.cp"), e.cp);
        m.insert(QStringLiteral("empresa.tel_1"), e.tel1);
        m.insert(QStringLiteral("empresa.tel_2"), e.tel2);
        // With tel1 "555" and no tel2 this gives "Tel. 555"; with tel2 "666" it gives "Tels. 555,
        // 666".
        m.insert(QStringLiteral("empresa.telefonos"), e.tel2.isEmpty()
                                                          ? QStringLiteral("Tel. ") + e.tel1
                                                          : QStringLiteral("Tels. ") + e.tel1 + QStringLiteral(", ") + e.tel2);
        m.insert(QStringLiteral("empresa.lugar"), e.ciudad + QStringLiteral(", ") + e.estado);
        m.insert(QStringLiteral("empresa.rfc"), e.rfc);
        m.insert(QStringLiteral("empresa.num_aprobacion"), e.numAprobacion);
        m.insert(QStringLiteral("empresa.fecha_aprobacion"), fechaFactura(e.fechaAprobacion.date()));
        m.insert(QStringLiteral("empresa.folio_ini"), QString::number(e.folioIni));
        m.insert(QStringLiteral("empresa.folio_fin"), QString::number(e.folioFin));
        // QImage::fromData on empty or unreadable bytes yields a null image, which dibujaFactura
        // skips when printing.
        v.imagenes.insert(QStringLiteral("logo"), QImage::fromData(e.logo));
        v.imagenes.insert(QStringLiteral("cbb"), QImage::fromData(e.cbb));
    }
    return v;
}

// The right is requested with sinSupervisor(). On refusal the page stays as it was and focus
// returns to the rfc box.
void Facturacion::abreDisenador()
{
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kEditarFormatoFactura).sinSupervisor())) {
        foco = Foco::Rfc;
        return;
    }
    pagina = Pagina::Diseno;
}

// It replaces any layout the designer held. On failure diseno is left empty, so guardarDiseno
// writes nothing until a later Abrir succeeds.
bool Facturacion::abrirDiseno()
{
    diseno = cargaFormato(archivoFormato());
    if (!diseno) {
        error(mensajeSinFormato());
        return false;
    }
    return true;
}

// After a successful save the held layout is dropped, so further edits need another Abrir. On a
// failed write it is kept so the user can retry.
bool Facturacion::guardarDiseno()
{
    if (!diseno)
        return false;
    if (!guardaFormato(*diseno, archivoFormato())) {
        error(QStringLiteral("No se pudo guardar el formato de la factura!"));
        return false;
    }
    diseno.reset();
    return true;
}

// Any edits not saved are discarded.
void Facturacion::regresarDiseno()
{
    diseno.reset();
    pagina = Pagina::Factura;
}

} // namespace vendaro
