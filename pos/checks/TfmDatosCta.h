// The check-header dialog "Datos de la cuenta" and the customer-card dialog
// "Tarjeta de cliente", both made once at program start and reused.
#pragma once

#include "pos/shell/app/TfmBase.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace vendaro {

class DatosCuenta;
class Preguntas;
class PreguntasFrente;
class Tdm;
class TDsFancyButton;

class TfmDatosCta : public TfmBase {
    Q_OBJECT
public:
    // With the on-screen keyboards on (`tecladoPantalla` of `dm`) a touch on
    // a box asks its value on them.
    TfmDatosCta(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent);

    // Shows the dialog modally over the prepared logic; true when
    // "Aceptar" closed it.
    bool ejecuta(DatosCuenta &datos);

    QLineEdit *edMesa, *edPersonas, *edCliente, *edNomCliente, *edMesero, *edObservaciones;
    QComboBox *cbMesero, *cbArea;
    TDsFancyButton *fbtnTarjeta, *fbtnAceptar, *fbtnCancelar;

    void muestraCampos();

private slots:
    void fbtnAceptarClick();
    void fbtnCancelarClick();
    void fbtnTarjetaClick();
    void cbMeseroChange(int indice);
    void edClienteEnter();
    void edClienteExit();
    void edMeseroExit();

protected:
    void alMostrarse() override;
    bool eventFilter(QObject *obj, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void leeCampos();
    void enfoca(int resultado);
    // The customer number in its box is looked up (Enter, or left typed).
    void tomaCliente();

    PreguntasFrente &preguntas_;
    DatosCuenta *datos_ = nullptr;
    bool aceptado_ = false;
};

class TfmTarjetaCte : public QDialog {
    Q_OBJECT
public:
    // On a touch terminal (`tecladoPantalla`) a touch on the code asks it,
    // masked, on the alphanumeric keyboard, for a card the reader cannot
    // read; the code typed is read as a swiped one.
    TfmTarjetaCte(Tdm &dm, Preguntas &preguntas, QWidget *parent = nullptr);
    // Shows the dialog with an empty field; the code read (not trimmed).
    QString lee();

    QLineEdit *edCodigoTarj;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace vendaro
