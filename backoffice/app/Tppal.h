// The back office's main window "Vendaro": a frame of child windows with the
// status bar, the tool bar, the navigation bars "Punto de Venta" and
// "Inventarios", the menus, and the sign-in window. Widgets only: the rules
// are in Principal.
#pragma once

#include "backoffice/app/Principal.h"
#include "backoffice/data/TdmCat.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolBox;

namespace vendaroad {

class Tppal : public QMainWindow, public Marco {
    Q_OBJECT
public:
    Tppal(Tdm &dm, TdmCat &cat, QStringList argumentos, QString boleto, QWidget *parent = nullptr);
    ~Tppal() override;

    QMdiArea *area() const { return area_; }
    QAction *accion(const QString &nombre) const { return acciones_.value(nombre); }
    QLabel *panel(int i) const { return paneles_[i]; }
    // Runs the start (settings, command line); false when the program must end.
    bool inicia();
    // Shows the window over the whole free area of its screen: a window
    // manager maximises it, and without one (a terminal) it takes that area
    // itself, as the front does.
    void muestraEnPantalla();

    // Marco
    void cierraHija() override;
    void abreVentana(Accion accion) override;
    void ocultaBarras() override;
    void entraSesion() override;
    void saleSesion() override;
    void cierraPrograma() override;

    // After a termination signal, the program ends as its own close ends it:
    // each child window closes by its own rules (what the user was told is
    // saved is committed, a record still being typed is dropped), the
    // reports' transactions are committed and the connection is dropped.
    // What a failing close leaves pending is rolled back. Never throws.
    void terminaPorSenal();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    QAction *nueva(const QString &nombre, const QString &texto);
    void construyeMenus();
    void construyeBarras();
    void muestraAcceso();
    void muestraPaneles();
    void muestraBarra(QDockWidget *barra, QToolBox *secciones);
    void muestraCalendario();
    // The tool bar's captions on one line, or on two where one does not fit.
    void ajustaBarra();
    // The action's window, not shown yet (nullptr for the actions that open
    // none); throws what the window's making throws.
    QWidget *creaVentana(Accion accion);
    QWidget *botonHija(int tecla) const;
    // The close of the program: the child windows, then the data module.
    void cierraTodo();

    Tdm &dm_;
    TdmCat &cat_;
    Principal principal_;
    QStringList argumentos_;
    QString boleto_;
    QMdiArea *area_;
    QToolBar *tbHerramientas_;
    QDockWidget *nbPuntoVenta_, *nbInventarios_;
    QToolBox *tbxPuntoVenta_, *tbxInventarios_;
    QMenu *mnPuntoVenta_, *mnInventarios_;
    QAction *mnCambiarUsuario_;
    QLabel *paneles_[3];
    QHash<QString, QAction *> acciones_;
    bool cerrando_ = false;
};

} // namespace vendaroad
