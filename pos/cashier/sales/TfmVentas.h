// The counter-sales screen (screen 5): the top bar with the operating date,
// cashier and turn, its buttons and the logo; the quantity, code, price and
// total boxes; the sale grid; the status line and the key help. The form
// previews every key of its boxes and grid.
#pragma once

#include "pos/cashier/sales/Ventas.h"
#include "pos/shell/app/TfmBase.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QTableView;

namespace vendaro {

class ModeloVenta;
class TDsFancyButton;

class TfmVentas : public TfmBase {
    Q_OBJECT
public:
    // `salir` runs the main window's exit action.
    TfmVentas(Tdm &dm, PreguntasFrente &preguntas, PreguntasVentas &dialogos, Marco &marco,
              Intercambio &intercambio, std::function<void()> salir, QWidget *parent);

    Ventas &logica() { return ventas_; }
    // The settings file the screen reads on its first showing of a run.
    void fijaRutaAjustes(const QString &ruta) { ruta_ = ruta; }

    QLabel *lbFecha, *lbCajero, *lbTurno, *lbEstatus, *lbAyuda, *lbVersion, *imgSeguridad;
    TDsFancyButton *btActualiza, *btClientes, *btArticulos, *btPagaVta, *btSalir;
    QLineEdit *edCantidad, *edCodigo, *edPrecio, *edTotal;
    QCheckBox *chkPrecios;
    QTableView *grVentaDet;

    void muestraCampos();

private slots:
    void btActualizaClick();
    void btClientesClick();
    void btArticulosClick();
    void btPagaVtaClick();
    void btSalirClick();
    void imgSeguridadClick();
    void grVentaDetDblClick();

protected:
    void alMostrarse() override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    // The screen's parts, built top to bottom.
    QWidget *creaBandaSuperior(Tdm &dm);
    QLayout *creaEntrada();
    QLayout *creaOpciones();
    QWidget *creaRejilla();
    void leeCampos();
    // Runs a logic action inside the error display, then shows the fields.
    void ejecuta(const std::function<Ventas::Resultado()> &accion);
    bool tecla(int tecla, const QString &texto, QObject *origen);
    int filaActual() const;

    PreguntasFrente &preguntas_;
    Ventas ventas_;
    std::function<void()> salir_;
    ModeloVenta *modelo_;
    QString ruta_;
    int filasMostradas_ = 0;
};

} // namespace vendaro
