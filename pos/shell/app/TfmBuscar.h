// The search dialog ("Búsqueda"), created once at program start and reused
// for customers and products.
#pragma once

#include "pos/shell/app/Busqueda.h"
#include "pos/shell/app/TfmBase.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace vendaro {

class TDsFancyButton;

class TfmBuscar : public TfmBase {
    Q_OBJECT
public:
    TfmBuscar(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent);

    Busqueda &logica() { return busqueda_; }
    // Mode, title and initial text for the next showing.
    void prepara(const PeticionBusqueda &peticion);

    QLabel *lbTitulo;
    QLineEdit *edBuscar;
    TDsFancyButton *fbtnBuscar;
    QTableView *grBuscar;
    TDsFancyButton *fbtnAceptar;
    TDsFancyButton *fbtnCancelar;

private slots:
    void fbtnBuscarClick();
    void fbtnAceptarClick();
    void fbtnCancelarClick();

protected:
    void alMostrarse() override;
    void reject() override; // close box and Escape cancel
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void busca();

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Busqueda busqueda_;
    bool cerrando_ = false;
};

} // namespace vendaro
