/*
 * Runs the "Inicio de operaciones" screen: lists for branch, shift, cashier and carta, a date
 * field and a waiter-terminal check box, all backed by an InicioOperaciones object that holds the
 * values, the lists and which fields are enabled or shown. Data moves in both directions:
 * muestraCampos copies inicio_ into the widgets and leeCampos copies them back, and every action
 * reads the widgets first and shows them again afterwards where inicio_ may have changed.
 * alMostrarse lets inicio_ load inside protege and then fills the fields; a branch change reloads
 * through cambiaSucursal, and Iniciar moves focus according to its result. mostrando_ keeps the
 * branch handler quiet while the fields are being filled, and closing the screen shows the left
 * menu again.
 */
#include "pos/shell/app/TfmInicio.h"

#include "platform/Clock.h"
#include "pos/shell/touch/CasillasTactiles.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vendaro {

namespace {

// Signals are blocked while the list is rebuilt; the item whose data equals the key is selected,
// and a missing or absent key leaves no selection because findData gives -1.
void llenaLookup(QComboBox *cb, const std::vector<InicioOperaciones::Elemento> &lista, const std::optional<int> &clave)
{
    const QSignalBlocker bloqueo(cb);
    cb->clear();
    for (const auto &e : lista)
        cb->addItem(e.texto, e.clave);
    cb->setCurrentIndex(clave ? cb->findData(*clave) : -1);
}

// No selection reads back as no key; otherwise the item's stored key.
std::optional<int> claveDe(const QComboBox *cb)
{
    if (cb->currentIndex() < 0)
        return std::nullopt;
    return cb->currentData().toInt();
}

// The date's month for a finger: days, month arrows and the month and year
// buttons of at least 44 pixels (Qt's own are about 33 by 18).
QCalendarWidget *calendarioTactil(QWidget *padre)
{
    // Seven 48-pixel columns and seven rows plus 56 pixels for the month bar make a minimum of 336
    // by 392.
    constexpr int kDia = 48;
    auto *c = new QCalendarWidget(padre);
    c->setObjectName(QStringLiteral("calFecha"));
    c->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    c->setStyleSheet(QStringLiteral(
        "QCalendarWidget QAbstractItemView { font-family: Arial; font-size: 20px; }"
        "QCalendarWidget QToolButton { font-family: Arial; font-size: 20px; min-width: 44px; min-height: 44px; }"
        "QCalendarWidget QSpinBox { font-family: Arial; font-size: 20px; min-height: 44px; min-width: 90px; }"
        "QCalendarWidget QMenu { font-family: Arial; font-size: 20px; }"
        "QCalendarWidget QMenu::item { padding: 8px 24px; }"));
    // Seven columns of days; a row of day names over six weeks, under the month's bar.
    c->setMinimumSize(7 * kDia, 7 * kDia + 56);
    return c;
}

} // namespace

TfmInicio::TfmInicio(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, QWidget *parent)
    : TfmBase(Clase::Pantalla, parent), preguntas_(preguntas), marco_(marco), inicio_(dm, preguntas, marco)
{
    setObjectName(QStringLiteral("TfmInicio"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Inicio de operaciones"), this));

    auto *cuerpo = new QHBoxLayout;
    // Sized for the smallest touch screens (800 × 600, with the left menu).
    cuerpo->setContentsMargins(32, 24, 32, 24);
    raiz->addLayout(cuerpo, 1);

    auto *rejilla = new QGridLayout;
    rejilla->setHorizontalSpacing(24);
    rejilla->setVerticalSpacing(14);
    cbSucursales = new QComboBox(this);
    cbSucursales->setObjectName(QStringLiteral("cbSucursales"));
    cbFecha = new QDateEdit(this);
    cbFecha->setObjectName(QStringLiteral("cbFecha"));
    cbFecha->setCalendarPopup(true);
    cbFecha->setCalendarWidget(calendarioTactil(this));
    cbFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The date and shift start disabled until muestraCampos applies inicio_'s flags.
    cbFecha->setEnabled(false);
    cbTurno = new QComboBox(this);
    cbTurno->setObjectName(QStringLiteral("cbTurno"));
    cbTurno->addItems(InicioOperaciones::turnos());
    // Index -1 leaves no shift chosen until inicio_ gives one.
    cbTurno->setCurrentIndex(-1);
    cbTurno->setEnabled(false);
    cbCajero = new QComboBox(this);
    cbCajero->setObjectName(QStringLiteral("cbCajero"));
    cbCartas = new QComboBox(this);
    cbCartas->setObjectName(QStringLiteral("cbCartas"));
    chkTerminal = new CasillaTactil(QStringLiteral("  Terminal de mesero"), this);
    chkTerminal->setObjectName(QStringLiteral("chkTerminal"));
    QFont fc(QStringLiteral("Arial"));
    fc.setPixelSize(24);
    chkTerminal->setFont(fc);
    chkTerminal->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 32px; height: 32px; }"));
    // As high as a finger needs, text included, and a touch anywhere on it
    // counts.
    chkTerminal->setMinimumHeight(44);
    for (QWidget *w : {static_cast<QWidget *>(cbSucursales), static_cast<QWidget *>(cbFecha),
                       static_cast<QWidget *>(cbTurno), static_cast<QWidget *>(cbCajero),
                       static_cast<QWidget *>(cbCartas)})
        w->setMinimumWidth(340);
    // The lists ask for room for about 30 letters, not for their longest
    // entry, and give way down to the minimum on a small screen.
    for (QComboBox *cb : {cbSucursales, cbTurno, cbCajero, cbCartas}) {
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(30);
    }

    int fila = 0;
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("Sucursal"), this), fila, 0);
    rejilla->addWidget(cbSucursales, fila++, 1);
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("Fecha"), this), fila, 0);
    rejilla->addWidget(cbFecha, fila++, 1);
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("Turno"), this), fila, 0);
    rejilla->addWidget(cbTurno, fila++, 1);
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("Cajero"), this), fila, 0);
    rejilla->addWidget(cbCajero, fila++, 1);
    lbCarta = apariencia::etiqueta(QStringLiteral("Carta"), this);
    rejilla->addWidget(lbCarta, fila, 0);
    rejilla->addWidget(cbCartas, fila++, 1);
    // As wide as its text, so that a tap beside it does not fall on nothing.
    rejilla->addWidget(chkTerminal, fila++, 1, Qt::AlignLeft);

    auto *botones = new QHBoxLayout;
    fbtnCerrar = apariencia::boton(QStringLiteral("Cerrar"), QStringLiteral("fbtnCerrar"), this);
    fbtnIniciar = apariencia::boton(QStringLiteral("Iniciar"), QStringLiteral("fbtnIniciar"), this);
    botones->addWidget(fbtnCerrar);
    botones->addStretch();
    botones->addWidget(fbtnIniciar);
    // After the six field rows fila is 6, so the buttons go in row 7 across both columns, and the
    // empty row 6 becomes a gap at least 24 pixels high.
    rejilla->addLayout(botones, fila + 1, 0, 1, 2);
    rejilla->setRowMinimumHeight(fila, 24);

    cuerpo->addLayout(rejilla);
    cuerpo->addStretch();
    raiz->addStretch();

    connect(cbSucursales, &QComboBox::currentIndexChanged, this, &TfmInicio::cbSucursalesChange);
    connect(fbtnIniciar, &TDsFancyButton::clicked, this, &TfmInicio::fbtnIniciarClick);
    connect(fbtnCerrar, &TDsFancyButton::clicked, this, &TfmInicio::fbtnCerrarClick);
}

