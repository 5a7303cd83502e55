// The on-screen keyboards on a window's text fields. A touch terminal has no
// keyboard: with the keyboards on (`tecladoPantalla`), a touch on a field the
// user types into asks its value on the numeric keypad or the alphanumeric
// keyboard, and the answer takes the field's place, as the field itself
// would have taken it (upper case where the field keeps it so, no longer than
// the field holds, only what the field accepts). An empty answer ("ESC")
// changes nothing. With the keyboards off the fields are typed as usual.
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

    // The answer as `caja` would hold it: upper-cased when asked, cut to its
    // length, and nothing when its validator refuses it.
    static std::optional<QString> textoPara(const QLineEdit *caja, const QString &respuesta, bool mayusculas);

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

    Tdm &dm_;
    Preguntas &preguntas_;
    QHash<QObject *, Campo> campos_;
};

} // namespace vendaro
