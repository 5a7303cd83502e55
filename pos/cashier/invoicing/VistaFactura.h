// The invoice in the print preview: a window, so it lives beside the
// invoicing page and not in the format's logic (FormatoFactura.h), which
// draws the page and writes it as a PDF.
#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace vendaro {

struct FormatoFactura;
struct ValoresFactura;

// Shows the invoice in the modal print preview, printing to `impresora`
// (empty: the default printer); its "PDF" asks for the file and writes it.
// `alImprimir` is run on its print dialog before it shows.
void muestraFactura(const FormatoFactura &formato, const ValoresFactura &valores, const QString &impresora,
                    QWidget *padre, std::function<void(QDialog &)> alImprimir = {});

} // namespace vendaro
