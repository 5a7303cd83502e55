/*
 * Provides the payment tests' scripted cashier, a helper that applies one payment method, and a
 * fixture for paying checks. The fixture signs in as the cashier and grants the payment rights. It
 * sends printing to a spool folder and reads back payment rows and print jobs. The dialog callback
 * captures the CajeroGuion member, so a test can still change usuario or paga after SetUp.
 */
#include "tests/checks/AyudaPago.h"

#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "pos/shell/data/Codigos.h"

#include <QDir>
#include <QFile>

namespace vendaro {

DialogoPago CajeroGuion::dialogo()
{
    // Each display increments veces, runs alMostrar and then the scripted user. It returns true
    // only when paga leads to Cerrar; otherwise it cancels and returns false.
    return [this](PagaCta &p) {
        ++veces;
        p.alMostrar();
        if (usuario)
            usuario(p);
        if (paga)
            return p.paga() == PagaCta::Resultado::Cerrar;
        p.cancela();
        return false;
    };
}

PagaCta::Resultado aplicaForma(PagaCta &p, int idFp, const QString &importe, const QString &referencia)
{
    const auto &e = p.entradas();
    // Only the first entry with the method's id is used. A reference is written only if it is
    // non-empty, and actual is set so that selFormaPago applies that entry.
    for (int i = 0; i < int(e.size()); ++i) {
        if (e[size_t(i)].forma.idFp != idFp)
            continue;
        if (!referencia.isEmpty())
            p.escribeReferencia(i, referencia);
        p.escribeImporte(i, importe);
        p.actual = i;
        return p.selFormaPago();
    }
    ADD_FAILURE() << "no payment method " << idFp;
    return PagaCta::Resultado::Nada;
}

void PagoBase::SetUp()
{
    CuentasBase::SetUp();
    comoCajero();
    preguntas->guion().setAceptaAvisos(true);
    dm->idCajero = 2;
    dm->nombreCajero = QStringLiteral("CAJERO");
    dm->nombreSucursal = QStringLiteral("SUCURSAL CENTRO");
    // These three processes are granted to the cashier profile so that paying, authorized methods
    // and method changes are allowed.
    for (int p : {proceso::kPagarCuenta, proceso::kFormaPagoAutorizada, proceso::kCambiarFormaPago})
        permiso(kCajero.perfil, p, true);
    spool = files.dir + QStringLiteral("spool");
    // Print jobs become files in the spool folder under the printer name "CAJA".
    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool, QStringLiteral("CAJA")));
    pago = std::make_unique<ComandosPago>(*dm, *preguntas, *marco, *lista, cajero.dialogo());
}

void PagoBase::TearDown()
{
    // The payment commands are dropped before the printer backend is cleared and before the base
    // fixture tears down.
    pago.reset();
    plat::setBackend(nullptr);
    CuentasBase::TearDown();
}

void PagoBase::cuentaImpresa(int folio, double total, int cliente, double propina)
{
    cuenta({.folio = folio, .mesa = QString::number(folio), .impresa = 1, .total = total, .propina = propina});
    // The customer is set only for ids above 0, and this update matches on folio alone.
    if (cliente > 0)
        ejecuta(QStringLiteral("update t_cuentas_enc set id_cliente = :c, cliente = 'CLIENTE' where folio = :f"),
                {{"c", cliente}, {"f", folio}});
}

void PagoBase::selecciona(int folio)
{
    lista->refresca();
    ASSERT_TRUE(lista->localizaFolio(folio));
}

QStringList PagoBase::pagos(int folio)
{
    QStringList out;
    // Reads partida 1, 2 and onward, stopping at the first missing row. Rows 1 and 2 give two
    // entries, and 3 ends the loop.
    for (int partida = 1;; ++partida) {
        const QVariant v = valor(QStringLiteral("select id_fp || ':' || cast(importe as numeric(18,2)) || ':' || "
                                                "cast(importe_mn as numeric(18,2)) from t_cuentas_fp "
                                                "where id_sucursal = 1 and folio = :f and partida = :p"),
                                 {{"f", folio}, {"p", partida}});
        if (v.isNull())
            break;
        out << v.toString();
    }
    return out;
}

double PagoBase::creditoUsado(int cliente)
{
    return valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = :c"), {{"c", cliente}})
        .toDouble();
}

QList<QByteArray> PagoBase::trabajos(const QString &documento) const
{
    QList<QByteArray> out;
    QString patron = documento;
    // "NOTA DE VENTA" becomes the pattern "*_NOTA_DE_VENTA.prn", sorted by file name. A file that
    // cannot be read adds an empty array.
    patron.replace(u' ', u'_');
    for (const QString &n :
         QDir(spool).entryList({QStringLiteral("*_") + patron + QStringLiteral(".prn")}, QDir::Files, QDir::Name)) {
        QFile f(QDir(spool).filePath(n));
        out << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return out;
}

} // namespace vendaro
