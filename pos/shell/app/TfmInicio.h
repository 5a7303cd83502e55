// The start-of-operations screen ("Inicio de operaciones").
#pragma once

#include "pos/shell/app/InicioOperaciones.h"
#include "pos/shell/app/TfmBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;

namespace vendaro {

class TDsFancyButton;

class TfmInicio : public TfmBase {
    Q_OBJECT
public:
    // TfmPadre builds it for its start-of-operations screen, passing its data module, its
    // questions, itself as the Marco and its screen area as parent.
    TfmInicio(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, QWidget *parent);

    // Returns the screen's own member by reference, valid only while the screen lives; TfmPadre
    // frees a replaced screen with deleteLater.
    InicioOperaciones &logica() { return inicio_; }

    QComboBox *cbSucursales;
    QDateEdit *cbFecha;
    QComboBox *cbTurno;
    QComboBox *cbCajero;
    QComboBox *cbCartas;
    QLabel *lbCarta;
    QCheckBox *chkTerminal;
    TDsFancyButton *fbtnIniciar;
    TDsFancyButton *fbtnCerrar;

    // Shows the logic's fields, lists and their state.
    void muestraCampos();

private slots:
    void cbSucursalesChange(int indice);
    void fbtnIniciarClick();
    void fbtnCerrarClick();

protected:
    void alMostrarse() override;
    void alCerrarse() override;

private:
    void leeCampos();

    // Stored as references, so the objects given to the constructor must outlive the screen.
    PreguntasFrente &preguntas_;
    Marco &marco_;
    InicioOperaciones inicio_;
    bool mostrando_ = false;
};

} // namespace vendaro
