// The progress of a long step (a report being read, a PDF being written):
// a framed window with its title, a text, a bar and "Cancelar" (or Escape),
// which asks the step to stop. Its controls are laid out under the frame's
// title strip (Qt's own progress dialog places them itself and the strip
// covers its text). It shows when it is made; the caller makes it only once
// the step is under way, so it never comes up over a message given before.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace comun {

class Avance : public QDialog {
public:
    // `titulo` for the frame's strip, `texto` over the bar; window-modal
    // over `padre`. The bar moves without an end until `fijaPaso` gives one.
    Avance(const QString &titulo, const QString &texto, QWidget *padre);

    void fijaTexto(const QString &texto);
    // `valor` of `maximo` done.
    void fijaPaso(int valor, int maximo);
    // Whether "Cancelar" or Escape was pressed.
    bool cancelado() const { return cancelado_; }
    void reject() override { cancelado_ = true; }

private:
    QLabel *texto_;
    QProgressBar *barra_;
    bool cancelado_ = false;
};

} // namespace comun
