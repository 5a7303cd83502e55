// The print preview of the page reports and the invoices, made for a
// terminal's screen: it fills the screen, opens at the page's width and
// shows its commands as buttons a finger can press ("Imprimir", "PDF",
// "Acercar", "Alejar", "Cerrar"), with its frame and title drawn by itself
// (no window manager). The pages are Qt's own preview widget; Qt's preview
// window is not used because its tool bar hides its commands behind an
// overflow button on a terminal's screen.
#pragma once

#include "platform/report/Informe.h"

#include <QDialog>

#include <functional>

class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace plat {

class VistaPrevia : public QDialog {
    Q_OBJECT
public:
    // `pinta` draws every page on the printer it is given (the preview's
    // or the one chosen to print on); `pdf`, when given, is run by "PDF"
    // with the window as the parent of what it shows.
    VistaPrevia(QPrinter &impresora, const QString &titulo, std::function<void(QPrinter *)> pinta,
                std::function<void(QWidget *)> pdf, QWidget *padre = nullptr);

    QPrintPreviewWidget *hoja;
    QPushButton *btImprimir, *btPdf, *btAcercar, *btAlejar, *btCerrar;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void imprime();

    QPrinter &impresora_;
};

// The PDF file to write, asked through Qt's file dialog (framed, on the
// screen, in the program's language) starting at `nombre`; empty when the
// user cancels.
QString pideRutaPdf(QWidget *padre, const QString &nombre);

// Prints the report on the printer as it is set up (queue, copies).
bool imprime(const Informe &informe, QPrinter &impresora, const ProgresoInforme &progreso = {});

// Shows the report in the print preview above, modal, in the
// report's own orientation; the user may print from it or write it to PDF
// ("PDF", page by page with progress and cancel).
void muestraVistaPrevia(const Informe &informe, QWidget *padre = nullptr);

} // namespace plat
