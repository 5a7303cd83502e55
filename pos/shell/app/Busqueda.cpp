/*
 * A table model over the rows the search service returns, and the dialog logic that fills it.
 * busca drops any earlier list, loads customers or products according to modo, and marks the list
 * open. acepta turns the chosen row's code into a whole customer or product through the service.
 * acepta and cancela both close the list and clear the initial text. A closed list answers no rows
 * and no choice.
 */
#include "pos/shell/app/Busqueda.h"

#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// Column names for value(), in the order celda maps columns 0 to 3; kNumColumnas must equal the
// length of this array and of both heading arrays.
const char *const kColumnas[] = {"CODIGO", "DESCRIPCION", "OTRO", "EXISTENCIA"};
constexpr int kNumColumnas = 4;
// Headings of the grid: a customer has no stock.
const char *const kTitulosClientes[] = {"CODIGO", "NOMBRE", "TELEFONO", ""};
const char *const kTitulosArticulos[] = {"CODIGO", "DESCRIPCION", "PRECIO", "EXISTENCIA"};

QVariant celda(const FilaBusqueda &f, int columna)
{
    switch (columna) {
    case 0: return f.codigo;
    case 1: return f.descripcion;
    case 2: return f.otro;
    case 3: return f.existencia;
    default: return {};
    }
}

} // namespace

// ------------------------------------------------------------- ModeloBusqueda

void ModeloBusqueda::carga(std::vector<FilaBusqueda> filas)
{
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

void ModeloBusqueda::fijaModo(ModoBusqueda modo)
{
    modo_ = modo;
    // Headings depend only on modo_, so the rows stay and only the four header sections are
    // announced as changed.
    emit headerDataChanged(Qt::Horizontal, 0, kNumColumnas - 1);
}

const FilaBusqueda *ModeloBusqueda::fila(int i) const
{
    // Null for any index outside the rows, e.g. -1 when nothing is selected, or 5 in a list of 5.
    return (i >= 0 && i < int(filas_.size())) ? &filas_[size_t(i)] : nullptr;
}

QVariant ModeloBusqueda::value(int i, const QString &columna) const
{
    const FilaBusqueda *f = fila(i);
    if (!f)
        return {};
    // Linear scan ignoring case, so "descripcion" reads column 1; an unknown name gives an empty
    // QVariant.
    for (int c = 0; c < kNumColumnas; ++c)
        if (columna.compare(QLatin1String(kColumnas[c]), Qt::CaseInsensitive) == 0)
            return celda(*f, c);
    return {};
}

int ModeloBusqueda::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(filas_.size());
}

int ModeloBusqueda::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kNumColumnas;
}

QVariant ModeloBusqueda::data(const QModelIndex &index, int role) const
{
    const FilaBusqueda *f = index.isValid() ? fila(index.row()) : nullptr;
    // Only the display and edit roles carry the cell; every other role falls to the view's
    // defaults.
    if (!f || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return celda(*f, index.column());
}

QVariant ModeloBusqueda::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headers and sections outside the four columns keep the base class's answer.
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kNumColumnas)
        return QAbstractTableModel::headerData(section, o, role);
    return QString::fromLatin1(modo_ == ModoBusqueda::Clientes ? kTitulosClientes[section]
                                                               : kTitulosArticulos[section]);
}

// ------------------------------------------------------------------ Busqueda

Busqueda::Busqueda(Tdm &dm) : servicio_(dm) {}

int Busqueda::filas() const
{
    return abierta_ ? resultado_.rowCount() : 0;
}

QString Busqueda::alMostrar()
{
    eleccion_ = {};
    if (textoInicial.isEmpty())
        return {};
    // Copied before clearing, so the text searched and returned is the one set, and the next
    // showing starts empty unless it is set again.
    const QString texto = textoInicial;
    textoInicial.clear();
    busca(texto);
    return texto;
}

int Busqueda::busca(const QString &texto)
{
    // If the service call throws, the list is left closed and empty rather than showing the old
    // rows.
    cierraLista();
    resultado_.carga(modo == ModoBusqueda::Clientes ? servicio_.clientes(texto) : servicio_.articulos(texto));
    abierta_ = true;
    return resultado_.rowCount();
}

void Busqueda::acepta(int fila)
{
    eleccion_ = {};
    // A closed list or a row outside it gives no choice, so eleccion_ stays empty, as after
    // "Cancelar".
    const FilaBusqueda *elegida = abierta_ ? resultado_.fila(fila) : nullptr;
    if (elegida) {
        if (modo == ModoBusqueda::Clientes)
            eleccion_.cliente = servicio_.cliente(elegida->codigo);
        else
            eleccion_.producto = servicio_.producto(elegida->codigo);
    }
    cierraLista();
    textoInicial.clear();
}

void Busqueda::cancela()
{
    cierraLista();
    eleccion_ = {};
    textoInicial.clear();
}

void Busqueda::cierraLista()
{
    resultado_.clear();
    abierta_ = false;
}

} // namespace vendaro
