/*
 * Shows an `Aviso` as a framed, application-modal message box and returns the answer as one of the
 * `k` codes. `botonQt` and `respuestaDe` translate between those codes and Qt's standard buttons,
 * `muestra` builds and runs the box, and `instalaAvisosQt` makes one static instance the default.
 */
#include "common/AvisosQt.h"

#include "common/Marcos.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace comun {

namespace {

// Any other code gives NoButton, so a `porDefecto` outside the four finds no button and no default
// is set.
QMessageBox::StandardButton botonQt(int respuesta)
{
    switch (respuesta) {
    case kAceptar: return QMessageBox::Ok;
    case kCancelar: return QMessageBox::Cancel;
    case kSi: return QMessageBox::Yes;
    case kNo: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// Buttons outside the four map to 0, which `muestra` reads as no answer.
int respuestaDe(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Ok: return kAceptar;
    case QMessageBox::Cancel: return kCancelar;
    case QMessageBox::Yes: return kSi;
    case QMessageBox::No: return kNo;
    default: return 0;
    }
}

} // namespace

int AvisosQt::muestra(const Aviso &aviso)
{
    QMessageBox box(QApplication::activeWindow());
    enmarca(&box);
    switch (aviso.icono) {
    case IconoAviso::Error: box.setIcon(QMessageBox::Critical); break;
    case IconoAviso::Pregunta: box.setIcon(QMessageBox::Question); break;
    case IconoAviso::Informacion: box.setIcon(QMessageBox::Information); break;
    case IconoAviso::Advertencia: box.setIcon(QMessageBox::Warning); break;
    }
    box.setWindowTitle(aviso.titulo);
    box.setTextFormat(Qt::PlainText);
    QString texto = aviso.texto;
    // Turns CRLF and lone CR into LF, so "a\r\nb" breaks once, not twice.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setText(texto);
    box.setWindowModality(Qt::ApplicationModal);
    // The buttons speak Spanish whatever translations are installed.
    for (int r : aviso.botones) {
        QPushButton *b = box.addButton(botonQt(r));
        switch (r) {
        case kAceptar: b->setText(QStringLiteral("Aceptar")); break;
        case kCancelar: b->setText(QStringLiteral("Cancelar")); break;
        case kSi: b->setText(QStringLiteral("&Sí")); break;
        case kNo: b->setText(QStringLiteral("&No")); break;
        }
    }
    if (auto *b = qobject_cast<QPushButton *>(box.button(botonQt(aviso.porDefecto))))
        box.setDefaultButton(b);
    // Escape (or the close box) gives Cancel or No where the box has them,
    // otherwise its only answer.
    int escape = aviso.botones.isEmpty() ? kAceptar : aviso.botones.last();
    // With buttons Sí and No the escape answer is No; with Aceptar alone it is Aceptar, the last
    // button.
    if (aviso.botones.contains(kCancelar))
        escape = kCancelar;
    else if (aviso.botones.contains(kNo))
        escape = kNo;
    box.setEscapeButton(box.button(botonQt(escape)));
    box.exec();
    // When the box closes without one of the four buttons being clicked, the escape answer is
    // returned instead of 0.
    const int r = respuestaDe(box.standardButton(box.clickedButton()));
    return r != 0 ? r : escape;
}

void instalaAvisosQt()
{
    // Static, so the instance given to `fijaAvisosPredeterminados` lives on after this call
    // returns.
    static AvisosQt avisosQt;
    fijaAvisosPredeterminados(&avisosQt);
}

} // namespace comun
