/*
 * Scripts the sale dialogs and sets up a cashier terminal for the counter-sales tests.
 * DialogosGuion answers price and payment dialogs from queues of callbacks that tests fill in
 * advance, in order. SetUp runs the base setup and then makes the user the cashier, sends printing
 * to a spool folder, adds two products and writes the settings file. Only after that does it build
 * a Mostrador, whose Ventas reads that file. The helpers drive sales through Ventas and read the
 * results back with SQL, and TearDown undoes these steps in reverse.
 */
#include "tests/cashier/sales/AyudaVentas.h"

#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"

#include <QDir>
#include <QFile>

namespace vendaro {

// Each call uses up the next queued answer. If nothing is queued, the dialog is counted in
// sinRespuesta and reported as cancelled.
bool DialogosGuion::precios(Precios &p)
{
    if (precios_.isEmpty()) {
        ++sinRespuesta;
        return false;
    }
    return precios_.dequeue()(p);
}

bool DialogosGuion::pagaVenta(PagoVenta &p)
{
    // Recorded before the empty-queue check, so an unanswered dialog is still captured.
    ultimoPago = p;
    if (pagos_.isEmpty()) {
        ++sinRespuesta;
        return false;
    }
    const bool r = pagos_.dequeue()(p);
    // Recorded again so ultimoPago holds any amounts the script filled in.
    ultimoPago = p;
    return r;
}

std::function<bool(PagoVenta &)> pagaCon(std::vector<std::pair<int, double>> importes)
{
    // Captures the list by value. Pairs whose id matches no form are ignored, and for a repeated
    // id the later pair wins. For example, {{1, 40}} sets both amounts of method 1 to 40. The
    // dialog is always accepted.
    return [importes](PagoVenta &p) {
        for (const auto &[id, importe] : importes)
            for (FormaPagoVenta &f : p.formas)
                if (f.idFp == id) {
                    f.importe = Moneda::desdeDouble(importe);
                    f.importeMn = Moneda::desdeDouble(importe);
                }
        return true;
    };
}

Mostrador::Mostrador(Tdm &dm, PreguntasFrenteGuion &preguntas, Marco &marco, const QString &ajustes)
{
    // Created before Ventas, which takes a reference to it. Members are destroyed in reverse
    // order, so ventas goes before dialogos and intercambio.
    intercambio = std::make_unique<Intercambio>(dm);
    ventas = std::make_unique<Ventas>(dm, preguntas, dialogos, marco, *intercambio);
    // Reads the settings file at `ajustes`. The result is not checked here.
    ventas->alMostrar(ajustes);
}

void VentasBase::SetUp()
{
    CuentasBase::SetUp();
    comoCajero();
    // The signed-in user also acts as the cashier for the sales.
    dm->idCajero = dm->idUsuario;
    dm->nombreCajero = dm->nombreUsuario;
    // tickets() reads this same folder.
    spool = files.dir + QStringLiteral("spool");
    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool, QStringLiteral("CAJA")));
    // precio2 and precio3 are the price less 2 and less 4. The drink gets 18 and 16, and the salsa
    // 48 and 46. The salsa has an empty bar code, so it can only be found by its id.
    for (const auto &[id, desc, precio, cb] :
         {std::tuple{kRefresco, "REFRESCO 355 ML", 20.0, "2001"}, std::tuple{kSalsa, "SALSA VERDE", 50.0, ""}})
        ejecuta(QStringLiteral("insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, "
                               "precio3, costo, codigo_barras, id_lugar_impresion, existencia, requiere_nota) "
                               "values (:id, :d, 33, 1, :p, :p2, :p3, 5, :cb, 1, 0, 0)"),
                {{"id", id}, {"d", QString::fromUtf8(desc)}, {"p", precio}, {"p2", precio - 2}, {"p3", precio - 4},
                 {"cb", QString::fromLatin1(cb)}});
    // Must be written before the Mostrador is built, because its alMostrar reads this file.
    ruta = escribeAjustes();
    caja = std::make_unique<Mostrador>(*dm, *preguntas, *marco, ruta);
    ventas = caja->ventas.get();
}

void VentasBase::TearDown()
{
    // The terminal is built on dm, preguntas and marco, so it is destroyed before the print
    // backend is cleared and the base teardown runs.
    caja.reset();
    plat::setBackend(nullptr);
    CuentasBase::TearDown();
}

