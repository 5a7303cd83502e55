// The recipes window TfmRecetas (tabs "Productos" and "Opciones de
// productos") and the kits window TfmSubrecetas ("Sub-recetas"): the owner
// list at the left, the branch, the line entry and the lines at the right.
// Widgets only: the rules are in Recetas.
#pragma once

#include "backoffice/app/TfmBase.h"
#include "backoffice/inventory/Recetas.h"

#include <QSet>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTableWidget;

namespace vendaroad {

class TfmRecetas : public TfmBase {
    Q_OBJECT
public:
    // `kits`: the kits window (`titulo` "Sub-recetas" or "Kits").
    TfmRecetas(TdmCat &cat, bool kits, const QString &titulo, QWidget *parent = nullptr);
    ~TfmRecetas() override;

    Recetas &logica() const { return *logica_; }

protected:
    void alMostrarse() override;
    void alCerrarse() override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private slots:
    void btAgregarClick();
    void btBuscarClick();
    void edCodigoEnter();

private:
    void protege(const std::function<Recetas::Resultado()> &accion);
    void aplica(Recetas::Resultado r);
    void muestraCampos();
    void leeCampos();

    TdmCat &cat_;
    std::unique_ptr<ServicioRecetas> svc_;
    std::unique_ptr<Recetas> logica_;
    QTabBar *tcPestanas_;
    QTableWidget *grLista_, *grLineas_;
    QComboBox *cbSucursal_, *cbAlmacen_;
    QLabel *lbPropietario_, *lbArticulo_;
    QLineEdit *edCodigo_, *edCantidad_;
    QPushButton *btBuscar_, *btAgregar_;
    QCheckBox *chkSubreceta_;
    // The list's columns whose width the user dragged: a refill keeps them.
    QSet<int> anchosUsuario_;
    bool ajustandoLista_ = false;
};

} // namespace vendaroad
