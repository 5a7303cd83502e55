/*
 * Builds and drives the progress window: the constructor lays out the text, a bar and a "Cancelar"
 * button whose click only sets the cancel flag, then shows the window at once. The two setters
 * change the text or switch the bar from endless to counted.
 */
#include "common/Avance.h"

#include "common/Marcos.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace comun {

Avance::Avance(const QString &titulo, const QString &texto, QWidget *padre) : QDialog(padre)
{
    setObjectName(QStringLiteral("dlgAvance"));
    setWindowTitle(titulo);
    setWindowModality(Qt::WindowModal);
    enmarca(this);
    auto *l = new QVBoxLayout(this);
    texto_ = new QLabel(texto, this);
    texto_->setObjectName(QStringLiteral("lbAvance"));
    barra_ = new QProgressBar(this);
    // A range of 0 to 0 makes the bar run with no end until `fijaPaso` gives a maximum.
    barra_->setRange(0, 0);
    barra_->setTextVisible(false);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btCancelar"));
    connect(cancelar, &QPushButton::clicked, this, [this] { cancelado_ = true; });
    l->addWidget(texto_);
    l->addWidget(barra_);
    l->addWidget(cancelar, 0, Qt::AlignRight);
    setMinimumWidth(320);
    show();
}

void Avance::fijaTexto(const QString &texto)
{
    texto_->setText(texto);
}

void Avance::fijaPaso(int valor, int maximo)
{
    barra_->setRange(0, maximo);
    barra_->setValue(valor);
    // The percentage is hidden while the bar has no end, and shown once a real range is set.
    barra_->setTextVisible(true);
}

} // namespace comun
