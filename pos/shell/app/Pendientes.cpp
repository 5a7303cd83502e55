#include "pos/shell/app/Pendientes.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vendaro {

TfmPendiente::TfmPendiente(const QString &clase, const QString &titulo, bool conVersion, QWidget *parent)
    : TfmBase(Clase::Pantalla, parent)
{
    setObjectName(clase);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    // The header gets lbVersion's address only when conVersion is set, so otherwise lbVersion
    // stays null.
    raiz->addWidget(apariencia::encabezado(titulo, this, conVersion ? &lbVersion : nullptr));
    auto *aviso = new QLabel(titulo, this);
    aviso->setObjectName(QStringLiteral("lbPantalla"));
    aviso->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(40);
    f.setBold(true);
    aviso->setFont(f);
    aviso->setStyleSheet(QStringLiteral("color: #7a7a7a;"));
    raiz->addWidget(aviso, 1);
}

} // namespace vendaro
