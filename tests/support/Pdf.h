// The text of a PDF file as poppler's pdftotext lays it out (-layout), for
// tests that check what a page report prints.
#pragma once

#include <QString>

namespace testdb {

// The whole file's text; empty (and a test failure) when pdftotext fails.
QString textoPdf(const QString &ruta);

} // namespace testdb
