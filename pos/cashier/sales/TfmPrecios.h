// The price dialog "Precio de venta": the three price lists, the discount
// and charge percentages with their buttons, and "Aceptar". Enter accepts,
// Esc closes without accepting. Made once at start-up (the program's
// fmPrecios) and shown over the logic of each line; keys typed before it is
// drawn, or sent to the screen below while it opens, go back to that
// screen's code box once it closes (GuardaTeclas).
#pragma once

#include "pos/shell/app/TfmBase.h"

class QLineEdit;
class QRadioButton;

namespace vendaro {

class Precios;
class PreguntasFrente;
class Tdm;

class TfmPrecios : public TfmBase {
    Q_OBJECT
public:
    TfmPrecios(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent);
    // Shows the dialog modally over `logica` and the window it belongs to;
    // true when "Aceptar" closed it.
    bool ejecuta(Precios &logica);

    QRadioButton *rbPrecio1, *rbPrecio2, *rbPrecio3;
    TDsFancyButton *sbtnDescto, *sbtnCargo, *btAceptar;
    QLineEdit *edDescto, *edCargo;

private slots:
    void sbtnDesctoClick();
    void sbtnCargoClick();
    void btAceptarClick();

protected:
    void alMostrarse() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestraCampos();
    void leeCampos();

    Precios *logica_ = nullptr;
    PreguntasFrente &preguntas_;
};

} // namespace vendaro
