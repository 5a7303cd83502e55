// The menus window "Cartas y secciones": the menus grid with its navigator
// and the section tree on the list page, the record page of one section and
// the products page of one section. Widgets only: the rules are in Cartas.
#pragma once

#include "backoffice/catalogs/Cartas.h"
#include "backoffice/app/TfmBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vendaroad {

class TfmCartas : public TfmBase {
    Q_OBJECT
public:
    explicit TfmCartas(TdmCat &dm, QWidget *parent = nullptr);

    Cartas &logica() { return logica_; }
    QTableWidget *grCartas() const { return grCartas_; }
    QTreeWidget *tvSecciones() const { return tvSecciones_; }
    QTableWidget *grDisponibles() const { return grDisponibles_; }
    QTableWidget *grAsignados() const { return grAsignados_; }
    QLineEdit *edNombre() const { return edNombre_; }
    QComboBox *cbPadre() const { return cbPadre_; }
    QWidget *paginaActual() const;

protected:
    void alMostrarse() override;
    void alCerrarse() override;

private slots:
    void btAgregarClick();
    void btModificarClick();
    void btBorrarClick();
    void btGuardarClick();
    void btCancelarClick();
    void btSalirClick();
    void btAsignarClick();
    void btColocaClick();
    void btQuitaClick();
    void btSubirClick();
    void btBajarClick();
    void btRegresarClick();
    void grCartasCambio();
    void grCartasEditada(QTableWidgetItem *item);
    void navInsertarClick();
    void navBorrarClick();
    void navEditarClick();
    void navGuardarClick();
    void navCancelarClick();

private:
    // The pages, built in this order (TfmCartasPaginas.cpp).
    QWidget *creaPaginaLista();
    QWidget *creaPaginaRegistro();
    QWidget *creaPaginaProductos();
    void protege(const std::function<Cartas::Resultado()> &accion);
    void aplica(Cartas::Resultado r);
    void muestraCartas();
    void muestraArbol();
    void muestraCampos();
    void leeCampos();
    void muestraProductos(int filaAsignada = -1);
    int seccionElegida() const;

    Cartas logica_;
    QStackedWidget *pcCartas_;
    QWidget *tsLista_, *tsRegistro_, *tsProductos_;
    QTableWidget *grCartas_;
    QTreeWidget *tvSecciones_;
    QLineEdit *edId_, *edNombre_;
    QComboBox *cbPadre_;
    QSpinBox *edPosicion_;
    QCheckBox *chActivo_;
    QLabel *imImagen_;
    QByteArray imagen_;
    QLabel *lbSeccion_;
    QTableWidget *grDisponibles_, *grAsignados_;
    bool llenando_ = false;
};

} // namespace vendaroad
