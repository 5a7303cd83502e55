// The front's main window: the frame that holds one screen at a time and the
// left touch menu with the check commands, and the services it offers every
// screen (screen switch, message box, close-and-commit, version).
#pragma once

#include "platform/db/Firebird.h"

#include "pos/shell/app/Marco.h"
#include "pos/shell/app/ServiciosPadre.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace vendaro {

class TDsFancyButton;
class TfmAcceso;
class PreguntasFrente;
class Tdm;


class TfmPadre : public QWidget, public Marco {
    Q_OBJECT
public:
    // Screens created by the modules that own them; a number without one
    // gets the screen built here (or a stand-in showing its name).
    using FabricaPantalla = std::function<QWidget *(TfmPadre &padre, QWidget *area)>;

    explicit TfmPadre(QWidget *parent = nullptr);
    ~TfmPadre() override;

    // The data module and the questions, given once both exist.
    void conecta(Tdm &dm, PreguntasFrente &preguntas);
    void registraPantalla(int numero, FabricaPantalla fabrica);

    // Services.
    void cambiaPantalla(int pantalla) override;
    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override;
    void cierraTransaccion(fb::Transaction &tr);
    static QString leeVersion(const QString &nombre);

    // Shows the window on its screen: fixed, it covers the screen's free area
    // (with or without a window manager) and follows it when it changes;
    // movable, an ordinary window no larger than that area.
    void muestraEnPantalla();
    // The geometry muestraEnPantalla gives the window on a screen whose free
    // area is `disponible`; `marco` is the height a window manager's title
    // bar adds to a movable window.
    static QRect geometriaEn(const QRect &disponible, bool arrastrable, int marco = 0);

    // The start-up sequence; runs once, queued when the window is first
    // shown (or earlier when called).
    void ejecutaArranque();

    // Start-up's requests (VentanaArranque) and the screens' (Marco).
    void muestraMenuPrincipal() override;
    void fijaArrastre(bool arrastrable) override;
    void cierraPrograma() override;
    void creaAcceso() override;
    void fijaBanderaInicio(bool inicio) override;
    void modoMesero() override;
    void ocultaCerrarAcceso() override;
    void muestraAcceso(const QString &version) override;
    void muestraMenuIzquierdo(bool visible) override;
    void fijaTitulo(const QString &titulo) override;
    void cargaImagenLogo(const QString &archivo) override;
    void indicaTrabajo(const QString &texto) override;
    void ejecutaEnEspera(const std::function<void()> &paso) override;

    // State.
    QWidget *pantalla() const { return pantalla_; }
    int numeroPantalla() const { return numeroPantalla_; }
    TfmAcceso *acceso() const;
    bool cerrado() const { return cerrado_; }
    bool arrastrable() const { return arrastrable_; }
    ServiciosPadre &servicios() { return *servicios_; }
    TDsFancyButton *boton(const QString &nombre) const;

    // Left menu.
    QWidget *pnlMenu;
    QLabel *imgLogo;
    QStackedWidget *pcMenu;
    QWidget *tsPpal;
    QWidget *tsOps;

signals:
    void programaCerrado();

public slots:
    // The system ends the program (a termination signal; 0 when only the
    // engine's shutdown told): the window closes at once, rolling back what
    // is pending instead of committing it, without a message.
    void terminaPorSenal(int senal);

private slots:
    void imgLogoClick();
    void fbtnSalirClick();
    void fbtnOpcionesClick();
    void fbtnRegresarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void creaMenu();
    void cierraPantallaActiva();
    void instalaPantalla(QWidget *pantalla, int numero);
    QWidget *creaPantalla(int numero);
    void fijaVersionPantalla(QWidget *pantalla);
    void aplicaBanderasVentana();
    void ajustaAPantalla();
    void muestraLogo();

    Tdm *dm_ = nullptr;
    PreguntasFrente *preguntas_ = nullptr;
    std::unique_ptr<ServiciosPadre> servicios_;
    std::map<int, FabricaPantalla> fabricas_;
    QWidget *area_;
    QVBoxLayout *areaLayout_;
    QPointer<QWidget> pantalla_;
    int numeroPantalla_ = -1;
    bool arrancado_ = false;
    bool arranqueHecho_ = false;
    bool cerrado_ = false;
    bool arrastrable_ = false;
    bool porSenal_ = false;
    int senal_ = 0;
    QPixmap logo_;
    QPointer<QLabel> notaTrabajo_; // "working" note of a long step (over a dialog still open, it goes with it)
    bool cursorEspera_ = false;
    QMetaObject::Connection pantallaCambia_;
};

} // namespace vendaro
