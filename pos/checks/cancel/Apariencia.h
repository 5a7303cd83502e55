// What the two cancel dialogs share in their look: maroon captions and the
// "Aceptar" / "Cancelar" row.
#pragma once

#include "pos/shell/app/TfmBase.h"
#include "pos/shell/touch/CasillasTactiles.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>

namespace vendaro::cancelacion {

inline QLabel *etiquetaGuinda(const QString &texto, QWidget *parent, const char *nombre = nullptr)
{
    QLabel *l = apariencia::etiqueta(texto, parent);
    if (nombre)
        l->setObjectName(QString::fromLatin1(nombre));
    l->setStyleSheet(QStringLiteral("color: maroon;"));
    return l;
}

// The check box "Se afectarán los inventarios", as high as a finger needs;
// a touch anywhere on it counts.
inline QCheckBox *casillaAfecta(QWidget *parent)
{
    auto *c = new CasillaTactil(QStringLiteral(" Se afectarán los inventarios"), parent);
    c->setObjectName(QStringLiteral("chkAfecta"));
    c->setMinimumHeight(44);
    c->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 26px; height: 26px; }"));
    return c;
}

// The two maroon buttons at the right of a row added to `raiz`.
inline void botonesAceptarCancelar(QWidget *ventana, QBoxLayout *raiz, TDsFancyButton *&aceptar,
                                   TDsFancyButton *&cancelar)
{
    auto *botones = new QHBoxLayout;
    aceptar = apariencia::boton(QStringLiteral("Aceptar"), QStringLiteral("fbtnAceptar"), ventana);
    aceptar->fancyEffects()->setFaceColor(QColor(128, 0, 0));
    cancelar = apariencia::boton(QStringLiteral("Cancelar"), QStringLiteral("fbtnCancelar"), ventana);
    cancelar->fancyEffects()->setFaceColor(QColor(128, 0, 0));
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(cancelar);
    raiz->addLayout(botones);
}

} // namespace vendaro::cancelacion
