/*
 * Adds the numeric keypad to the print dialog's number boxes. A TecladoImpresion object is a child
 * of the dialog and filters the events of the whole application. It reacts to a left touch on the
 * line edit inside any spin box whose chain of parents reaches the dialog. pide reads the answer
 * in the C locale, checks it against the box's kind (whole or decimal), its range and its
 * decimals, and then sets the value or shows a refusal. tecladoEnImpresion only creates this
 * object; it is deleted along with the dialog.
 */
#include "pos/shell/app/TecladoEnImpresion.h"

#include "pos/shell/app/TecladoEnCampos.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/touch/Preguntas.h"

#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QSpinBox>

#include <cmath>

namespace vendaro {

namespace {

class TecladoImpresion : public QObject {
public:
    TecladoImpresion(QDialog &dialogo, Tdm &dm, Preguntas &preguntas)
        : QObject(&dialogo), dialogo_(dialogo), dm_(dm), preguntas_(preguntas)
    {
        // The options and the printer's properties are made as they are
        // first shown: the touches are caught where they land.
        qApp->installEventFilter(this);
    }

protected:
    // A filter on qApp sees the events of every object in the program, so everything that is not a
    // touch leaves at once.
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        const auto tipo = e->type();
        if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(obj, e);
        // The typed part of a spin box is a QLineEdit child of it, so the touched object's parent
        // is the box.
        auto *numero = qobject_cast<QAbstractSpinBox *>(obj->parent());
        // The touch must land on a line edit inside a box of this dialog, with the keyboards on,
        // the left button, and a box that is enabled and writable. Anything else goes on as usual,
        // so the arrows still step the value.
        if (!numero || !qobject_cast<QLineEdit *>(obj) || !dm_.tecladoPantalla || !esSuyo(numero)
            || static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton || !numero->isEnabled()
            || numero->isReadOnly())
            return QObject::eventFilter(obj, e);
        // Only a press asks; the double click from a quick second touch is consumed as well.
        if (tipo == QEvent::MouseButtonPress)
            pide(numero);
        return true; // a second touch asks nothing more
    }

private:
    // A box of the dialog or of a dialog it opened.
    bool esSuyo(const QWidget *w) const
    {
        // A dialog opened with this one as its parent, such as the printer's properties, counts as
        // its own.
        for (const QObject *p = w; p; p = p->parent())
            if (p == &dialogo_)
                return true;
        return false;
    }

    // The box's label, without its colon. The page range's two boxes (beside
    // "Páginas desde" and "a") and the page's margins (around the group
    // "Márgenes", as on the page) have none: they are named by what they
    // hold.
    static QString nombreDe(const QAbstractSpinBox *numero)
    {
        // The keys are Qt's object names for these boxes; any other box without a label is called
        // "Número".
        static const QHash<QString, QString> kSinEtiqueta = {
            {QStringLiteral("from"), QStringLiteral("Página inicial")},
            {QStringLiteral("to"), QStringLiteral("Página final")},
            {QStringLiteral("topMargin"), QStringLiteral("Margen superior")},
            {QStringLiteral("bottomMargin"), QStringLiteral("Margen inferior")},
            {QStringLiteral("leftMargin"), QStringLiteral("Margen izquierdo")},
            {QStringLiteral("rightMargin"), QStringLiteral("Margen derecho")},
        };
        // A trailing colon is dropped: a label "Copias:" gives "Copias".
        QString t = TecladoEnCampos::etiquetaEnPantalla(numero).trimmed();
        while (t.endsWith(u':'))
            t.chop(1);
        if (!t.isEmpty())
            return t;
        return kSinEtiqueta.value(numero->objectName(), QStringLiteral("Número"));
    }

    void pide(QAbstractSpinBox *numero)
    {
        const QString nombre = nombreDe(numero);
        numero->setFocus(Qt::MouseFocusReason);
        // The prompt is the box's name followed by "...", on the numeric keypad, with the typing
        // shown.
        const QString respuesta = preguntas_.pideTexto(false, nombre + QStringLiteral("..."), true, true).trimmed();
        if (respuesta.isEmpty())
            return;
        const QLocale c = QLocale::c();
        if (auto *entero = qobject_cast<QSpinBox *>(numero)) {
            bool ok = false;
            // toInt refuses a fraction: "2.5" fails and the answer is refused as not a whole
            // number.
            const int v = c.toInt(respuesta, &ok);
            if (!ok)
                return rechaza(QStringLiteral("El campo \"%1\" requiere un número entero!").arg(nombre));
            // An out-of-range answer is refused here, rather than moved to the nearer end as
            // TecladoEnCampos does.
            if (v < entero->minimum() || v > entero->maximum())
                return rechaza(QStringLiteral("El campo \"%1\" admite de %2 a %3!")
                                   .arg(nombre)
                                   .arg(entero->minimum())
                                   .arg(entero->maximum()));
            entero->setValue(v);
        } else if (auto *decimal = qobject_cast<QDoubleSpinBox *>(numero)) {
            bool ok = false;
            const double v = c.toDouble(respuesta, &ok);
            if (!ok)
                return rechaza(QStringLiteral("El campo \"%1\" requiere un número!").arg(nombre));
            if (v < decimal->minimum() || v > decimal->maximum())
                return rechaza(QStringLiteral("El campo \"%1\" admite de %2 a %3!")
                                   .arg(nombre)
                                   .arg(c.toString(decimal->minimum(), 'f', decimal->decimals()))
                                   .arg(c.toString(decimal->maximum(), 'f', decimal->decimals())));
            // This checks that the value has no more decimals than the box shows. With 2 decimals,
            // 1.25 scales to 125 and passes, while 1.234 scales to 123.4, which is 0.4 from 123
            // and is refused. The 1e-6 tolerance absorbs binary rounding of values such as 0.1.
            const double escala = std::pow(10.0, decimal->decimals());
            if (std::abs(std::round(v * escala) - v * escala) > 1e-6)
                return rechaza(QStringLiteral("El campo \"%1\" admite hasta %2 decimales!")
                                   .arg(nombre)
                                   .arg(decimal->decimals()));
            decimal->setValue(v);
        }
    }

    void rechaza(const QString &motivo) { preguntas_.muestraMensaje(mensaje::kAviso, motivo, true); }

    QDialog &dialogo_;
    Tdm &dm_;
    Preguntas &preguntas_;
};

} // namespace

void tecladoEnImpresion(QDialog &dialogo, Tdm &dm, Preguntas &preguntas)
{
    // No pointer is kept: the object's parent is the dialog, so Qt deletes it with the dialog.
    new TecladoImpresion(dialogo, dm, preguntas);
}

} // namespace vendaro
