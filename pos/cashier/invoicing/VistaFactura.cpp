/*
 * Shows an invoice in a modal print preview on a Letter portrait page with no margins, printing to
 * the named printer or to the default one. The preview draws through dibujaFactura, and its PDF
 * action writes the same invoice with escribePdfFactura.
 */
#include "pos/cashier/invoicing/VistaFactura.h"

#include "common/Dialogos.h"
#include "platform/report/VistaPrevia.h"
#include "pos/cashier/invoicing/FormatoFactura.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace vendaro {

void muestraFactura(const FormatoFactura &formato, const ValoresFactura &valores, const QString &impresora,
                    QWidget *padre, std::function<void(QDialog &)> alImprimir)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!impresora.isEmpty())
        printer.setPrinterName(impresora);
    plat::proponeImpresoraPaginas(printer);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    // With a full page, drawing starts at the corner of the paper rather than at the printable
    // area.
    printer.setFullPage(true);
    // "PDF": the invoice written to a file of the user's choice.
    const auto pdf = [&](QWidget *vista) {
        const QString nombre = QStringLiteral("factura") + valores.campos.value(QStringLiteral("factura.FOLIO_FACT")) +
                               QStringLiteral(".pdf");
        const QString ruta = plat::pideRutaPdf(vista, nombre);
        // An empty path means no file was chosen, and nothing is written. The error is shown only
        // when writing fails.
        if (!ruta.isEmpty() && !escribePdfFactura(formato, valores, ruta))
            comun::muestraError(QStringLiteral("No se pudo escribir el archivo ") + ruta, QStringLiteral("Error"));
    };
    plat::VistaPrevia vista(
        printer, QStringLiteral("Factura"),
        [&](QPrinter *pr) {
            QPainter p(pr);
            // Dots per inch divided by 25.4 gives dots per millimetre, the scale passed to
            // dibujaFactura. For example, 600 dpi gives about 23.6.
            dibujaFactura(p, formato, &valores, pr->resolution() / 25.4);
        },
        pdf, padre);
    vista.setObjectName(QStringLiteral("vistaFactura"));
    vista.alImprimir = std::move(alImprimir);
    // exec() blocks until the preview closes. The lambdas' references to locals and arguments stay
    // valid because this function has not yet returned.
    vista.exec();
}

} // namespace vendaro