void TfmInicio::muestraCampos()
{
    // The flag makes cbSucursalesChange return at once while the fields are being filled.
    mostrando_ = true;
    {
        const QSignalBlocker bloqueo(cbSucursales);
        cbSucursales->clear();
        for (const auto &s : inicio_.sucursales)
            cbSucursales->addItem(s.descripcion, s.id);
        // Same filling as llenaLookup, but over the branches' descripcion and id.
        cbSucursales->setCurrentIndex(inicio_.sucursal ? cbSucursales->findData(*inicio_.sucursal) : -1);
    }
    // An invalid date in inicio_ shows as today's date from the clock.
    cbFecha->setDate(inicio_.fecha.isValid() ? inicio_.fecha : plat::Clock::today());
    // An index of -1 clears the shift.
    cbTurno->setCurrentIndex(inicio_.turno);
    llenaLookup(cbCajero, inicio_.cajeros, inicio_.cajero);
    llenaLookup(cbCartas, inicio_.cartas, inicio_.carta);
    chkTerminal->setChecked(inicio_.terminalMesero);

    cbFecha->setEnabled(inicio_.fechaHabilitada);
    cbTurno->setEnabled(inicio_.turnoHabilitado);
    cbCajero->setEnabled(inicio_.cajeroHabilitado);
    cbCartas->setEnabled(inicio_.cartaHabilitada);
    lbCarta->setVisible(inicio_.cartaVisible);
    cbCartas->setVisible(inicio_.cartaVisible);
    chkTerminal->setVisible(inicio_.terminalVisible);
    mostrando_ = false;
}

void TfmInicio::leeCampos()
{
    // A list with no selection reads back as no key, and no shift reads back as -1.
    inicio_.sucursal = claveDe(cbSucursales);
    inicio_.fecha = cbFecha->date();
    inicio_.turno = cbTurno->currentIndex();
    inicio_.cajero = claveDe(cbCajero);
    inicio_.carta = claveDe(cbCartas);
    inicio_.terminalMesero = chkTerminal->isChecked();
}

void TfmInicio::alMostrarse()
{
    protege(preguntas_, [&] { inicio_.alMostrar(); });
    muestraCampos();
    cbSucursales->setFocus();
}

void TfmInicio::alCerrarse()
{
    marco_.muestraMenuIzquierdo(true);
}

void TfmInicio::cbSucursalesChange(int indice)
{
    // Ignores changes made while filling and the -1 a cleared list reports.
    if (mostrando_ || indice < 0)
        return;
    // The other fields are read first, so what the user chose there survives the muestraCampos
    // that follows the reload.
    leeCampos();
    protege(preguntas_, [&] { inicio_.cambiaSucursal(cbSucursales->itemData(indice).toInt()); });
    muestraCampos();
}

void TfmInicio::fbtnIniciarClick()
{
    // inicio_ must hold the current widget values before iniciar checks them.
    leeCampos();
    protege(preguntas_, [&] {
        switch (inicio_.iniciar()) {
        case InicioOperaciones::Resultado::FocoFecha:
            cbFecha->setFocus();
            break;
        case InicioOperaciones::Resultado::FocoTurno:
            cbTurno->setFocus();
            break;
        case InicioOperaciones::Resultado::Detenido:
            // The branch may have been read again (another terminal changed
            // its day meanwhile): the fields show it as it is now.
            muestraCampos();
            break;
        default:
            break;
        }
    });
}

void TfmInicio::fbtnCerrarClick()
{
    inicio_.cerrar();
}

} // namespace vendaro
