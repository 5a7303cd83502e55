#include "pos/shell/app/TecladoEnCampos.h"

#include "pos/shell/data/Tdm.h"
#include "pos/shell/touch/Preguntas.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QValidator>

#include <algorithm>

namespace vendaro {

namespace {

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
    campos_.insert(caja, {caja, caja, false, std::move(peticion)});
    caja->installEventFilter(this);
}

void TecladoEnCampos::agrega(QPlainTextEdit *memo, Peticion peticion)
{
    campos_.insert(memo->viewport(), {memo, memo->viewport(), false, std::move(peticion)});
    memo->viewport()->installEventFilter(this);
}

void TecladoEnCampos::agrega(QComboBox *lista, Peticion peticion)
{
    QLineEdit *caja = lista->lineEdit();
    if (!caja)
        return; // a list without free text is only picked from
    campos_.insert(caja, {lista, caja, true, std::move(peticion)});
    caja->installEventFilter(this);
}

void TecladoEnCampos::agrega(QDoubleSpinBox *numero, Peticion peticion)
{
    auto *caja = numero->findChild<QLineEdit *>();
    if (!caja)
        return;
    peticion.numerico = true;
    campos_.insert(caja, {numero, caja, false, std::move(peticion)});
    caja->installEventFilter(this);
}

std::optional<QString> TecladoEnCampos::textoPara(const QLineEdit *caja, const QString &respuesta, bool mayusculas)
{
    QString t = mayusculas ? respuesta.toUpper() : respuesta;
    t = t.left(caja->maxLength());
    if (const QValidator *v = caja->validator()) {
        int pos = 0;
        if (v->validate(t, pos) == QValidator::Invalid)
            return std::nullopt;
    }
    return t;
}

bool TecladoEnCampos::eventFilter(QObject *obj, QEvent *e)
{
    const auto tipo = e->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(obj, e);
    const auto it = campos_.constFind(obj);
    if (it == campos_.constEnd() || !dm_.tecladoPantalla)
        return QObject::eventFilter(obj, e);
    const Campo c = it.value();
    if (static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton || !c.campo->isEnabled() || soloLectura(c.campo))
        return QObject::eventFilter(obj, e);
    if ((tipo == QEvent::MouseButtonDblClick) != c.doble)
        return c.doble ? QObject::eventFilter(obj, e) : true; // a field's second touch asks nothing more
    pide(c);
    return true;
}

void TecladoEnCampos::pide(const Campo &c)
{
    const Peticion &p = c.peticion;
    c.campo->setFocus(Qt::MouseFocusReason);
    QString respuesta = preguntas_.pideTexto(p.oculto, p.mensaje, true, p.numerico);
    if (p.numerico)
        respuesta = respuesta.trimmed();
    if (respuesta.isEmpty())
        return;
    if (auto *caja = qobject_cast<QLineEdit *>(c.campo)) {
        const std::optional<QString> t = textoPara(caja, respuesta, p.mayusculas);
        if (!t)
            return;
        caja->setText(*t);
    } else if (auto *lista = qobject_cast<QComboBox *>(c.campo)) {
        const std::optional<QString> t = textoPara(lista->lineEdit(), respuesta, p.mayusculas);
        if (!t)
            return;
        lista->setEditText(*t);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(c.campo)) {
        memo->setPlainText(p.mayusculas ? respuesta.toUpper() : respuesta);
    } else if (auto *numero = qobject_cast<QDoubleSpinBox *>(c.campo)) {
        bool ok = false;
        const double v = QLocale::c().toDouble(respuesta, &ok);
        if (!ok)
            return;
        numero->setValue(std::clamp(v, numero->minimum(), numero->maximum()));
    }
    if (p.despues)
        p.despues();
}

} // namespace vendaro
