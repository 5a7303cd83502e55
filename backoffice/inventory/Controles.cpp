/*
 * Builds the small widgets the inventory windows share. Each is created with its parent, so Qt's
 * parent ownership deletes it, and named with setObjectName so it can be found by that name.
 */
#include "backoffice/inventory/Controles.h"

#include <QColor>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>

namespace vendaroad::controles {

QPushButton *boton(const QString &texto, const char *nombre, QWidget *parent, bool blanco)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nombre));
    // Not auto-default: a button that gets focus does not become the dialog's default for Enter.
    b->setAutoDefault(false);
    if (blanco) {
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; padding: 6px 14px; }"));
    }
    return b;
}

QTableWidget *rejilla(const char *nombre, const QStringList &titulos, QWidget *parent)
{
    // Starts with no rows and one column per title.
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(QString::fromLatin1(nombre));
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

QValidator *decimales(QObject *parent)
{
    // For example, "12.5", ".25", "3." and "" are accepted, while "1.23456", "1,5" and "-2" are
    // refused.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\d*\\.?\\d{0,4}$")), parent);
}

QLineEdit *caja(const char *nombre, QWidget *parent, bool numero)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nombre));
    if (numero) {
        e->setValidator(decimales(e));
        e->setAlignment(Qt::AlignRight);
    }
    return e;
}

void celda(QTableWidget *g, int fila, int col, const QString &texto, bool derecha)
{
    // QTableWidget takes ownership of the item and replaces any item already in that cell.
    auto *it = new QTableWidgetItem(texto);
    if (derecha)
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(fila, col, it);
}

} // namespace vendaroad::controles
