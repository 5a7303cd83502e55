// The logic of the cashier functions screen (screen 4): what it shows (the
// cashier's name, the pick lists, the cash-movement fields, the report
// choices), the launchers of the security program and the back office, the
// release of a reserved table name, the cash drawer, the three cash cuts
// with the daily interface file, and cash movements with their voucher.
#pragma once

#include "pos/cashier/ExtrasCaja.h"
#include "pos/cashier/functions/data/ServicioCaja.h"
#include "pos/shell/data/Supervisor.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vendaro {

class Marco;
class PreguntasFrente;
class Tdm;

// Starting another program of the suite: its name in the front's own folder
// ("OndoSeguridad", "VendaroAd"), its arguments and what its environment
// gets besides the front's. False when it could not be started.
using Lanzador = std::function<bool(const QString &programa, const QStringList &argumentos,
                                    const QMap<QString, QString> &entorno)>;

// The launcher of the running program: the program next to the front's
// own file, started without a shell.
Lanzador lanzadorHermano();

class FuncCaja {
public:
    enum class Resultado {
        Nada,        // nothing to do, or stopped by the user
        Rechazado,   // refused with its message
        Hecho,       // done; the screen shows its fields again
        FocoTipo,    // the movement kind is missing: focus on its list
        FocoImporte, // the amount is missing or not valid: focus on it
        Fin,         // a turn or day cut: the program is closing
    };

    FuncCaja(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ExtrasCaja extras = {});

    // Hooks of the program around the screen.
    Lanzador lanzador;                             // starts the other programs
    std::function<void(const QString &)> comando;  // runs a main-window command by name
    std::function<void()> reimprimeFolio;          // re-print of a paid check by folio
    // Counter sales (a front with operacionPdv) re-print a ticket by folio
    // through this hook, which the counter-sales module sets; until it is
    // set the link does nothing on such a front.
    std::function<void()> reimprimeTicketPdv;
    QString carpetaPrograma; // the front's folder with its trailing separator

    // What the screen shows.
    QString plNombreCajero;
    bool facturacionVisible = false;
    std::vector<TipoMovCaja> tiposMov;
    std::vector<EntradaLista> meseros, grupos, opciones;
    std::optional<int> tipoMov; // id of the kind picked
    QString importeMov;
    QString referenciaMov;
    FiltrosInformes filtros;

    // Every show: the name, the invoicing tab (1601), the lists again, the
    // reference cleared.
    void alMostrar();
    // Closing the screen: trConsultas is closed.
    void alCerrar();

    // The tab changes: the invoicing work of trCaptura is committed.
    void alCambiarPestana();
    // Entering "Clientes y Facturación" (1601, a supervisor may allow it).
    Resultado entraFacturacion();

    // "<< Regresar": the counter-sales screen or the open checks.
    Resultado regresar();
    // "Ver usuarios del sistema" (5002).
    Resultado usuarios();
    // 'Abrir "Administrador Vd"' with a one-time ticket.
    Resultado admin();
    // "Liberar mesa temporal".
    Resultado liberaMesa();
    // "Re-imprimir folio pagado", "Cambiar forma de pago", "Pagar una cuenta Cxc".
    Resultado reimprime();
    Resultado cambiaFormaPago();
    Resultado pagaCxc();
    // "Abrir el cajón del dinero" (1106): only for the day's cashier.
    Resultado abreCajon();

    // The cuts: partial (1501), turn (1502; the day cut in turn 3), day (1503).
    Resultado corteParcial();
    Resultado corteTurno();
    Resultado corteCaja();

    // Cash movements: the keyboards of the two boxes, and "Aplicar movimiento".
    void pideImporte();
    void pideReferencia();
    Resultado aplicaMovimiento();

    // A report link by its control name, with the screen's choices.
    void informe(const QString &enlace);
    // A waiter, group or option picked: its "Todos"/"Todas" is unchecked.
    void eligeMesero(std::optional<int> id);
    void eligeGrupo(std::optional<int> id);
    void eligeOpcion(std::optional<int> id);

    // The amount box's mask: digits with at most two decimals.
    static bool importeValido(const QString &texto);
    // The name of a turn number ("Matutino", "Vespertino", "Nocturno").
    static QString nombreTurno(int turno);

private:
    // Prints the cut of one turn with its heading, its figures read where
    // `en` says.
    void imprimeCorte(int turno, const QString &encabezado,
                      ServicioCaja::Lectura en = ServicioCaja::Lectura::Consultas);
    // The paper cut after a printed report, after the printer's pause.
    void cortaPapel(int pausaMs);
    // Writes the interface file of the day; the message to show when it
    // could not be written, empty otherwise.
    QString archivoInterfaz();
    // The day cut's endings: the day was cut already (the program closes),
    // tables still open (listed), the cut made (the program closes), and
    // its connection lost: before the commit the day is not cut; at the
    // commit the day is read back and the cashier told which it was.
    Resultado diaYaCortado(const QDate &fecha);
    Resultado mesasAbiertas(const std::vector<MesaSinCerrar> &mesas);
    Resultado corteHecho();
    Resultado conexionPerdida(const QDate &fecha, const DiaOperacion &tomado, bool alConfirmar);

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    ExtrasCaja extras_;
    ServicioCaja servicio_;
};

} // namespace vendaro
