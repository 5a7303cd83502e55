#include "Busqueda.h"

#include "Tdm.h"

namespace {

// The text is one bound pattern, so quotes and any other character are
// searched as typed and never change the statement.
const char *const kClientes =
    "select id_cliente as codigo, "
    " cast(coalesce(nombre, '') || ' ' || coalesce(a_paterno, '') || ' ' || coalesce(a_materno, '') "
    "   as varchar(120)) as descripcion, "
    " telefono as otro, ' ' as existencia "
    "from t_clientes "
    "where upper(nombre) like :patron or upper(a_paterno) like :patron or upper(a_materno) like :patron "
    "   or upper(rfc) like :patron or telefono like :patron "
    "order by 2";

const char *const kArticulos =
    "select id_producto as codigo, descripcion, precio as otro, existencia "
    "from t_productos "
    "where upper(descripcion) like :patron and id_producto > 0 "
    "order by 2";

// The customer and product datasets of the data module are reopened on the
// chosen key so that they hold exactly that row, or closed.
void reabreCliente(Tdm &dm, int codigo)
{
    dm.qrDatosCte.close();
    dm.qrDatosCte.bind({{"id_cliente", codigo}, {"rfc_cliente", QStringLiteral("NULO")}});
    dm.qrDatosCte.execute();
    dm.qrDatosCte.next();
}

void reabreProducto(Tdm &dm, int codigo)
{
    dm.qrProducto.close();
    dm.qrProducto.bind({{"producto", codigo}, {"cb", QStringLiteral("NULO")}});
    dm.qrProducto.execute();
    dm.qrProducto.next();
}

void cierraEntregas(Tdm &dm)
{
    dm.qrDatosCte.close();
    dm.qrProducto.close();
}

} // namespace

Busqueda::Busqueda(Tdm &dm)
    : dm_(dm), qrBuscaCte_(dm.trCaptura), resultado_(std::make_unique<fb::ResultModel>())
{
}

Busqueda::~Busqueda() = default;

int Busqueda::filas() const
{
    return abierta_ ? resultado_->rowCount() : 0;
}

QString Busqueda::alMostrar()
{
    if (textoInicial.isEmpty())
        return {};
    const QString texto = textoInicial;
    textoInicial.clear();
    busca(texto);
    return texto;
}

int Busqueda::busca(const QString &texto)
{
    dm_.trCaptura.startIfIdle();
    cierraLista();
    qrBuscaCte_.setSql(QString::fromLatin1(modo == ModoBusqueda::Clientes ? kClientes : kArticulos));
    qrBuscaCte_.setParam(QStringLiteral("patron"), QStringLiteral("%") + texto + QStringLiteral("%"));
    qrBuscaCte_.execute();
    // The rows are kept by the model; the cursor is not left open on
    // trCaptura, which other screens commit.
    resultado_->load(qrBuscaCte_);
    qrBuscaCte_.close();
    abierta_ = true;
    return resultado_->rowCount();
}

void Busqueda::acepta(int fila)
{
    if (abierta_ && fila >= 0 && fila < resultado_->rowCount()) {
        const int codigo = resultado_->value(fila, QStringLiteral("codigo")).toInt();
        if (modo == ModoBusqueda::Clientes) {
            dm_.idCliente = codigo;
            dm_.nombreCliente = resultado_->value(fila, QStringLiteral("descripcion")).toString();
            reabreCliente(dm_, codigo);
        } else {
            reabreProducto(dm_, codigo);
        }
    }
    cierraLista();
    textoInicial.clear();
}

void Busqueda::cancela()
{
    cierraLista();
    cierraEntregas(dm_);
    textoInicial.clear();
}

void Busqueda::cierraLista()
{
    qrBuscaCte_.close();
    resultado_->clear();
    abierta_ = false;
}
