// Small widget helpers the inventory windows share: the white flat buttons of
// the gradient button panels (the panels are TfmBase.h's), read-only grids, number
// boxes (digits, an optional point and up to four decimals) and grid cells.
#pragma once

#include <QString>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTableWidget;
class QValidator;
class QObject;
class QWidget;

namespace vendaroad::controles {

// A button named `nombre`; `blanco`: flat with white bold letters, for the panels.
QPushButton *boton(const QString &texto, const char *nombre, QWidget *parent, bool blanco = true);
// A read-only grid selecting whole rows, with these column titles.
QTableWidget *rejilla(const char *nombre, const QStringList &titulos, QWidget *parent);
// Digits with an optional point and up to four decimals.
QValidator *decimales(QObject *parent);
// A text box; with `numero` right-aligned with the validator above.
QLineEdit *caja(const char *nombre, QWidget *parent, bool numero = false);
// A cell of a grid, right-aligned for numbers.
void celda(QTableWidget *g, int fila, int col, const QString &texto, bool derecha = false);

} // namespace vendaroad::controles
