/*
 * Drives the stock movement window without widgets, for entries, exits, transfers and direct
 * entries (kinds 1 to 4). alMostrar loads the period, the warehouse and supplier lists and the
 * movement list. agregar or modificar open a header for editing, and localizaArt or buscaArticulo
 * pick the article and its stock. aplicar appends one, two or three lines per capture under one
 * group number, borraLinea removes a whole group, and guardar sends the unsaved lines in one
 * service call. aplicar and borraLinea keep the header totals, masImptos_/masTotal_ and aportes_
 * in step.
 */
#include "backoffice/inventory/Movimientos.h"

#include "backoffice/app/Codigos.h"
#include "backoffice/catalogs/Catalogo.h"
#include "backoffice/inventory/data/Cantidades.h"
#include "common/Dialogos.h"
#include "platform/Clock.h"

#include <algorithm>

namespace vendaroad {

namespace {

// Message texts are stored as UTF-8 literals and read with QString::fromUtf8.
const char *const kDebeAlmacen = "Debe seleccionar almacén!";
// The most characters a movement's reference keeps.
constexpr int kLargoReferencia = 255;
const char *const kReferenciaLarga = "El campo \"Referencia\" admite hasta 255 caracteres!";
const char *const kDebeProveedor = "Debe seleccionar proveedor!";
const char *const kDebeElAlmacen = "Debe seleccionar el almacén!";
const char *const kDebeDestino = "Debe seleccionar almacen de destino";
const char *const kSinArticulo = "No se ha definido un artículo!";
const char *const kSinCantidad = "No se ha proporcionado la cantidad!";
const char *const kSinCosto = "No se ha proporcionado el costo!";
const char *const kSinExistencia = "El atículo no tiene existencia para este movimiento!";
const char *const kNoEncontrado = "No se encontró artículo con ese código!";
const char *const kYaAplicada =
    "No se puede eliminar la partida seleccionada porque ya ha afectado existencias,se sugiere realizar un "
    "movimiento contrario (entrada ó salida) para corregir la diferencia!";
const char *const kPreguntaCancelar = "Desea cancelar el movimiento?";
const char *const kMerma = "%Merma";

using plat::Cantidad;
using plat::Moneda;

// Warns and returns the given Resultado, so each check can return in one line.
Movimientos::Resultado advierte(const char *texto, Movimientos::Resultado r = Movimientos::Resultado::Nada)
{
    comun::muestraAdvertencia(QString::fromUtf8(texto), QStringLiteral("Advertencia"));
    return r;
}

} // namespace

// Base process code of a kind; autoriza adds the action's offset. Any kind other than 1 to 3 maps
// to kDirectos.
int codigoMovimiento(int tipo)
{
    switch (tipo) {
    case 1: return proceso::kEntradas;
    case 2: return proceso::kSalidas;
    case 3: return proceso::kTraspasos;
    default: return proceso::kDirectos;
    }
}

Movimientos::Movimientos(ServicioInventario &svc, BuscaArticulo &buscador, int tipo)
    : svc_(svc), buscador_(buscador), tipo_(tipo)
{
}

QString Movimientos::titulo() const
{
    switch (tipo_) {
    case 1: return QStringLiteral("Movimientos de entrada");
    case 2: return QStringLiteral("Movimientos de salida");
    case 3: return QStringLiteral("Movimientos de traspaso");
    default: return QStringLiteral("Movimientos de entrada directa");
    }
}

void Movimientos::alMostrar()
{
    periodo = svc_.periodo();
    // Two warehouse lists are kept, and almacenes() picks one by almacenSoloPrincipales.
    principales_ = svc_.almacenes(true);
    todosAlmacenes_ = svc_.almacenes(false);
    proveedores_ = svc_.proveedores();
    // Catalogs are confirmed with true on opening; cerrar confirms them with false.
    svc_.cat.confirmaCatalogos(true);
    lista_ = svc_.movimientos(tipo_);
    enRegistro_ = false;
}

std::vector<std::pair<int, QString>> Movimientos::almacenes() const
{
    return almacenSoloPrincipales ? principales_ : todosAlmacenes_;
}

bool Movimientos::autoriza(int desplazamiento) const
{
    // The code is the kind's base plus the offset, e.g. kEntradas plus kAgregarOffset for adding
    // an entry.
    const int codigo = codigoMovimiento(tipo_) + desplazamiento;
    if (svc_.cat.dm.permite(codigo))
        return true;
    comun::muestraError(textoAccesoDenegado(codigo), QStringLiteral("Error"));
    return false;
}

void Movimientos::limpiaEntrada()
{
    codigo.clear();
    // The next capture starts at quantity 1 and cost 0.
    cantidad = QStringLiteral("1");
    costo = QStringLiteral("0");
    porciones = false;
    observaciones.clear();
    etiqueta.clear();
    // The article and its stock are cleared, so aplicar refuses until a new article is found.
    articulo_.reset();
    existencia_ = Cantidad();
}

Movimientos::Resultado Movimientos::agregar()
{
    if (!autoriza(proceso::kAgregarOffset))
        return Resultado::Nada;
    // A new movement has number 0 until guardar saves it.
    numMovimiento = sigPartida = ultPartidaAplicada = 0;
    lineas_.clear();
    aportes_.clear();
    masImptos_ = masTotal_ = Moneda();
    enc = EncabezadoMov{};
    enc.fecha = plat::Clock::today();
    enc.periodo = periodo.periodo;
    enc.anio = periodo.anio;
    enc.tipo = tipo_;
    // These flags are set before almacenes() is called below, which picks its list from
    // almacenSoloPrincipales. Entries and direct entries get supplier and cost, while transfers
    // and direct entries get a destination.
    almacenSoloPrincipales = tipo_ == 1 || tipo_ == 4;
    proveedorActivo = costoActivo = tipo_ == 1 || tipo_ == 4;
    destinoActivo = tipo_ == 3 || tipo_ == 4;
    limpiaEntrada();
    // The first supplier and the first warehouse of the chosen list are preselected.
    if (proveedorActivo && !proveedores_.empty())
        enc.idProv = proveedores_.front().first;
    if (const auto lista = almacenes(); !lista.empty())
        enc.idAlm = lista.front().first;
    enRegistro_ = true;
    return Resultado::Registro;
}

Movimientos::Resultado Movimientos::modificar(int fila)
{
    if (fila < 0 || fila >= int(lista_.size()))
        return Resultado::Nada;
    // Direct entries skip the modify permission check.
    if (tipo_ != 4 && !autoriza(proceso::kModificarOffset))
        return Resultado::Nada;
    const auto e = svc_.encabezado(lista_[size_t(fila)].mov);
    if (!e)
        return Resultado::Nada;
    enc = *e;
    enc.estatus = QStringLiteral("A");
    numMovimiento = enc.mov;
    lineas_ = svc_.lineas(numMovimiento);
    // Both counters take the last loaded partida. With 6, new lines number from 7, and borraLinea
    // refuses any line numbered 6 or lower.
    sigPartida = ultPartidaAplicada = lineas_.empty() ? 0 : lineas_.back().partida;
    // Loaded lines cannot be deleted, so aportes_ needs no record of them.
    aportes_.clear();
    masImptos_ = masTotal_ = Moneda();
    // These flags differ from agregar: only transfers get a destination, and proveedorActivo keeps
    // its earlier value.
    almacenSoloPrincipales = tipo_ == 1;
    costoActivo = tipo_ == 1 || tipo_ == 4;
    destinoActivo = tipo_ == 3;
    limpiaEntrada();
    enRegistro_ = true;
    return Resultado::Registro;
}

Cantidad Movimientos::existenciaEn(int idAlm) const
{
    // Needs an article chosen; with no stock record, the stock is zero.
    const auto e = svc_.existencia(periodo, idAlm, articulo_->id);
    return e ? cant::entre(e->existencia, articulo_->porciones) : Cantidad();
}

Movimientos::Resultado Movimientos::encuentra(const std::optional<ArticuloInv> &a)
{
    articulo_ = a;
    etiqueta = a->descripcion + QLatin1Char('(') + a->unidad + QLatin1Char(')');
    const auto e = svc_.existencia(periodo, enc.idAlm, a->id);
    // The suggested cost is costoActual (0 when absent) times the article's porciones, as plain
    // text. The stock goes through cant::entre with porciones; with no stock record, cost is "0"
    // and stock zero.
    if (e) {
        costo = Moneda::desdeDouble(e->costoActual.value_or(0) * a->porciones.aDouble()).texto(Moneda::Formato::Plano);
        existencia_ = cant::entre(e->existencia, a->porciones);
    } else {
        costo = QStringLiteral("0");
        existencia_ = Cantidad();
    }
    return Resultado::FocoCantidad;
}

Movimientos::Resultado Movimientos::localizaArt()
{
    // A warehouse is required because the stock is read for enc.idAlm.
    if (enc.idAlm == 0)
        return advierte(kDebeAlmacen, Resultado::FocoAlmacen);
    const QString texto = codigo.trimmed();
    if (texto.isEmpty())
        return Resultado::Nada;
    // Lookup order: the text as a code, then as a numeric id, then the search dialog for
    // non-numeric text.
    if (const auto a = svc_.articuloPorCodigo(texto))
        return encuentra(a);
    bool numero = false;
    const int id = texto.toInt(&numero);
    if (numero) {
        if (const auto a = svc_.articuloPorId(id))
            return encuentra(a);
        // A numeric text with no article warns and clears the article without opening the dialog.
        comun::muestraAdvertencia(QString::fromUtf8(kNoEncontrado), QStringLiteral("Advertencia"));
        etiqueta.clear();
        articulo_.reset();
        return Resultado::FocoCodigo;
    }
    const auto elegido = buscador_.busca(texto, true);
    if (!elegido || elegido->id <= 0)
        return Resultado::FocoCodigo;
    // The chosen id is written back into codigo so the field shows it.
    codigo = QString::number(elegido->id);
    if (const auto a = svc_.articuloPorId(elegido->id))
        return encuentra(a);
    return Resultado::FocoCodigo;
}

Movimientos::Resultado Movimientos::buscaArticulo()
{
    // The dialog opens with empty text, and the chosen id then runs through localizaArt as if
    // typed.
    const auto elegido = buscador_.busca(QString(), false);
    if (!elegido || elegido->id <= 0)
        return Resultado::FocoCodigo;
    codigo = QString::number(elegido->id);
    return localizaArt();
}

QString Movimientos::existenciaTexto() const
{
    // With the portions box checked, stock is shown through cant::por with porciones, the reverse
    // of the conversion in encuentra.
    if (porciones && articulo_)
        return cant::texto(cant::por(existencia_, articulo_->porciones));
    return cant::texto(existencia_);
}

void Movimientos::agregaPartida(int direccion, int idAlm, const QString &referencia, Moneda c, Cantidad q, Cantidad e)
{
    // Uses the current sigPartida and grupo_, so aplicar raises them before each call; articulo_
    // must be set.
    LineaMov l;
    l.partida = sigPartida;
    l.direccion = direccion;
    l.idAlm = idAlm;
    l.idArt = articulo_->id;
    l.articulo = articulo_->descripcion;
    l.existIni = e;
    l.cant = q;
    l.costo = c;
    // imptos is the unit tax. With cost 10, quantity 3 and tasa 16 read as a percent, the base is
    // 30 and the importe 34.80.
    l.imptos = c.porcentaje(articulo_->tasa);
    const Moneda base = c.por(q);
    l.importe = base + base.porcentaje(articulo_->tasa);
    // Entries add the quantity to the starting stock and exits subtract it.
    l.existNva = direccion == 1 ? cant::suma(e, q) : cant::resta(e, q);
    l.referencia = referencia;
    l.grupo = grupo_;
    lineas_.push_back(l);
}

Movimientos::Resultado Movimientos::aplicar()
{
    // The checks run supplier, warehouse, destination, article, quantity, cost and stock; the
    // first failure warns and returns.
    if ((tipo_ == 1 || tipo_ == 4) && enc.idProv == 0)
        return advierte(kDebeProveedor);
    if (enc.idAlm == 0)
        return advierte(kDebeElAlmacen);
    // A direct entry forwards its goods: without a destination they would
    // land in warehouse 0.
    if ((tipo_ == 3 || tipo_ == 4) && enc.idAlmDest == 0)
        return advierte(kDebeDestino);
    if (etiqueta.isEmpty() || !articulo_)
        return advierte(kSinArticulo);
    // Typed portions are converted to units with the article's porciones before the zero check.
    Cantidad q = cant::desdeTexto(cantidad);
    if (porciones)
        q = cant::entre(q, articulo_->porciones);
    if (cant::esCero(q))
        return advierte(kSinCantidad);
    // A cost that does not parse counts as zero and is refused only when cost applies.
    const Moneda c = Moneda::desdeTexto(costo).value_or(Moneda());
    if (costoActivo && c.esCero())
        return advierte(kSinCosto);
    const bool negativos = svc_.existenciasNegativas();
    const Cantidad e = existencia_;
    // True only when negative stock is not allowed and stock minus quantity is below zero. Stock 2
    // and quantity 3 leave -1, which refuses an exit or transfer; entries never check stock.
    const bool sinExistencia = !negativos && cant::resta(e, q) < Cantidad() && !cant::esCero(cant::resta(e, q));
    if ((tipo_ == 2 || tipo_ == 3) && sinExistencia)
        return advierte(kSinExistencia);

    // One group number per capture, while each line of the capture gets its own partida.
    ++grupo_;
    ++sigPartida;
    // Entries net of shrinkage; the header amounts use the gross quantity.
    const Cantidad merma = articulo_->merma;
    // Quantity 10 with merma 5 gives 10 minus 5 percent, 9.5, on the entry lines; exits and
    // transfers keep the full quantity.
    const Cantidad neta = merma > Cantidad() ? cant::resta(q, cant::porcentaje(q, merma)) : q;
    const QString conMerma =
        merma > Cantidad() ? cant::texto(merma) + QString::fromLatin1(kMerma) + observaciones : observaciones;
    switch (tipo_) {
    case 1:
        agregaPartida(1, enc.idAlm, conMerma, c, neta, e);
        break;
    case 2:
        agregaPartida(2, enc.idAlm, observaciones, c, q, e);
        break;
    case 3: {
        // A transfer is an exit from the origin and an entry into the destination, which starts
        // from the destination's own stock.
        agregaPartida(2, enc.idAlm, observaciones, c, q, e);
        ++sigPartida;
        agregaPartida(1, enc.idAlmDest, observaciones, c, q, existenciaEn(enc.idAlmDest));
        break;
    }
    default: {
        // A direct entry is an entry and an exit in the origin, then an entry in the destination,
        // all with the net quantity. The exit starts from the stock the entry left.
        agregaPartida(1, enc.idAlm, conMerma, c, neta, e);
        ++sigPartida;
        agregaPartida(2, enc.idAlm, observaciones, c, neta, cant::suma(e, neta));
        ++sigPartida;
        agregaPartida(1, enc.idAlmDest, observaciones, c, neta, existenciaEn(enc.idAlmDest));
        break;
    }
    }
    const Moneda base = c.por(q);
    const Moneda imptos = base.porcentaje(articulo_->tasa);
    // This records what this capture added, so borraLinea can subtract exactly that amount.
    aportes_[grupo_] = {imptos, base + imptos};
    enc.imptos += imptos;
    enc.total += base + imptos;
    masImptos_ += imptos;
    masTotal_ += base + imptos;
    limpiaEntrada();
    return Resultado::FocoCodigo;
}

std::vector<const LineaMov *> Movimientos::lineasVisibles() const
{
    std::vector<const LineaMov *> r;
    for (const LineaMov &l : lineas_)
        if (tipo_ <= 2 || l.direccion == 2)
            r.push_back(&l);
    return r;
}

Movimientos::Resultado Movimientos::borraLinea(int fila)
{
    // Pointers into lineas_ are used only before lineas_ changes below.
    const auto visibles = lineasVisibles();
    if (fila < 0 || fila >= int(visibles.size()))
        return Resultado::Nada;
    const LineaMov &l = *visibles[size_t(fila)];
    // Lines already saved, or loaded by modificar (partida up to ultPartidaAplicada), cannot be
    // deleted.
    if (l.aplicada || l.partida <= ultPartidaAplicada)
        return advierte(kYaAplicada);
    if (comun::preguntaSiNo(QString::fromUtf8(kPreguntaEliminar), QStringLiteral("Confirmar")) != comun::kSi)
        return Resultado::Nada;
    // The whole pair or triple goes, and exactly what its "Aplicar" added.
    const int grupo = l.grupo;
    const auto [imptos, total] = aportes_[grupo];
    enc.imptos -= imptos;
    enc.total -= total;
    masImptos_ -= imptos;
    masTotal_ -= total;
    aportes_.erase(grupo);
    // Removes every unsaved line of the group: one line, a transfer's pair or a direct entry's
    // triple.
    std::erase_if(lineas_, [grupo](const LineaMov &x) { return !x.aplicada && x.grupo == grupo; });
    return Resultado::Nada;
}

Movimientos::Resultado Movimientos::guardar()
{
    if (enc.idAlm == 0)
        return advierte(kDebeAlmacen, Resultado::FocoAlmacen);
    // With nothing captured, the save is handled as a cancel, with its question.
    if (lineas_.empty())
        return cancelar();
    // Refused before the save takes a movement number, which no failed
    // save gives back.
    if (enc.referencia.size() > kLargoReferencia)
        return advierte(kReferenciaLarga, Resultado::FocoReferencia);
    std::vector<LineaMov> nuevas;
    // Only lines not yet applied are sent.
    for (const LineaMov &l : lineas_)
        if (!l.aplicada)
            nuevas.push_back(l);
    EncabezadoMov e = enc;
    // 0 for a new movement, or the number loaded by modificar.
    e.mov = numMovimiento;
    // One unit of work: on an error nothing stays and numMovimiento keeps
    // its value (0 for a new movement), so a retry saves it once.
    svc_.guardaMovimiento(e, nuevas, masImptos_, masTotal_);
    // Reached only when the save returns; the list is re-read to show the saved movement.
    enRegistro_ = false;
    lineas_.clear();
    aportes_.clear();
    numMovimiento = 0;
    lista_ = svc_.movimientos(tipo_);
    return Resultado::Lista;
}

Movimientos::Resultado Movimientos::cancelar()
{
    // On No, the header and lines stay in edit.
    if (comun::preguntaSiNo(QString::fromUtf8(kPreguntaCancelar), QStringLiteral("Confirmar")) != comun::kSi)
        return Resultado::Nada;
    enRegistro_ = false;
    lineas_.clear();
    aportes_.clear();
    numMovimiento = 0;
    limpiaEntrada();
    lista_ = svc_.movimientos(tipo_);
    return Resultado::Lista;
}

void Movimientos::cerrar()
{
    enRegistro_ = false;
    lineas_.clear();
    aportes_.clear();
    // Lines are dropped, catalogs confirmed with false and trMovimientos committed when active.
    svc_.cat.confirmaCatalogos(false);
    if (svc_.cat.dm.trMovimientos.active())
        svc_.cat.dm.trMovimientos.commit();
}

} // namespace vendaroad
