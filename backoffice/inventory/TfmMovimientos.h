// The stock movement window for one kind (entries, exits, transfers, direct
// entries): a black title, the list page of the period's movements and the
// record page with the header, the line entry ("Detalle") and the lines.
// Widgets only: the rules are in Movimientos.
#pragma once

#include "backoffice/app/TfmBase.h"
#include "backoffice/inventory/Movimientos.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace vendaroad {

class TfmMovimientos : public TfmBase {
    Q_OBJECT
public:
    TfmMovimientos(TdmCat &cat, int tipo, QWidget *parent = nullptr);
    ~TfmMovimientos() override;

    Movimientos &logica() const { return *logica_; }
    bool enRegistro() const;

protected:
    void alMostrarse() override;
    void alCerrarse() override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private slots:
    void btAgregarClick();
    void btModificarClick();
    void btImprimirClick();
    void btSalirClick();
    void btArtAplicarClick();
    void btBuscarArtClick();
    void edCodigoEnter();
    void btGuardarClick();
    void btCancelarClick();

private:
    // The pages and the parts of the record (TfmMovimientosPaginas.cpp).
    QWidget *creaPaginaLista();
    QWidget *creaPaginaRegistro();
    QLayout *creaEncabezado();
    QLayout *creaEntrada();
    void protege(const std::function<Movimientos::Resultado()> &accion);
    void aplica(Movimientos::Resultado r);
    void muestraCampos();
    // False, after the message naming "Fecha", when the date box holds no whole date.
    bool fechaTomada();
    void leeCampos();
    void muestraLista();
    void llena(QComboBox *c, const std::vector<std::pair<int, QString>> &opciones, int valor);

    TdmCat &cat_;
    std::unique_ptr<ServicioInventario> svc_;
    std::unique_ptr<Movimientos> logica_;
    QLabel *plTitulo_;
    QStackedWidget *pcMovimientos_;
    QWidget *tsLista_, *tsRegistro_;
    QPushButton *btAgregar_, *btModificar_, *btImprimir_, *btSalir_;
    QTableWidget *grLista_;
    QComboBox *cbProveedor_, *cbAlmacen_, *cbAlmacenDest_;
    QLineEdit *edReferencia_, *edImpuestos_, *edTotal_;
    CajaFecha *deFecha_;
    QLineEdit *edCodigo_, *edCantidad_, *edCosto_, *edExistencia_, *edObservaciones_;
    QPushButton *btBuscarArt_, *btArtAplicar_, *btGuardar_, *btCancelar_;
    QCheckBox *chkPorciones_;
    QLabel *lbArticulo_;
    QTableWidget *grLineas_;
};

} // namespace vendaroad
