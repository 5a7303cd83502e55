// The open-checks screen (screen 1): the check grid with its summary panel,
// the lines of the selected check, the bottom panel with the check's waiter,
// customer, start time and area, the paging buttons, the countdown and the
// key legend, and the 10-second refresh.
#pragma once

#include "pos/checks/Cuentas.h"
#include "pos/shell/app/TfmBase.h"

#include <functional>

class QLabel;
class QLayout;
class QTableView;
class QTimer;

namespace vendaro {

class ModeloCuentas;
class ModeloLineas;
class TDsFancyButton;

class TfmCuentas : public TfmBase {
    Q_OBJECT
public:
    // `ejecuta` runs a command of the main window by its name
    // ("aMesaExecute", "aCapturaExecute", ...); a name without a command
    // does nothing.
    TfmCuentas(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista,
               std::function<void(const QString &)> ejecuta, QWidget *parent);
    ~TfmCuentas() override;

    Cuentas &logica() { return cuentas_; }

    // The command run by a key, with or without Shift (empty: none).
    static QString comandoDeTecla(int tecla, bool shift);

    QLabel *lbFecha, *lbTurno, *lbUsuario, *lbVersion, *dxfClock1;
    QTableView *grCuentasEnc;
    QTableView *grCuentasDet;
    QWidget *plInfo;
    QLabel *lbNumCtas, *lbImporteCtas;
    QWidget *plInferior;
    QLabel *lbMesero, *lbCliente, *lbHoraInicio, *lbArea;
    TDsFancyButton *btUP, *btDN;
    QLabel *lblCont, *lblMenuOp;
    QTimer *tmActualiza;

    // Copies the logic and the list to the widgets.
    void muestraCampos();
    // Shows the screen again after a command (selection and focus kept).
    void refresca();

private slots:
    void tmActualizaTimer();
    void grCuentasEncClick();
    void grCuentasDetClick();
    void grCuentasEncDblClick();
    void btUPClick();
    void btDNClick();
    void dxfClock1Tick();

protected:
    void alMostrarse() override;
    void alCerrarse() override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    // The screen's three bands, built top to bottom.
    QWidget *creaBandaSuperior();
    QLayout *creaRejillas(ListaCuentas &lista);
    QWidget *creaPanelInferior();
    void atiende(Cuentas::Resultado r);
    bool focoEnCuentas() const;
    // The paging buttons: the focused grid's cursor a page down or up.
    void pagina(bool abajo);

    PreguntasFrente &preguntas_;
    Cuentas cuentas_;
    std::function<void(const QString &)> ejecuta_;
    ModeloCuentas *modeloCuentas_;
    ModeloLineas *modeloLineas_;
    QTimer *reloj_;
    bool cerrando_ = false;
    bool mostrando_ = false; // muestraCampos() is setting the grids' selection
    int folioMostrado_ = 0;  // the selected check as the grids last showed it
};

} // namespace vendaro
