// Check boxes and radio buttons for a finger. A plain one takes a press
// only on its box and the letters of its caption, some 20 pixels high even
// when the control is given the height of a touch button; these take it
// anywhere on the control, so a touch on the room around the caption counts.
#pragma once

#include <QCheckBox>
#include <QRadioButton>

namespace vendaro {

template <class Boton>
class BotonTactil : public Boton {
public:
    using Boton::Boton;

protected:
    bool hitButton(const QPoint &pos) const override { return this->rect().contains(pos); }
};

// A check box whose whole face takes the press.
using CasillaTactil = BotonTactil<QCheckBox>;
// A radio button whose whole face takes the press.
using OpcionTactil = BotonTactil<QRadioButton>;

} // namespace vendaro
