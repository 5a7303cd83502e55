/*
 * Puts on-screen keyboards on text fields. Each agrega records a Campo under the widget that
 * actually receives the mouse events (the box, the memo's viewport, a list's or number box's inner
 * line edit) and filters that widget's events. eventFilter catches a left touch while
 * tecladoPantalla is on and the field is enabled and writable, then calls pide. pide asks
 * Preguntas for the text, checks it with textoPara, the code page or the number parse, then writes
 * it into the field or reports the refusal through rechaza. etiquetaEnPantalla and nombreDe choose
 * the name used in messages. vigilaCaracteres separately strips characters WIN1252 cannot keep
 * after typing or pasting.
 */
#include "pos/shell/app/TecladoEnCampos.h"

#include "pos/shell/data/Tdm.h"
#include "pos/shell/touch/Preguntas.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QValidator>

#include <algorithm>

namespace vendaro {

namespace {

// Only these three kinds have a read-only state; any other field, such as a list, counts as
// writable.
bool soloLectura(const QWidget *w)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->isReadOnly();
    if (const auto *m = qobject_cast<const QPlainTextEdit *>(w))
        return m->isReadOnly();
    if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->isReadOnly();
    return false;
}

} // namespace

TecladoEnCampos::TecladoEnCampos(Tdm &dm, Preguntas &preguntas, QObject *padre)
    : QObject(padre), dm_(dm), preguntas_(preguntas)
{
}

void TecladoEnCampos::agrega(QLineEdit *caja, Peticion peticion)
{
    // The box is both the key and the field, and a single touch asks it.
    campos_.insert(caja, {caja, caja, false, std::move(peticion)});
    caja->installEventFilter(this);
}

void TecladoEnCampos::agrega(QPlainTextEdit *memo, Peticion peticion)
{
    // A QPlainTextEdit gets its mouse events on its viewport, so the viewport is the key and the
    // filtered object, while the memo stays the field that is written.
    campos_.insert(memo->viewport(), {memo, memo->viewport(), false, std::move(peticion)});
    memo->viewport()->installEventFilter(this);
}

void TecladoEnCampos::agrega(QComboBox *lista, Peticion peticion)
{
    // lineEdit() is null for a list that is not editable, and such a list is left unregistered.
    QLineEdit *caja = lista->lineEdit();
    if (!caja)
        return; // a list without free text is only picked from
    // doble is true, so a single press still reaches the list for its arrow and caret, and only a
    // double touch asks.
    campos_.insert(caja, {lista, caja, true, std::move(peticion)});
    caja->installEventFilter(this);
}

void TecladoEnCampos::agrega(QDoubleSpinBox *numero, Peticion peticion)
{
    // The number box types into an inner QLineEdit, which receives the touches.
    auto *caja = numero->findChild<QLineEdit *>();
    if (!caja)
        return;
    // A number box always uses the numeric keypad, whatever the caller set.
    peticion.numerico = true;
    campos_.insert(caja, {numero, caja, false, std::move(peticion)});
    caja->installEventFilter(this);
}

namespace {

// The label beside `campo` in `layout` or in a layout inside it.
QString etiquetaDeLayout(const QWidget *campo, const QLayout *layout)
{
    if (!layout)
        return {};
    // In a form layout the label is the one paired with the field's row.
    if (const auto *form = qobject_cast<const QFormLayout *>(layout)) {
        if (const auto *l = qobject_cast<const QLabel *>(form->labelForField(const_cast<QWidget *>(campo))))
            return l->text();
    }
    // In a grid it walks left along the field's row, skipping empty cells, and stops at the first
    // widget. For example, with the field in column 2, column 1 empty and a QLabel "Nombre" in
    // column 0, it returns "Nombre". If that first widget is not a label, the grid gives nothing.
    if (const auto *grid = qobject_cast<const QGridLayout *>(layout)) {
        const int i = grid->indexOf(campo);
        if (i >= 0) {
            int fila = 0, columna = 0, filas = 0, columnas = 0;
            grid->getItemPosition(i, &fila, &columna, &filas, &columnas);
            for (int c = columna - 1; c >= 0; --c) {
                const QLayoutItem *item = grid->itemAtPosition(fila, c);
                if (!item || !item->widget())
                    continue;
                if (const auto *l = qobject_cast<const QLabel *>(item->widget()))
                    return l->text();
                break;
            }
        }
    }
    // Nested layouts are searched depth-first, and the first non-empty label found wins.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item && item->layout()) {
            const QString t = etiquetaDeLayout(campo, item->layout());
            if (!t.isEmpty())
                return t;
        }
    }
    return {};
}

