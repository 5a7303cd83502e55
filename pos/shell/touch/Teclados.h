// The two modal on-screen keyboards of the front: the numeric keypad and the
// alphanumeric keyboard. Each is created once at start-up and reused; all
// input arrives through their touch keys or the window's own key handling.
#pragma once

#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;

namespace vendaro {

class TDsFancyButton;

class TfrmTeclado : public QDialog {
    Q_OBJECT
public:
    // Asks for a text: masked or plain echo, the prompt and whether an empty
    // answer may be given with Enter. Returns the display's text when the
    // keyboard closes (empty after "ESC").
    QString pideTexto(bool oculto, const QString &mensaje, bool permiteVacio);

    // The set-up pideTexto does before showing the keyboard.
    void preparaPeticion(bool oculto, const QString &mensaje, bool permiteVacio);

    // Touch key action for a key caption.
    void pulsaBoton(const QString &caption);
    // Physical key rule; true when the key was taken (and swallowed).
    bool procesaTecla(int tecla, const QString &texto);

    QString texto() const;             // what the display holds
    QString textoMostrado() const;     // what the display shows (masked or not)
    QString mensaje() const;
    bool permiteVacio() const { return m_permiteVacio; }
    TDsFancyButton *boton(const QString &caption) const;
    QList<TDsFancyButton *> botones() const { return m_botones; }

    // Lays the keyboard out for a screen whose free area is `disponible`: at
    // full size when it fits, otherwise scaled down as a whole (keys, gaps,
    // type) until it does. Showing the keyboard does this for its screen.
    void acomoda(const QRect &disponible);

protected:
    explicit TfrmTeclado(int anchoTeclas, int filasTeclas, QWidget *parent);

    // Sizes at full scale.
    static constexpr int Tecla = 70;      // key side
    static constexpr int Separacion = 5;  // gap between keys
    static constexpr int Paso = Tecla + Separacion;
    static constexpr int Margen = 15;
    static constexpr int InicioTeclas = 135;

    // Places a touch key at (x, y) pixels from the top left of the key area.
    TDsFancyButton *agregaTecla(const QString &caption, int x, int y, int ancho = Tecla,
                                int alto = Tecla);
    virtual bool aceptaCaracter(QChar c) const = 0;

    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

    void borraUltimo();
    void cierra();
    void escapa();

    QLabel *m_mensaje;
    QLineEdit *m_pantalla;
    QList<TDsFancyButton *> m_botones;
    QList<QRect> m_posiciones; // each key's place at full scale
    QSize m_tamanoBase;        // the keyboard's size at full scale
    bool m_permiteVacio = false;
};

class TfrmTecladoNum : public TfrmTeclado {
    Q_OBJECT
public:
    explicit TfrmTecladoNum(QWidget *parent = nullptr);
    void done(int r) override;

protected:
    bool aceptaCaracter(QChar c) const override;
};

class TfrmTecladoAlfa : public TfrmTeclado {
    Q_OBJECT
public:
    explicit TfrmTecladoAlfa(QWidget *parent = nullptr);

protected:
    bool aceptaCaracter(QChar c) const override;
};

} // namespace vendaro
