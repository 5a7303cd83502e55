// The price dialog "Precio de venta": the three price lists, the discount
// and charge percentages with their buttons, and "Aceptar". Enter accepts,
// Esc closes without accepting.
#pragma once

#include "pos/shell/app/TfmBase.h"

class QLineEdit;
class QRadioButton;

namespace vendaro {

class Precios;
class PreguntasFrente;

class TfmPrecios : public TfmBase {
    Q_OBJECT
public:
    TfmPrecios(Precios &logica, PreguntasFrente &preguntas, QWidget *parent);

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

    Precios &logica_;
    PreguntasFrente &preguntas_;
};

} // namespace vendaro
