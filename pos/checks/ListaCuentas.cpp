/*
 * Keeps the open-checks list and its selection in step: refresca reads every check, aplicaFiltro
 * copies those the waiter filter lets through into the shown rows, and fijaActual moves the
 * selected row and reads that check's lines, putting the selected line on the first one. Row and
 * line indexes are -1 when nothing is selected, and each accessor checks its index against its
 * vector before handing out a pointer. Those pointers point into vectors that the next reading or
 * filter change rebuilds, so callers copy the folio or keys first, as refresca itself does.
 */
#include "pos/checks/ListaCuentas.h"

#include "platform/Clock.h"
#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

void ListaCuentas::refresca()
{
    // The folio, comanda and partida are copied out before the reading, because these pointers
    // point into vectors the reading clears.
    const FilaCuenta *antes = cuentaActual();
    const int folio = antes ? antes->folio : 0;
    const LineaVista *l = lineaSeleccionada();
    const int comanda = l ? l->comanda : 0, partida = l ? l->partida : 0;
    // The list and the selected check's lines in one reading, committed once.
    fb::UnidadTrabajo lectura(dm_.trConsultas);
    todas_ = servicio_.cuentas(plat::Clock::time());
    // A new version makes each grid model that remembers the old one reset itself.
    ++version_;
    aplicaFiltro();
    // Cleared so that localizaFolio, finding the same row still selected, reads its lines again
    // instead of keeping the old ones.
    lineas_.clear();
    // A check gone since the last reading, or none selected (folio 0), falls back to the first
    // shown row, or -1 on an empty list.
    if (!(folio > 0 && localizaFolio(folio)))
        fijaActual(visibles_.empty() ? -1 : 0);
    // The line is looked for only among the freshly read lines; when it is gone the first line,
    // chosen by leeLineas, stays selected.
    if (comanda > 0)
        localizaLinea(comanda, partida);
    lectura.confirma();
}

void ListaCuentas::aplicaFiltro()
{
    visibles_.clear();
    for (const FilaCuenta &f : todas_)
        if (!filtro_ || f.idMesero == *filtro_)
            visibles_.push_back(f);
    // A selection past the end of the shorter filtered list falls back to the first row; a row
    // still in range is kept even if it now holds another check, which the callers settle with
    // localizaFolio.
    if (actual_ >= int(visibles_.size()))
        actual_ = visibles_.empty() ? -1 : 0;
}

void ListaCuentas::fijaFiltroMesero(std::optional<int> idMesero)
{
    // The same filter does nothing: no new version, so the grids are not reset.
    if (filtro_ == idMesero)
        return;
    const FilaCuenta *antes = cuentaActual();
    const int folio = antes ? antes->folio : 0;
    filtro_ = idMesero;
    ++version_;
    aplicaFiltro();
    if (!(folio > 0 && localizaFolio(folio)))
        fijaActual(visibles_.empty() ? -1 : 0);
}

const FilaCuenta *ListaCuentas::cuentaActual() const
{
    return actual_ >= 0 && actual_ < int(visibles_.size()) ? &visibles_[actual_] : nullptr;
}

void ListaCuentas::fijaActual(int fila)
{
    // An out-of-range row keeps the current selection unless the list is empty, where it becomes
    // -1; e.g. fila 7 over 5 rows leaves actual_ as it was, and the lines are read again either
    // way.
    actual_ = (fila >= 0 && fila < int(visibles_.size())) ? fila : (visibles_.empty() ? -1 : actual_);
    leeLineas();
}

void ListaCuentas::leeLineas()
{
    lineas_.clear();
    lineaActual_ = -1;
    if (const FilaCuenta *c = cuentaActual())
        lineas_ = servicio_.lineas(c->folio);
    if (!lineas_.empty())
        lineaActual_ = 0;
}

bool ListaCuentas::localizaFolio(int folio)
{
    for (int i = 0; i < int(visibles_.size()); ++i)
        if (visibles_[i].folio == folio) {
            // Already selected with its lines read: nothing is read again.
            if (i != actual_ || lineas_.empty())
                fijaActual(i);
            return true;
        }
    return false;
}

bool ListaCuentas::localizaMesa(const QString &mesa)
{
    for (int i = 0; i < int(visibles_.size()); ++i)
        if (visibles_[i].mesa == mesa) {
            fijaActual(i);
            return true;
        }
    return false;
}

const FilaCuenta *ListaCuentas::buscaEnTodas(const QString &mesa) const
{
    for (const FilaCuenta &f : todas_)
        if (f.mesa == mesa)
            return &f;
    return nullptr;
}

bool ListaCuentas::hayVencidas() const
{
    for (const FilaCuenta &f : todas_)
        if (f.impresa == 2)
            return true;
    return false;
}

const LineaVista *ListaCuentas::lineaSeleccionada() const
{
    return lineaActual_ >= 0 && lineaActual_ < int(lineas_.size()) ? &lineas_[lineaActual_] : nullptr;
}

void ListaCuentas::fijaLineaActual(int fila)
{
    // An out-of-range row leaves the selected line as it is.
    if (fila >= 0 && fila < int(lineas_.size()))
        lineaActual_ = fila;
}

bool ListaCuentas::localizaLinea(int comanda, int partida)
{
    for (int i = 0; i < int(lineas_.size()); ++i)
        if (lineas_[i].comanda == comanda && lineas_[i].partida == partida) {
            lineaActual_ = i;
            return true;
        }
    return false;
}

QStringList ListaCuentas::opcionesLinea()
{
    const FilaCuenta *c = cuentaActual();
    const LineaVista *l = lineaSeleccionada();
    // No check or no line selected gives an empty list without asking the service.
    if (!c || !l)
        return {};
    return servicio_.opciones(c->folio, l->comanda, l->partida);
}

} // namespace vendaro
