// Stand-ins for the screens and dialogs that the check, payment and counter
// sales modules bring. They keep the program's creation order and lifetime
// until those modules replace them.
#pragma once

#include "pos/shell/app/TfmBase.h"

class QLabel;

namespace vendaro {

// A screen that shows its name and, where the real screen has one, the
// version label lbVersion.
class TfmPendiente : public TfmBase {
    Q_OBJECT
public:
    TfmPendiente(const QString &clase, const QString &titulo, bool conVersion, QWidget *parent);
    QLabel *lbVersion = nullptr;
};

#define VENDARO_DIALOGO_PENDIENTE(Nombre, Titulo)                                               \
    class Nombre : public TfmBase {                                                             \
    public:                                                                                     \
        explicit Nombre(QWidget *parent = nullptr) : TfmBase(TfmBase::Clase::Dialogo, parent)   \
        {                                                                                       \
            setObjectName(QStringLiteral(#Nombre));                                             \
            setWindowTitle(QStringLiteral(Titulo));                                             \
        }                                                                                       \
    };

VENDARO_DIALOGO_PENDIENTE(TfmPrecios, "Precios")

#undef VENDARO_DIALOGO_PENDIENTE

} // namespace vendaro
