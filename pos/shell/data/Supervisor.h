// Who authorised one operation: the signed-in user when the profile has the
// right, or a supervisor who signed in for it. A command asks for it, passes
// it to the service that records the name, and drops it when it ends.
#pragma once

#include <QString>

namespace vendaro {

struct Supervisor {
    int id = -1;      // -1: nobody authorised
    QString nombre;   // as the security database gives it
    int proceso = -1; // the process asked for; -1 when the user who signed in lacks it

    bool autorizado() const { return id != -1; }
};

} // namespace vendaro
