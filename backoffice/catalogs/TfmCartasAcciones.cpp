// The handlers of the menus window TfmCartas: each reads what it needs from
// the widgets, runs the logic's action inside protege and shows the result.
#include "backoffice/catalogs/TfmCartas.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace vendaroad {

void TfmCartas::btAgregarClick()
{
    protege([this] { return logica_.agregar(); });
}

void TfmCartas::btModificarClick()
{
    // seccionElegida gives 0 when no section is current; the logic receives that 0 as it is.
    protege([this] { return logica_.modificar(seccionElegida()); });
}

void TfmCartas::btBorrarClick()
{
    protege([this] { return logica_.borrar(seccionElegida()); });
}

void TfmCartas::btGuardarClick()
{
    // The fields are read first so that guardar sees what was typed.
    leeCampos();
    protege([this] { return logica_.guardar(); });
}

void TfmCartas::btCancelarClick()
{
    protege([this] { return logica_.cancelar(); });
}

void TfmCartas::btSalirClick()
{
    // Salir only acts on the list page; on the record and products pages it does nothing.
    if (pcCartas_->currentWidget() != tsLista_)
        return;
    // Inside an MDI subwindow the frame is closed so that the frame goes too; otherwise the window
    // closes itself.
    if (QWidget *marco = parentWidget(); marco && marco->inherits("QMdiSubWindow"))
        marco->close();
    else
        close();
}

void TfmCartas::btAsignarClick()
{
    protege([this] { return logica_.asignarProductos(seccionElegida()); });
}

void TfmCartas::btColocaClick()
{
    protege([this] { return logica_.coloca(grDisponibles_->currentRow()); });
}

void TfmCartas::btQuitaClick()
{
    protege([this] { return logica_.quita(grAsignados_->currentRow()); });
}

void TfmCartas::btSubirClick()
{
    // The focus stays on the moved product.
    const int fila = grAsignados_->currentRow();
    if (fila < 0)
        return;
    // The product's id is taken before the move reorders asignados. The loop then selects the row
    // that now holds it. For example, product 42 at row 2 moves up and row 1 is selected.
    const int id = logica_.asignados()[size_t(fila)].idProducto;
    protege([this, fila] { return logica_.subir(fila); });
    for (int i = 0; i < int(logica_.asignados().size()); ++i)
        if (logica_.asignados()[size_t(i)].idProducto == id)
            grAsignados_->selectRow(i);
}

void TfmCartas::btBajarClick()
{
    // Same as btSubirClick, moving the product down.
    const int fila = grAsignados_->currentRow();
    if (fila < 0)
        return;
    const int id = logica_.asignados()[size_t(fila)].idProducto;
    protege([this, fila] { return logica_.bajar(fila); });
    for (int i = 0; i < int(logica_.asignados().size()); ++i)
        if (logica_.asignados()[size_t(i)].idProducto == id)
            grAsignados_->selectRow(i);
}

void TfmCartas::btRegresarClick()
{
    protege([this] { return logica_.regresar(); });
}

void TfmCartas::grCartasCambio()
{
    if (llenando_)
        return;
    const int fila = grCartas_->currentRow();
    // The unsaved new row and the menu already current are skipped.
    if (fila < 0 || fila >= int(logica_.cartas().size()) || fila == logica_.filaCarta())
        return;
    protege([this, fila] {
        const bool nueva = logica_.cartaNueva();
        logica_.cambiaCarta(fila);
        if (nueva) // the unsaved row goes
            muestraCartas();
        muestraArbol();
        // Nada, because this lambda has already redrawn what changed.
        return Cartas::Resultado::Nada;
    });
}

void TfmCartas::grCartasEditada(QTableWidgetItem *item)
{
    // Only the name column counts, and changes made by muestraCartas are ignored.
    if (llenando_ || item->column() != 1)
        return;
    // A name typed in the grid is posted when the cell's editor closes.
    if (!logica_.editandoCarta())
        logica_.editaCarta();
    logica_.fijaNombreCarta(item->text());
    protege([this] { return logica_.guardaCarta(); });
}

void TfmCartas::navInsertarClick()
{
    protege([this] { return logica_.agregaCarta(); });
    muestraArbol();
    // After agregaCarta the new menu is the last row; its name editor opens only if the logic is
    // now editing.
    const int fila = grCartas_->rowCount() - 1;
    if (logica_.editandoCarta() && fila >= 0)
        grCartas_->editItem(grCartas_->item(fila, 1));
}

void TfmCartas::navBorrarClick()
{
    protege([this] { return logica_.borraCarta(); });
}

void TfmCartas::navEditarClick()
{
    protege([this] { return logica_.editaCarta(); });
    // The name cell opens for editing only if the logic entered editing and a menu row is current.
    if (logica_.editandoCarta() && logica_.filaCarta() >= 0)
        grCartas_->editItem(grCartas_->item(logica_.filaCarta(), 1));
}

void TfmCartas::navGuardarClick()
{
    // An open editor posts its name through grCartasEditada.
    if (confirmaEdicion(grCartas_))
        return;
    // The name is read from the last row for a new menu, and from the current menu's row
    // otherwise.
    const int fila = logica_.cartaNueva() ? grCartas_->rowCount() - 1 : logica_.filaCarta();
    if (fila >= 0 && grCartas_->item(fila, 1))
        logica_.fijaNombreCarta(grCartas_->item(fila, 1)->text());
    protege([this] { return logica_.guardaCarta(); });
}

void TfmCartas::navCancelarClick()
{
    protege([this] { return logica_.cancelaCarta(); });
    // The tree is redrawn for the menu that is current after cancelling.
    muestraArbol();
}

} // namespace vendaroad