QString VentasBase::escribeAjustes(const QString &servidor, const QString &extra)
{
    const QString r = files.dir + QStringLiteral("vendixPDV.ini");
    QFile f(r);
    // A failed open only records a failure. The write then fails and the path is still returned.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "no se pudo escribir " << r.toStdString();
    // `extra` goes after the fixed keys, so a test can add lines.
    f.write(QStringLiteral("[vendixPDV]\nsucursal=1\nservidor=%1\npuerto=5151\nutiliza_timer=0\ntiempo_timer=60\n"
                           "tiempo_espera=9\ntexto_precio1=Publico\ntexto_precio2=Mayoreo\ntexto_precio3=Especial\n%2")
                .arg(servidor, extra)
                .toUtf8());
    return r;
}

std::unique_ptr<Terminal> VentasBase::segundaCaja()
{
    auto t = segunda(true);
    // Same cashier setup as SetUp, applied to the second terminal.
    t->dm->idCajero = t->dm->idUsuario;
    t->dm->nombreCajero = t->dm->nombreUsuario;
    return t;
}

void VentasBase::teclea(Ventas &v, const QString &codigo)
{
    // enter() acts on whatever is in codigoTexto.
    v.codigoTexto = codigo;
    v.enter();
}

int VentasBase::ventaPagada(double cantidad, std::vector<std::pair<int, double>> pagos)
{
    // Sets the quantity first, then code "2001" adds the drink. With the defaults, 2 × 20 = 40,
    // which matches the payment {{1, 40}}.
    ventas->codigoTexto = QString::number(cantidad);
    ventas->teclaCantidad();
    teclea(*ventas, QStringLiteral("2001"));
    caja->dialogos.respondePago(pagaCon(std::move(pagos)));
    // The largest folio before paying. If pagar creates no sale (for example, antes 7 and still 7
    // afterwards), the result is 0; otherwise it is the new folio, such as 8.
    const int antes = valor(QStringLiteral("select coalesce(max(folio), 0) from t_cuentas_enc where id_sucursal = 1"))
                          .toInt();
    ventas->pagar();
    return valor(QStringLiteral("select coalesce(max(folio), 0) from t_cuentas_enc where id_sucursal = 1")).toInt() >
                   antes
               ? valor(QStringLiteral("select max(folio) from t_cuentas_enc where id_sucursal = 1")).toInt()
               : 0;
}

int VentasBase::ventaGuardada(int idCliente, double cantidad)
{
    ventas->fijaCliente(idCliente, QStringLiteral("JUAN PÉREZ"));
    ventas->codigoTexto = QString::number(cantidad);
    ventas->teclaCantidad();
    teclea(*ventas, QStringLiteral("2001"));
    // Queued before pagar, so the question is answered "No" and the sale is saved unpaid.
    preguntas->guion().respondeMensaje(respuesta::kNo); // "Desea pagar la venta en este momento?"
    ventas->pagar();
    // There is no before/after check here, so a sale that was not saved returns the previous
    // largest folio.
    return valor(QStringLiteral("select max(folio) from t_cuentas_enc where id_sucursal = 1")).toInt();
}

QVariant VentasBase::enc(int folio, const QString &columna)
{
    // The column comes from the test's own fixed names.
    return valor(QStringLiteral("select ") + columna +
                     QStringLiteral(" from t_cuentas_enc where id_sucursal = 1 and folio = :f"),
                 {{"f", folio}});
}

double VentasBase::existencia(int articulo)
{
    // Adds up every row for article `articulo` in warehouse 1, giving 0 when it has no rows.
    return valor(QStringLiteral("select coalesce(sum(existencia), 0) from t_existencias where id_alm = 1 and id_art = :a"),
                 {{"a", articulo}})
        .toDouble();
}

QList<QByteArray> VentasBase::tickets() const
{
    QList<QByteArray> out;
    // Files are sorted by name. An unreadable file still adds an empty entry, so the count still
    // matches the number of files.
    for (const QString &n :
         QDir(spool).entryList({QStringLiteral("*_Ticket.prn")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(spool).filePath(n));
        out << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return out;
}

void VentasBase::sinTransacciones(Tdm &d)
{
    // All three transactions of `d` must be closed.
    EXPECT_FALSE(d.trCaptura.active());
    EXPECT_FALSE(d.trFlash.active());
    EXPECT_FALSE(d.trConsultas.active());
}

} // namespace vendaro
