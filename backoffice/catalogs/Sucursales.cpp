/*
 * Implements the branches catalog with its two side pages, and the parameters editor. Sucursales
 * opens the payment methods or letters page for a listed branch after a permission check, keeps
 * that page's rows in memory, and writes them through ServicioSucursales on regresa. Parametros
 * reads every parameter when shown and filters them by tipo_. It keeps at most one edited row
 * unposted at a time. guardar, cancelar or alCerrar end the session on trCatalogos, and terminado_
 * keeps alCerrar from ending it twice.
 */
#include "backoffice/catalogs/Sucursales.h"

#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <QDate>

namespace vendaroad {

namespace {

const char *const kGuardarCambios = "Desea guardar los cambios realizados?";
const char *const kDatosGenerales = "select id, nombre from t_datos_generales order by id";

bool autorizaProceso(TdmCat &cat, int proceso)
{
    if (cat.dm.permite(proceso))
        return true;
    comun::muestraError(textoAccesoDenegado(proceso), QStringLiteral("Error"));
    return false;
}

} // namespace

// A turn outside 1 to 3 gives an empty string.
QString nombreTurno(int turno)
{
    switch (turno) {
    case 1: return QStringLiteral("Matutino");
    case 2: return QStringLiteral("Vespertino");
    case 3: return QStringLiteral("Nocturno");
    }
    return QString();
}

Sucursales::Sucursales(TdmCat &dm)
    : Catalogo(dm, proceso::kSucursales, Datos::Sucursales, Datos::Sucursales), servicio_(dm)
{
}

std::vector<std::pair<int, QString>> Sucursales::datosGenerales()
{
    // The transaction is started first because the query runs in trCatalogos.
    dm_.iniciaCatalogos();
    std::vector<std::pair<int, QString>> r;
    fb::Query q(dm_.trCatalogos, QString::fromLatin1(kDatosGenerales));
    q.execute();
    while (q.next())
        r.emplace_back(q.value(0).toInt(), q.value(1).toString());
    return r;
}

bool Sucursales::completo()
{
    if (tiene(QStringLiteral("descripcion")) && tiene(QStringLiteral("id_datos_generales")))
        return true;
    comun::muestraAdvertencia(QString::fromUtf8(kRequeridos), QStringLiteral("Advertencia"));
    return false;
}

void Sucursales::borraRegistro(const Registro &r)
{
    // The delete goes through borraSucursal with id_sucursal taken from the row as originally
    // read.
    servicio_.borraSucursal(r.original.value(QStringLiteral("id_sucursal")).toInt());
}

bool Sucursales::abreFormasPago(int fila)
{
    if (enRegistro() || fila < 0 || fila >= int(filas().size()))
        return false;
    if (!autorizaProceso(dm_, codigo() + proceso::kFormasPagoSucOffset))
        return false;
    // Opening is blocked while a record is edited. The page's rows replace any read earlier.
    formasPago_ = servicio_.formasPago(filas()[size_t(fila)].value(QStringLiteral("id_sucursal")).toInt());
    pagina_ = Pagina::FormasPago;
    return true;
}

bool Sucursales::abreCartas(int fila)
{
    if (enRegistro() || fila < 0 || fila >= int(filas().size()))
        return false;
    if (!autorizaProceso(dm_, codigo() + proceso::kCartasSucOffset))
        return false;
    cartas_ = servicio_.cartas(filas()[size_t(fila)].value(QStringLiteral("id_sucursal")).toInt());
    pagina_ = Pagina::Cartas;
    return true;
}

bool Sucursales::regresa()
{
    try {
        // Only the shown page's rows are written; with Pagina::Ninguna nothing is written and the
        // call only resets.
        if (pagina_ == Pagina::FormasPago)
            servicio_.guardaFormasPago(formasPago_);
        else if (pagina_ == Pagina::Cartas)
            servicio_.guardaCartas(cartas_);
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        return false;
    }
    // The reset happens only after a successful write, so on error the page and its rows stay.
    pagina_ = Pagina::Ninguna;
    formasPago_.clear();
    cartas_.clear();
    return true;
}

void Sucursales::cerrar()
{
    // Closing leaves the page without writing its rows.
    pagina_ = Pagina::Ninguna;
    Catalogo::cerrar();
}

Parametros::Parametros(TdmCat &cat) : cat_(cat), servicio_(cat) {}

void Parametros::alMostrar()
{
    // Until the parameters are read there is nothing to ask about when the
    // window closes (a list that cannot be read closes it at once).
    terminado_ = true;
    cat_.iniciaCatalogos();
    todos_ = servicio_.parametros();
    sucursales_ = servicio_.sucursales();
    pestana_ = Pestana::Generales;
    tipo_ = 0;
    editada_ = -1;
    // Cleared only after both reads return. An exception in between leaves terminado_ true, so
    // alCerrar asks nothing.
    terminado_ = false;
}

void Parametros::cambiaPestana(Pestana p, int filaSucursal)
{
    // Posting before the switch means the pending edit is saved under the tipo_ it was typed in.
    publica();
    pestana_ = p;
    if (p == Pestana::Generales) {
        tipo_ = 0;
        return;
    }
    cambiaSucursal(filaSucursal);
}

void Parametros::cambiaSucursal(int fila)
{
    publica();
    if (fila < 0 || fila >= int(sucursales_.size()))
        return;
    filaSucursal_ = fila;
    // tipo_ becomes the first value of the chosen pair. An out-of-range row keeps the earlier
    // tipo_, though the pending edit is still posted.
    tipo_ = sucursales_[size_t(fila)].first;
}

std::vector<Parametro> Parametros::filas() const
{
    std::vector<Parametro> r;
    for (const Parametro &p : todos_)
        if (p.tipo == tipo_)
            r.push_back(p);
    return r;
}

void Parametros::fijaValor(int fila, const QString &valor)
{
    int visto = 0;
    for (size_t i = 0; i < todos_.size(); ++i) {
        if (todos_[i].tipo != tipo_)
            continue;
        if (visto++ != fila)
            continue;
        // An edit moving to another row posts the earlier one first, since editada_ tracks only
        // one index.
        if (editada_ >= 0 && editada_ != int(i))
            publica();
        todos_[i].valor = valor;
        editada_ = int(i);
        return;
    }
}

void Parametros::publica()
{
    if (editada_ < 0)
        return;
    const Parametro &p = todos_[size_t(editada_)];
    servicio_.guardaValor(p.tipo, p.nombre, p.valor);
    editada_ = -1;
}

Parametros::Resultado Parametros::guardar()
{
    publica();
    cat_.confirmaCatalogos(false);
    // Set so a later alCerrar asks nothing.
    terminado_ = true;
    return Resultado::Cerrar;
}

Parametros::Resultado Parametros::cancelar()
{
    // Dropping editada_ first keeps the typed value from being posted. The rollback runs only when
    // the transaction is active.
    editada_ = -1;
    if (cat_.trCatalogos.active())
        cat_.trCatalogos.rollback();
    terminado_ = true;
    return Resultado::Cerrar;
}

void Parametros::alCerrar()
{
    if (terminado_)
        return;
    terminado_ = true;
    // The row being edited is posted before anything is asked, so the last
    // value typed is among the changes the question is about.
    publica();
    // With no active transaction there is nothing to keep or drop, so no question is asked.
    if (!cat_.trCatalogos.active())
        return;
    if (comun::preguntaSiNo(QString::fromUtf8(kGuardarCambios), QStringLiteral("Confirmar")) == comun::kSi)
        cat_.confirmaCatalogos(false);
    else
        cat_.trCatalogos.rollback();
}

QString Parametros::textoCheck(bool marcado)
{
    return marcado ? QStringLiteral("1") : QStringLiteral("0");
}

QString Parametros::textoFecha(const QString &tecleado)
{
    const QString t = tecleado.trimmed();
    for (const char *formato : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(formato));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    // Text that matches none of the three formats, such as an empty field, gives today's date.
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace vendaroad
