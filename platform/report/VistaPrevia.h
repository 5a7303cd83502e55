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
#include <vector>

class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

namespace plat {

class VistaPrevia : public QDialog {
    Q_OBJECT
public:
    // `pinta` draws every page on the printer it is given (the preview's
    // or the one chosen to print on); `pdf`, when given, is run by "PDF"
    // with the window as the parent of what it shows. The printer's page
    // (size, orientation, margins) is the one it has now: the printer
    // chosen in the print dialog, whatever page it proposes, prints that.
    // The caller points it at a page printer first
    // (proponeImpresoraPaginas).
    VistaPrevia(QPrinter &impresora, const QString &titulo, std::function<void(QPrinter *)> pinta,
                std::function<void(QWidget *)> pdf, QWidget *padre = nullptr);

    QPrintPreviewWidget *hoja;
    QPushButton *btImprimir, *btPdf, *btAcercar, *btAlejar, *btCerrar;
    // Run on Qt's print dialog once it is set up, before it shows: what the
    // program adds to it (the touch front, its on-screen keyboards on the
    // number boxes). Nothing when empty.
    std::function<void(QDialog &)> alImprimir;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void imprime();

    QPrinter &impresora_;
    QPageLayout pagina_;
};

// A printer as a page report sees it: its name, whether it is the system's
// default, and whether it takes sheets (letter, A4 or larger), unlike a
// receipt printer's roll.
struct ImpresoraDisponible {
    QString nombre;
    bool porOmision = false;
    bool hojas = false;
};

// The printer a page report is proposed to print on: `actual` when it takes
// sheets, else the default printer when it does, else the first one that
// does; empty when none does (the report then goes to a PDF file).
QString propuestaImpresora(const QString &actual, const std::vector<ImpresoraDisponible> &impresoras);

// Points `impresora` at the printer proposed above among the system's own,
// or at a PDF file when none takes sheets. Its page is set afterwards: a
// receipt queue refuses a letter page.
void proponeImpresoraPaginas(QPrinter &impresora);

// The PDF file to write, asked through Qt's file dialog (framed, on the
// screen, in the program's language) starting at `nombre`; empty when the
// user cancels.
QString pideRutaPdf(QWidget *padre, const QString &nombre);

// Prints the report on the printer as it is set up (queue, copies).
bool imprime(const Informe &informe, QPrinter &impresora, const ProgresoInforme &progreso = {});

// Shows the report in the print preview above, modal, in the
// report's own orientation; the user may print from it or write it to PDF
// ("PDF", page by page with progress and cancel). `alImprimir` is the
// preview's own (above).
void muestraVistaPrevia(const Informe &informe, QWidget *padre = nullptr,
                        std::function<void(QDialog &)> alImprimir = {});

} // namespace plat
