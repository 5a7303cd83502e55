// The inventory's selection window "Informes de inventarios" (stock report,
// kardex, count preparation) and the physical count window "Captura de
// inventario físico". Widgets only: the rules are in InvFisico.
#pragma once

#include "backoffice/app/TfmBase.h"
#include "backoffice/inventory/InvFisico.h"
#include "platform/report/Informe.h"

#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace vendaroad {

class TfmInvFisico : public TfmBase {
    Q_OBJECT
public:
    TfmInvFisico(TdmCat &cat, std::unique_ptr<ServicioExistencias> svc, std::unique_ptr<InvFisico> logica,
                 QWidget *parent = nullptr);
    ~TfmInvFisico() override;

    InvFisico &logica() const { return *logica_; }
    QTableWidget *grConteo() const { return grConteo_; }

protected:
    void alCerrarse() override;

private slots:
    void btProcesarClick();
    void btImprimirClick();
    void btSalirClick();
    void celdaCambiada(int fila, int col);

private:
    void muestraCampos();

    TdmCat &cat_;
    std::unique_ptr<ServicioExistencias> svc_;
    std::unique_ptr<InvFisico> logica_;
    QLabel *plTitulo_, *lbAlmacen_;
    QWidget *pnBotones_;
    QPushButton *btProcesar_, *btImprimir_, *btSalir_;
    QTableWidget *grConteo_;
};

class TfmInformesInv : public TfmBase {
    Q_OBJECT
public:
    // `tipo`: the main data module's tipoInforme (0 stock, 1 kardex, 2 count).
    TfmInformesInv(TdmCat &cat, int tipo, QWidget *parent = nullptr);
    ~TfmInformesInv() override;

    InformesInv &logica() const { return *logica_; }
    // The count window opened last by "&Ver informe" (nullptr before).
    TfmInvFisico *conteo() const { return conteo_; }
    // Builds the report the choices ask for without showing it (tests).
    bool soloPreparar = false;
    plat::Informe *ultimoInforme() const { return ultimo_.get(); }

protected:
    void alMostrarse() override;
    void alCerrarse() override;

private slots:
    void btInformeClick();
    void btSalirClick();

private:
    void aplica(InformesInv::Resultado r);
    void muestraCampos();
    void leeCampos();

    TdmCat &cat_;
    std::unique_ptr<ServicioExistencias> svc_;
    std::unique_ptr<InformesInv> logica_;
    QLabel *plTitulo_;
    QPushButton *btInforme_, *btSalir_;
    QStackedWidget *pcPaginas_;
    QComboBox *cbGrupos_, *cbAlmacenes_, *cbArticulos_;
    QCheckBox *chkGpoTodos_, *chkAlmTodos_, *chkArtTodos_;
    CajaFecha *deDesde_, *deHasta_;
    QPointer<TfmInvFisico> conteo_;
    std::unique_ptr<plat::Informe> ultimo_;
};

} // namespace vendaroad
