/*
 * Holds the screen logic of the inventory checks without widgets. InformesInv loads its lists on
 * opening and keeps the user's choices in public fields. On verInforme it validates them and reads
 * stock, kardex or count rows through ServicioExistencias, and the returned Resultado tells the
 * window which field to focus or which result to show. InvFisico takes count rows read that way,
 * receives typed physical quantities and posts the differences as adjustment movements.
 * cierraPeriodo asks for and runs the period closing, and all questions and messages go through
 * the comun message-box functions.
 */
#include "backoffice/inventory/InvFisico.h"

#include "backoffice/app/Codigos.h"
#include "backoffice/catalogs/Catalogo.h"
#include "backoffice/inventory/data/Cantidades.h"
#include "common/Dialogos.h"
#include "platform/Clock.h"
#include "platform/db/UnidadTrabajo.h"

namespace vendaroad {

namespace {
// Message texts are kept as UTF-8 literals and turned into QString by u8 where they are shown.
const char *const kAdvertencia = "Advertencia";
const char *const kSinArticulo = "No ha seleccionado artículo!";
const char *const kSinAlmacen = "No ha seleccionado almacén!";
const char *const kSinGrupo = "No ha seleccionado grupo de artículos!";
const char *const kSinFechas = "Debe seleccionar las fechas de consulta!";
const char *const kTituloConteo = "Captura de inventario físico";
const char *const kPreguntaAjuste = "Se aplicarán los ajustes al inventario del sistema,Desea continuar?...";
const char *const kActualizando = "Actualizando con el inventario físico, favor de esperar...";
const char *const kErrorAjuste =
    "Error al realizar el ajuste de inventario físico, \rPor favor intente de nuevo!\rMensaje de error: ";
const char *const kAjusteHecho = "Se ha realizado el ajuste de inventario físico con éxito!";
const char *const kReferencia = "Ajuste de inventario:";
const char *const kPreguntaCierre = "El periodo actual de trabajo en almacén es: \"%1\"\rDesea realizar el cierre de este periodo?";
const char *const kCierreHecho = "El cierre de periodo se ha realizado correctamente!";

QString u8(const char *t)
{
    return QString::fromUtf8(t);
}

// Shows a warning under the common title; the callers here ignore the returned button.
int advierte(const char *texto)
{
    return comun::muestraAdvertencia(u8(texto), u8(kAdvertencia));
}

} // namespace

// ---- selection window -------------------------------------------------------

QString InformesInv::nombre(const std::vector<std::pair<int, QString>> &lista, int id)
{
    // Linear lookup of a name by id; an id absent from the list gives an empty string.
    for (const auto &[i, n] : lista)
        if (i == id)
            return n;
    return {};
}

InformesInv::Resultado InformesInv::alMostrar()
{
    // The lists are re-read on each opening, so a reopened window sees current catalogs.
    almacenes_ = svc_.almacenes();
    grupos_ = svc_.grupos();
    articulos_ = svc_.articulos();
    switch (tipo_) {
    case 1:
        titulo = QStringLiteral("Kardex");
        return Resultado::FocoDesde;
    case 2:
        titulo = u8(kTituloConteo);
        almTodos = false;
        almTodosActivo = false;
        if (!almacenes_.empty())
            almacen = almacenes_.front().first;
        return Resultado::FocoAlmacen;
    default:
        titulo = QStringLiteral("Existencias");
        return Resultado::FocoAlmacen;
    }
}

void InformesInv::eligeAlmacen(int id)
{
    almacen = id;
    almTodos = false;
}

void InformesInv::eligeGrupo(int id)
{
    grupo = id;
    grupoTodos = false;
}

void InformesInv::eligeArticulo(int id)
{
    articulo = id;
    artTodos = false;
}

void InformesInv::cambiaDesde(const QDate &fecha)
{
    desde = fecha;
    hasta = fecha;
}

InformesInv::Resultado InformesInv::verInforme()
{
    // The checks run in field order. The article is checked for every kind, but warehouse and
    // group do not apply to the kardex. Each failure warns and returns the field to focus.
    if (!artTodos && !articulo) {
        advierte(kSinArticulo);
        return Resultado::FocoArticulo;
    }
    if (tipo_ != 1) {
        if (!almTodos && !almacen) {
            advierte(kSinAlmacen);
            return Resultado::FocoAlmacen;
        }
        if (!grupoTodos && !grupo) {
            advierte(kSinGrupo);
            return Resultado::FocoGrupo;
        }
    }
    // 0 stands for all articles in the service calls below.
    const int art = artTodos ? 0 : *articulo;
    switch (tipo_) {
    case 1:
        // Both dates must be set and valid; cambiaDesde fills Hasta too, so one pick of Desde is
        // enough.
        if (!desde || !hasta || !desde->isValid() || !hasta->isValid()) {
            advierte(kSinFechas);
            return Resultado::FocoDesde;
        }
        kardex = svc_.kardex(0, art, *desde, *hasta);
        return Resultado::Kardex;
    case 2:
        // The filter is rebuilt from scratch so a group or article from an earlier run does not
        // linger. The group is passed by its name from grupos_, not by id.
        filtro = FiltroConteo{};
        filtro.idAlm = *almacen;
        if (!grupoTodos)
            filtro.grupo = nombre(grupos_, *grupo);
        if (!artTodos)
            filtro.idArt = art;
        nombreAlmacen = nombre(almacenes_, *almacen);
        conteo = svc_.conteo(filtro);
        return Resultado::Conteo;
    default:
        existencias = svc_.existencias(almTodos ? 0 : *almacen, grupoTodos ? 0 : *grupo, art);
        return Resultado::Existencias;
    }
}

void InformesInv::cerrar()
{
    // Only the stock and kardex rows are dropped; conteo, filtro and nombreAlmacen stay as read.
    existencias.clear();
    kardex.clear();
    if (svc_.cat.dm.trInformes.active())
        svc_.cat.dm.trInformes.commit();
}

// ---- physical count ---------------------------------------------------------

InvFisico::InvFisico(ServicioExistencias &svc, int idAlmacen, QString almacen, std::vector<FilaConteo> filas,
                     QString usuario)
    : svc_(svc), idAlmacen_(idAlmacen), almacen_(std::move(almacen)), filas_(std::move(filas)),
      usuario_(std::move(usuario))
{
}

void InvFisico::fijaFisico(int fila, plat::Cantidad fisico)
{
    // A row index outside the list is ignored.
    if (fila >= 0 && fila < int(filas_.size()))
        filas_[size_t(fila)].fisico = fisico;
}

InvFisico::Resultado InvFisico::procesar()
{
    // Any answer but Sí leaves the rows and the movement numbers untouched.
    if (comun::preguntaSiNo(u8(kPreguntaAjuste), QStringLiteral("Confirmar")) != comun::kSi)
        return Resultado::Nada;
    // The title and panel state are restored after the loop on success and on error alike.
    const QString original = titulo;
    titulo = u8(kActualizando);
    panelActivo = false;
    // Reset so the first positive and the first negative row each start a fresh movement. ajusta
    // returns the movement number, which later rows of the same sign pass back in, so one run
    // yields at most one entry and one exit.
    movEntrada = 0;
    movSalida = 0;
    const QString referencia = u8(kReferencia) + usuario_;
    const QDate hoy = plat::Clock::today();
    Resultado r = Resultado::Aplicado;
    try {
        for (FilaConteo &f : filas_) {
            const plat::Cantidad a = f.ajuste();
            // Rows with no difference post nothing and keep their recorded stock.
            if (a == plat::Cantidad())
                continue;
            // An exit receives the amount made positive by subtracting it from zero; an adjustment
            // of -3 posts 3 units out.
            if (a > plat::Cantidad())
                movEntrada = svc_.ajusta(movEntrada, idAlmacen_, hoy, f.idArt, a, 1, referencia);
            else
                movSalida = svc_.ajusta(movSalida, idAlmacen_, hoy, f.idArt, cant::resta(plat::Cantidad(), a), 2,
                                        referencia);
            // This runs only after the posting returns, so the row whose posting throws keeps its
            // recorded stock.
            f.existencia = f.fisico;
            if (avance)
                avance();
        }
    } catch (const fb::Error &e) {
        // fb::Error is shown through fb::mensajeUsuario and other exceptions with what(). Either
        // way the loop ends, and adjustments already posted stay.
        comun::muestraError(u8(kErrorAjuste) + fb::mensajeUsuario(e), QStringLiteral("Error"));
        r = Resultado::Error;
    } catch (const std::exception &e) {
        comun::muestraError(u8(kErrorAjuste) + QString::fromLocal8Bit(e.what()), QStringLiteral("Error"));
        r = Resultado::Error;
    }
    panelActivo = true;
    titulo = original;
    // This last call repaints with the restored title and panel.
    if (avance)
        avance();
    if (r == Resultado::Aplicado)
        comun::muestraInformacion(u8(kAjusteHecho), u8("Información"));
    return r;
}

bool InvFisico::autorizaImpresion() const
{
    // With no rows, printing is refused without a message.
    if (filas_.empty())
        return false;
    if (!svc_.cat.dm.permite(proceso::kFisicoImprimir)) {
        comun::muestraError(textoAccesoDenegado(proceso::kFisicoImprimir), QStringLiteral("Error"));
        return false;
    }
    return true;
}

void InvFisico::salir()
{
    filas_.clear();
    // The rows are dropped and the catalogs confirmed with false.
    svc_.cat.confirmaCatalogos(false);
}

// ---- period closing ---------------------------------------------------------

QString nombreMes(int mes)
{
    static const char *const meses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                        "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // Months outside 1..12 give an empty name.
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(meses[mes - 1]) : QString();
}

ResultadoCierre cierraPeriodo(ServicioExistencias &svc, const std::function<void()> &cierraHija)
{
    const int periodo = svc.periodoCierre();
    // The question shows periodoCierre's value as a month name, so a value outside 1..12 shows an
    // empty name.
    if (comun::preguntaSiNo(u8(kPreguntaCierre).arg(nombreMes(periodo)), QStringLiteral("Confirmar")) != comun::kSi)
        return ResultadoCierre::No;
    try {
        // Anything thrown while closing the child window is swallowed, so the closing still runs.
        if (cierraHija)
            cierraHija();
    } catch (...) {
    }
    // An fb::Error here propagates, and the success message is then skipped.
    svc.cierraPeriodo(periodo);
    comun::muestraInformacion(u8(kCierreHecho), u8("Información"));
    return ResultadoCierre::Cerrado;
}

} // namespace vendaroad
