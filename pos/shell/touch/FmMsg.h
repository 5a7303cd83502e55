// The touch-screen message and question box of the front. One instance is
// created at start-up and reused; callers go through muestraMensaje. Its
// text is always shown whole: a long one takes smaller type, and when even
// that does not fit the box grows, within its screen.
#pragma once

#include "pos/shell/touch/Preguntas.h"

#include <QChar>
#include <QDialog>
#include <QString>

class QLabel;

namespace vendaro {

class TDsFancyButton;

class TfmMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfmMsg(QWidget *parent = nullptr);

    // Fields written before the box is shown.
    QChar tipo() const { return m_tipo; }
    void setTipo(QChar tipo) { m_tipo = tipo; }
    QString texto() const { return m_texto; }
    void setTexto(const QString &texto) { m_texto = texto; }
    bool teclas() const { return m_teclas; }
    void setTeclas(bool teclas) { m_teclas = teclas; }
    // 'A' accepted, 'S' yes, 'N' no, 'X' closed without an answer.
    QChar respuesta() const { return m_respuesta; }

    // Sets the fields, shows the box modally and returns its answer.
    QChar muestra(QChar tipo, const QString &texto, bool teclas);

    // What showing the box does first: answer 'X', label, title, picture
    // and buttons for the kind.
    void preparaMensaje();

    // Key rule of the box; true when the key was taken.
    bool procesaTecla(int tecla);

    QString textoMostrado() const;
    bool tieneImagen() const;
    bool muestraSiNo() const;
    bool muestraAceptar() const;
    TDsFancyButton *fbtnSi() const { return m_fbtnSi; }
    TDsFancyButton *fbtnNo() const { return m_fbtnNo; }
    TDsFancyButton *fbtnAceptar() const { return m_fbtnAceptar; }

    // The long-lived instance that muestraMensaje uses.
    static TfmMsg *instancia();
    static void setInstancia(TfmMsg *fm);

public slots:
    void fbtnSiClick();
    void fbtnNoClick();
    void fbtnAceptarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void cierraCon(QChar respuesta);
    // The type and, for a text that does not fit, the box's size.
    void ajustaTamano();

    QChar m_tipo{mensaje::kInformacion};
    QString m_texto;
    bool m_teclas = false;
    QChar m_respuesta{respuesta::kSinRespuesta};

    QWidget *m_cuerpo;
    QLabel *m_imagen;
    QLabel *m_mensaje;
    TDsFancyButton *m_fbtnSi;
    TDsFancyButton *m_fbtnNo;
    TDsFancyButton *m_fbtnAceptar;
};

// Shows the message box modally: kind 'A' warning, 'C' question, 'E' error,
// 'I' information; "\r" breaks the text's lines; teclas lets Space, Enter and
// S answer. Returns 'A', 'S', 'N' or 'X'.
QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas);

} // namespace vendaro
