// The stand-in for a screen that no module has registered: it keeps the
// program's screen switching whole in a program built without that module.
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

} // namespace vendaro
