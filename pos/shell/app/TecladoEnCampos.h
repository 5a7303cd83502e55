// The on-screen keyboards on a window's text fields. A touch terminal has no
// keyboard: with the keyboards on (`tecladoPantalla`), a touch on a field the
// user types into asks its value on the numeric keypad or the alphanumeric
// keyboard, and the answer takes the field's place, as the field itself
// would have taken it (upper case where the field keeps it so, no longer than
// the field holds, only what the field accepts). An answer the field cannot
// hold whole (a character it refuses, more characters than it holds, a
// number box's text that is no number) is refused with a message naming the
// field as its screen labels it, and the field keeps what it had. An empty
// answer ("ESC") changes nothing. With the keyboards off the fields are
// typed as usual.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace vendaro {

class Preguntas;
class Tdm;

class TecladoEnCampos : public QObject {
    Q_OBJECT
public:
    // How a field asks its value.
    struct Peticion {
        QString mensaje;          // the keyboard's prompt ("Colonia...")
        bool numerico = false;    // the numeric keypad, else the alphanumeric keyboard
        bool mayusculas = false;  // the answer is kept in upper case
        bool oculto = false;      // the keyboard's display masks what is typed
        std::function<void()> despues; // runs after a non-empty answer took the field
        // The field's name in a refusal; when empty, the label beside it on
        // screen (else the prompt without its dots).
        QString etiqueta = {};
    };

    // Keyboards for fields of windows under `padre` (which owns this).
    TecladoEnCampos(Tdm &dm, Preguntas &preguntas, QObject *padre);

    // A touch on the box asks it (while it is enabled and not read-only).
    void agrega(QLineEdit *caja, Peticion peticion);
    // A touch on the memo asks its text.
    void agrega(QPlainTextEdit *memo, Peticion peticion);
    // A double touch on the typed part of a list with free text asks it (a
    // touch on its arrow still drops the list), as the take-away form's city
    // and state do.
    void agrega(QComboBox *lista, Peticion peticion);
    // A touch on a number box asks its value on the numeric keypad; a
    // number out of its range takes the nearest end.
    void agrega(QDoubleSpinBox *numero, Peticion peticion);

    // The answer as `caja` would hold it: upper-cased when asked; nothing
    // when it has characters the database's code page cannot keep, is longer
    // than the box holds or its validator refuses it, and
    // then `motivo` (when given) gets the message that says why, naming the
    // field `etiqueta`.
    static std::optional<QString> textoPara(const QLineEdit *caja, const QString &respuesta, bool mayusculas,
                                            const QString &etiqueta = {}, QString *motivo = nullptr);
    // The name a field goes by on screen: the label that is its buddy, or
    // the one beside it in its form or grid; empty when it has none.
    static QString etiquetaEnPantalla(const QWidget *campo);

    // Every text box, list's typed part and memo under `ventana` takes no
    // character the database's code page (WIN1252) cannot keep, however it
    // is typed or pasted: the box keeps the rest and a message names the
    // field as its screen labels it.
    static void vigilaCaracteres(QWidget *ventana, Preguntas &preguntas);

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    struct Campo {
        QWidget *campo;     // the field, as enabled or read-only
        QObject *blanco;    // what the touch lands on
        bool doble;         // a double touch
        Peticion peticion;
    };
    void pide(const Campo &c);
    void rechaza(const QString &motivo);

    Tdm &dm_;
    Preguntas &preguntas_;
    QHash<QObject *, Campo> campos_;
};

} // namespace vendaro
