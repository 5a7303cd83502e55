// The invoice layout designer panel: the letter page drawn at a fixed scale
// with its snap grid (1 mm dots, a line every 10 mm), the items of the layout
// over it. A click selects the item under the pointer, dragging moves it,
// dragging its bottom-right handle resizes it; positions snap to the grid.
// The properties of the selected item are edited beside the page; items
// are added and deleted with the panel's buttons. The panel edits a copy of
// the layout; `formato()` gives it back.
#pragma once

#include "pos/cashier/invoicing/FormatoFactura.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace vendaro {

class TecladoEnCampos;

// The page itself: draws the grid and the items, and moves them.
class HojaFactura : public QWidget {
    Q_OBJECT
public:
    explicit HojaFactura(QWidget *parent = nullptr);
    void fijaFormato(const FormatoFactura *formato) { formato_ = formato; update(); }
    void fijaSeleccion(int indice) { seleccion_ = indice; update(); }
    int seleccion() const { return seleccion_; }
    static constexpr double kPixelesPorMm = 3.0;
    static constexpr double kPasoRejilla = 1.0; // mm

signals:
    void seleccionada(int indice);
    // The selected item moved or resized to this rectangle (mm).
    void movida(int indice, QRectF rect);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QRectF rectItem(int i) const; // pixels
    const FormatoFactura *formato_ = nullptr;
    int seleccion_ = -1;
    enum class Arrastre { Nada, Mueve, Redimensiona } arrastre_ = Arrastre::Nada;
    QPointF inicio_;
    QRectF original_; // mm
};

class DisenadorFactura : public QWidget {
    Q_OBJECT
public:
    explicit DisenadorFactura(QWidget *parent = nullptr);

    // Gives the panel a layout to edit (nothing: the panel is empty).
    void fijaFormato(const std::optional<FormatoFactura> &formato);
    const std::optional<FormatoFactura> &formato() const { return formato_; }
    bool tieneFormato() const { return formato_.has_value(); }

    // The item being edited (-1: none).
    int seleccion() const { return seleccion_; }
    void selecciona(int indice);
    // Adds an item of the kind at the page's top left, selected; deletes the
    // selected one.
    void agrega(TipoElemento tipo);
    void borra();
    // Moves or resizes the selected item (mm; snapped to the grid).
    void mueve(int indice, const QRectF &rect);

    HojaFactura *hoja() const { return hoja_; }

    // On a touch terminal the properties are typed on the on-screen
    // keyboards: the texts on the alphanumeric one, the measures on the
    // keypad.
    void tecladosEnCampos(TecladoEnCampos &teclado);

private slots:
    void leePropiedades();

private:
    void muestraPropiedades();

    std::optional<FormatoFactura> formato_;
    int seleccion_ = -1;
    HojaFactura *hoja_;
    QScrollArea *scroll_;
    QComboBox *cbTipoNuevo_, *cbCampo_, *cbAlinea_, *cbFuente_;
    QLineEdit *edTexto_, *edDespues_;
    QDoubleSpinBox *spX_, *spY_, *spAncho_, *spAlto_, *spPuntos_;
    QCheckBox *chkNegrita_, *chkDinero_, *chkVisible_;
    QPushButton *btAgregar_, *btBorrar_;
    bool mostrando_ = false;
};

} // namespace vendaro
