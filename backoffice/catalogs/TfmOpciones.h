// The options page that the groups and products windows share: the heading
// with the target's name, "Guardar" and "Cancelar", the grid of the option
// rows ("Aplicar", "Descripción", "Cantidad", "Precio", "Tiene receta"; rows
// marked for deletion in red) and the clickable "Nuevo" and "Borrar".
// Widgets only: the rules are in EditorOpciones.
#pragma once

#include "backoffice/catalogs/Productos.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace vendaroad {

class PaginaOpciones : public QWidget {
    Q_OBJECT
public:
    PaginaOpciones(EditorOpciones &editor, QWidget *parent);
    // Fills the heading and the grid from the editor's rows.
    void muestra();
    QTableWidget *grOpciones() const { return grOpciones_; }

signals:
    // The page is done ("Guardar" succeeded or "Cancelar").
    void terminada();

private slots:
    void btGuardarOpcionesClick();
    void btCancelarOpcionesClick();
    void lbNuevoClick();
    void lbBorrarClick();

private:
    void lee();

    EditorOpciones &editor_;
    QLabel *lbTitulo_;
    QTableWidget *grOpciones_;
};

} // namespace vendaroad