// The field's name in a refusal.
QString nombreDe(const TecladoEnCampos::Peticion &p, const QWidget *campo)
{
    // The order is the explicit etiqueta, then the label on screen, then the prompt without
    // trailing dots: "Colonia..." gives "Colonia".
    if (!p.etiqueta.isEmpty())
        return p.etiqueta;
    const QString enPantalla = TecladoEnCampos::etiquetaEnPantalla(campo);
    if (!enPantalla.isEmpty())
        return enPantalla;
    QString t = p.mensaje.trimmed();
    while (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

} // namespace

QString TecladoEnCampos::etiquetaEnPantalla(const QWidget *campo)
{
    if (!campo)
        return {};
    // A label whose buddy is the field takes precedence anywhere in its window; the '&' mnemonic
    // marker is removed from either kind of label.
    if (const QWidget *ventana = campo->window()) {
        for (const QLabel *l : ventana->findChildren<QLabel *>())
            if (l->buddy() == campo)
                return l->text().remove(u'&');
    }
    const QWidget *padre = campo->parentWidget();
    return padre ? etiquetaDeLayout(campo, padre->layout()).remove(u'&') : QString();
}

std::optional<QString> TecladoEnCampos::textoPara(const QLineEdit *caja, const QString &respuesta, bool mayusculas,
                                                  const QString &etiqueta, QString *motivo)
{
    // The text is upper-cased before the checks, so the length and validator see exactly what will
    // be stored.
    const QString t = mayusculas ? respuesta.toUpper() : respuesta;
    if (const QString fuera = fb::mensajeFueraDeWin1252(etiqueta, t); !fuera.isEmpty()) {
        if (motivo)
            *motivo = fuera;
        return std::nullopt;
    }
    if (t.size() > caja->maxLength()) {
        if (motivo)
            *motivo = QStringLiteral("El campo \"%1\" admite hasta %2 caracteres!").arg(etiqueta).arg(caja->maxLength());
        return std::nullopt;
    }
    // validate takes its text by reference and may change it, so it works on a copy and the answer
    // itself stays as it is.
    if (const QValidator *v = caja->validator()) {
        QString copia = t;
        int pos = 0;
        // Only Invalid refuses; an Intermediate result, such as a partial input mask, is accepted.
        if (v->validate(copia, pos) == QValidator::Invalid) {
            if (motivo) {
                // The first character that turns what was typed before it
                // into text the field refuses.
                QString malo;
                // It validates growing prefixes until one turns invalid. With a validator for
                // digits only, "12a4" gives prefixes "1" and "12" that pass and "12a" that fails,
                // so the refusal names "a". When no prefix fails, or the culprit is a space, the
                // whole answer is quoted instead.
                for (int i = 0; i < t.size() && malo.isEmpty(); ++i) {
                    QString parte = t.left(i + 1);
                    int p = 0;
                    if (v->validate(parte, p) == QValidator::Invalid)
                        malo = t.mid(i, 1);
                }
                *motivo = malo.isEmpty() || malo == QStringLiteral(" ")
                              ? QStringLiteral("El campo \"%1\" no acepta \"%2\"!").arg(etiqueta, t)
                              : QStringLiteral("El campo \"%1\" no acepta el carácter \"%2\"!").arg(etiqueta, malo);
            }
            return std::nullopt;
        }
    }
    return t;
}

bool TecladoEnCampos::eventFilter(QObject *obj, QEvent *e)
{
    const auto tipo = e->type();
    // Only presses and double clicks are handled; every other event goes on as usual.
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(obj, e);
    const auto it = campos_.constFind(obj);
    // Objects that were not registered, and every touch while the keyboards are off, pass through
    // untouched.
    if (it == campos_.constEnd() || !dm_.tecladoPantalla)
        return QObject::eventFilter(obj, e);
    const Campo c = it.value();
    if (static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton || !c.campo->isEnabled() || soloLectura(c.campo))
        return QObject::eventFilter(obj, e);
    // A plain field gets a press and then, on a quick second touch, a double click; the press
    // asks, and the double click is swallowed. A list works the other way round: its press passes
    // through, and only the double click asks.
    if ((tipo == QEvent::MouseButtonDblClick) != c.doble)
        return c.doble ? QObject::eventFilter(obj, e) : true; // a field's second touch asks nothing more
    pide(c);
    return true;
}

void TecladoEnCampos::pide(const Campo &c)
{
    const Peticion &p = c.peticion;
    // The field takes focus before the keyboard opens, so it shows which field is being asked.
    c.campo->setFocus(Qt::MouseFocusReason);
    QString respuesta = preguntas_.pideTexto(p.oculto, p.mensaje, true, p.numerico);
    // Only numeric answers are trimmed; text answers keep their spaces, which count toward length
    // and validation.
    if (p.numerico)
        respuesta = respuesta.trimmed();
    // An empty answer means the keyboard was cancelled. Nothing is written and despues does not
    // run.
    if (respuesta.isEmpty())
        return;
    QString motivo;
    if (auto *caja = qobject_cast<QLineEdit *>(c.campo)) {
        const std::optional<QString> t = textoPara(caja, respuesta, p.mayusculas, nombreDe(p, c.campo), &motivo);
        // Returning through rechaza ends pide, so a refused answer never reaches despues.
        if (!t)
            return rechaza(motivo);
        caja->setText(*t);
    } else if (auto *lista = qobject_cast<QComboBox *>(c.campo)) {
        const std::optional<QString> t =
            textoPara(lista->lineEdit(), respuesta, p.mayusculas, nombreDe(p, c.campo), &motivo);
        if (!t)
            return rechaza(motivo);
        lista->setEditText(*t);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(c.campo)) {
        // A memo is checked only against the code page; no length or validator applies to it.
        if (const QString fuera = fb::mensajeFueraDeWin1252(nombreDe(p, c.campo), respuesta); !fuera.isEmpty())
            return rechaza(fuera);
        memo->setPlainText(p.mayusculas ? respuesta.toUpper() : respuesta);
    } else if (auto *numero = qobject_cast<QDoubleSpinBox *>(c.campo)) {
        bool ok = false;
        // The C locale means the decimal separator is always '.', whatever the system's locale.
        const double v = QLocale::c().toDouble(respuesta, &ok);
        if (!ok)
            return rechaza(QStringLiteral("El campo \"%1\" requiere un número!").arg(nombreDe(p, c.campo)));
        // An out-of-range number takes the nearer end: in a box of 0 to 100, 150 becomes 100.
        numero->setValue(std::clamp(v, numero->minimum(), numero->maximum()));
    }
    // It runs only after a non-empty answer has been written into the field.
    if (p.despues)
        p.despues();
}

void TecladoEnCampos::vigilaCaracteres(QWidget *ventana, Preguntas &preguntas)
{
    // The characters WIN1252 cannot keep, taken out again, and what stays.
    const auto sin = [](QString texto, const QString &fuera) {
        // It walks the foreign characters one code point at a time, so a surrogate pair is removed
        // as a unit. Each QString::remove takes out every occurrence of that character in the
        // text.
        for (qsizetype i = 0; i < fuera.size();) {
            const qsizetype n = fuera.at(i).isHighSurrogate() && i + 1 < fuera.size() ? 2 : 1;
            texto.remove(fuera.mid(i, n));
            i += n;
        }
        return texto;
    };
    // Every line edit under the window is covered, including those inside lists and number boxes.
    for (QLineEdit *caja : ventana->findChildren<QLineEdit *>()) {
        // A list's typed part goes by the list's name.
        QWidget *campo = qobject_cast<QComboBox *>(caja->parentWidget()) ? caja->parentWidget() : caja;
        // textEdited fires only on the user's own edits, not on setText, so the cleaned text set
        // below does not trigger this again.
        connect(caja, &QLineEdit::textEdited, caja, [caja, campo, sin, &preguntas] {
            const QString texto = caja->text();
            const QString fuera = fb::outsideWin1252(texto);
            if (fuera.isEmpty())
                return;
            // Not blocked: whoever follows the box's text sees what it keeps.
            const int pos = caja->cursorPosition();
            caja->setText(sin(texto, fuera));
            // The cursor stays where it was, capped at the new length: at position 6 in a
            // 6-character text that loses one character, it goes to 5.
            caja->setCursorPosition(std::min<int>(pos, int(caja->text().size())));
            preguntas.muestraMensaje(mensaje::kAviso,
                                     fb::mensajeFueraDeWin1252(etiquetaEnPantalla(campo), texto), true);
        });
    }
    for (QPlainTextEdit *memo : ventana->findChildren<QPlainTextEdit *>()) {
        // textChanged also fires on setPlainText, which is why the cleaned text is set only when
        // something was foreign.
        connect(memo, &QPlainTextEdit::textChanged, memo, [memo, sin, &preguntas] {
            const QString texto = memo->toPlainText();
            const QString fuera = fb::outsideWin1252(texto);
            if (fuera.isEmpty())
                return;
            memo->setPlainText(sin(texto, fuera)); // runs this again, on a text it keeps
            // The memo's cursor goes to the end of the text, unlike the line edit's, which stays
            // where it was.
            memo->moveCursor(QTextCursor::End);
            preguntas.muestraMensaje(mensaje::kAviso,
                                     fb::mensajeFueraDeWin1252(etiquetaEnPantalla(memo), texto), true);
        });
    }
}

void TecladoEnCampos::rechaza(const QString &motivo)
{
    preguntas_.muestraMensaje(mensaje::kAviso, motivo, true);
}

} // namespace vendaro
