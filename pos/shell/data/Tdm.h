// The front's data module: the two connections, the four transactions, the
// shared lists, the in-memory sets, the row defaults of new records, the small
// data services every screen calls, and the working context (the signed-in
// user, the branch, the terminal, the operating day). The check being
// captured is a value (CuentaEnCurso) its command hands on.
#pragma once

#include "platform/db/Firebird.h"
#include "pos/shell/data/CuentaEnCurso.h"
#include "pos/shell/letras/Letras.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace vendaro {

// Working context: public fields of the data module, in their declared order.
// Every field starts as zero, false or empty, save the small-logo flag.
struct ContextoTrabajo {
    int idUsuario = 0;
    int idPerfil = 0;
    QString nombreUsuario;
    QString datoUsuario4;
    int idCajero = 0;
    QString nombreCajero;
    int idSucursal = 0;
    QString nombreSucursal;
    QString lugarImpresion;
    QString nombreTerminal;
    QString nombreTurno;
    QDateTime fechaOperacion;
    quint8 turno = 0;
    int idCarta = 0;
    bool terminalCaja = false;
    bool tecladoPantalla = false;
    int idArea = 0;
    int idFolios = 0;
    QByteArray escCorte, escCajon, escDobleAlto, escNormal;
    int ticks = 0; // idle refreshes; wide, so that any waiting time fits
    int tiempoEsperaTM = 0;
    bool cartaAlfabetica = false; // a menu section's products by name, not by position
    quint8 numLlevar = 0; // the last take-away name of the day ("LLEVAR" + 1..99)
    bool logoMinimoPendiente = true; // the frame's small logo not loaded since start
};

// Program-wide state beside the working context, owned by the data module
// (a new data module starts it afresh): the counter-sales operation flag and
// the counter-sales branch (0 = its settings file not read yet), and the
// counter-sales exchange state: the stock movements that collect the
// branch's sale lines and return lines (loaded from the branch row when a day
// is taken).
struct EstadoPrograma {
    bool operacionPdv = false;
    qint16 sucursalPdv = 0;
    int movtoVenta = 0;
    int movtoDevolucion = 0;
};

// The open checks of a branch: how many, and what they amount to (each check
// with its discount, charge and tip).
struct ResumenCuentas {
    int cuentas = 0;
    Moneda importe;
};

// A setting or parameter read as a number, or the given default when the
// text is not one (an absent value, or "E" from valorParametro).
int enteroO(const QString &texto, int porOmision);
double numeroO(const QString &texto, double porOmision);

// A check line (t_cuentas_det) in its fixed column order.
struct LineaCuenta {
    int folio = 0;
    int id_sucursal = 0;
    int comanda = 0;
    int partida = 0;
    int id_producto = 0;
    plat::Cantidad cantidad;
    Moneda precio;
    Moneda importe;
    Moneda costo;
    int id_mesero = 0;
    QString mesero;
    QTime hora_captura;
    QString estado_actual;
    plat::Cantidad cantidad_cancelada;
    int id_motivo_cancelacion = 0;
    int id_autoriza_cancelacion = 0;
    QString autoriza_cancelacion;
    int comensal = 0;
    int tiempo = 0;
    QString nota;
    int hora_feliz = 0;
    int afecta_existencia = 0;
    int id_lugar_impresion = 0;
    int id_almacen_descarga = 0;
};

// A check header (t_cuentas_enc) as a new row starts; null percentages are
// left unset.
struct EncabezadoCuenta {
    int id_sucursal = 0;
    int folio = 0;
    QDate fecha;
    int turno = 0;
    QTime hora_inicio;
    QDate fecha_captura;
    QString mesa;
    int id_cliente = 0;
    QString cliente;
    int id_mesero = 0;
    QString mesero;
    int id_cajero = 0;
    QString cajero;
    int comensales = 0;
    QString observaciones;
    double impuestos = 0.0;
    int desglosar_imptos = 0;
    int imprimir_propina = 0;
    QVariant porcent_descto; // null unless a take-away check
    QVariant porcent_cargo;
    int impresa = 0;
    int veces_impresa = 0;
    QString estado_actual;
    int id_area = 0;
};


// In-memory set.
struct RegistroLogo { // mdLogo
    int id = 0;
    QString nombre; // 100
    QByteArray logo; // JPEG
};

// A customer (t_clientes) with the calculated fields of the customer form.
struct DatosCliente {
    QString nombre, a_paterno, a_materno, calle_num, colonia, ciudad, estado;
    QString nombreCompleto() const; // NOMBRE_COMPLETO (120)
    QString domicilio() const;      // DOMICILIO (150)
    QString ciudadEdo() const;      // CIUDAD_EDO (100)
};

class Tdm : public QObject, public ContextoTrabajo {
    Q_OBJECT
public:
    explicit Tdm(QObject *parent = nullptr);
    ~Tdm() override;

    // Connections and transactions.
    fb::Database dbBDD_VD{"dbBDD_VD"};
    fb::Database dbBDD_SEG{"dbBDD_SEG"};
    fb::Transaction trCaptura{dbBDD_VD, "trCaptura"};
    fb::Transaction trConsultas{dbBDD_VD, "trConsultas"};
    fb::Transaction trFlash{dbBDD_VD, "trFlash"};
    fb::Transaction trSeg{dbBDD_SEG, "trSeg"};

    // Program-wide state (counter sales).
    EstadoPrograma estado;

    // A list that a screen keeps open (a grid): it registers itself with the
    // data module as it is made, so that the lists of a transaction are
    // derived from the members and never kept by hand.
    class Lista : public fb::Query {
    public:
        Lista(Tdm &dm, fb::Transaction &tr) : fb::Query(tr) { dm.listas_.push_back(this); }
    };

private:
    std::vector<fb::Query *> listas_; // made before the lists below

public:
    // The shared lists: the open checks, the lines of the selected check and
    // the options of its selected line. Their SQL is fixed here; the screen
    // that keeps one open binds its own parameters, save those of the day's
    // context (fijaListasDelDia). Data read once goes through the area
    // services (ServicioInicio, ServicioAcceso, ServicioBusqueda), which
    // return values.
    Lista qrCuentasEnc{*this, trConsultas};
    Lista qrCuentasDet{*this, trConsultas};
    Lista qrCuentasOp{*this, trConsultas};

    // Binds the day's context to the open checks (branch, operating date,
    // checks being paid). Opens nothing.
    void fijaListasDelDia();

    // The shared lists of a transaction, in their declared order, so that
    // they can be closed before it commits.
    std::vector<fb::Query *> datasetsDe(fb::Transaction &tr);

    // In-memory sets.
    std::vector<RegistroLogo> mdLogo;

    // Row defaults of new records. A new line of the check's order (the
    // order number drawn on its first line); it advances the line number
    // and the seat and sets the quantity back to one.
    LineaCuenta nuevaLineaCuenta(CuentaEnCurso &cuenta);
    // A new check's header: the check's customer, waiter, diners, remarks,
    // area and take-away choices; the branch's tax options otherwise.
    EncabezadoCuenta nuevoEncabezadoCuenta(const CuentaEnCurso &cuenta);
    // The same, with the branch parameters read by `parametro` (a caller
    // that reads them inside its own transaction).
    EncabezadoCuenta nuevoEncabezadoCuenta(const CuentaEnCurso &cuenta,
                                           const std::function<QString(const QString &)> &parametro);
    // The tax rate a new check's header takes: the branch's PORCENT_IMPTOS,
    // 0 when it is not a number (the counter sales' headers, which are not
    // built from a check being captured, take it from here).
    double porcentImpuestos();

    // Key filler: a key already set stays.
    int claveCliente(int idCliente);              // 0 or -1 -> new key

    // Amount in words: masculine forms, '.' as separator.
    TLetras cantLetra;
    // Calculated field: the invoice total in words (TOTAL_LETRA of an
    // invoice).
    QString totalLetra(double total);

    // Data services, each committed at once in trFlash.
    // Puts a check's state back, only where this terminal may: 'A' gives
    // back a check this connection holds ('B' with its claim); 'C' marks
    // paid a check whose payment rows were found, unless another terminal
    // holds it. False when nothing changed (another terminal took the check
    // over, paid or cancelled it meanwhile). A claim of an earlier
    // connection of this terminal is taken back first (recobraCuenta), and
    // throws as it does. Claims are ServicioCuentas's, the other states the
    // services' own writes: any other state throws std::invalid_argument.
    // `intentosRetoma` as recobraCuenta's.
    bool fijaEstadoCuenta(int folio, QChar estado, int intentosRetoma = kIntentosRetoma);
    // Whether this connection holds the check now ('B' with its claim): a
    // write that changed no row reads it to tell a takeover from a change.
    bool cuentaPropia(int folio);
    QString estadoCuenta(int folio);

    // This terminal's own claims across a reconnect and a restart of the
    // program. The connections it claimed on and the give-backs it still
    // owes are kept in the working folder ("reclamosVd_" + terminal +
    // ".txt"), so that a terminal started again knows its earlier claims.
    //
    // Notes the connection now open (its current_connection) as one of this
    // terminal's: the claim calls it inside its unit of work on trFlash.
    void anotaConexion();
    // What became of a check that is 'B' under this terminal when it is
    // claimed again without a question.
    enum class Retoma {
        Propia,   // held by the connection now open (taken back, or never lost)
        Ajena,    // another terminal's, not 'B', or gone
        Retenida, // this terminal's earlier connection's, but another
                  // transaction holds its row past the lock wait
        Viva,     // held by an earlier connection the server still lists
    };
    // Claims again, without a question, a check that is 'B' under this
    // terminal with nobody working on it: held by the connection now open
    // (a give-back that could not be written), or by an earlier connection
    // of this terminal that the server no longer lists (lost with its
    // server, or closed, also before the program was started again).
    // Committed at once. A check taken back is no longer owed back. One lock
    // wait at most; other database errors are thrown.
    Retoma retomaCuenta(int folio);
    // Before a write that requires the claim: a check held by an earlier
    // connection of this terminal passes to the one now open (nothing when
    // this terminal knows no other connection). A row another transaction
    // holds, or an earlier connection the server still lists, throws the
    // lock conflict (fb::Error), so that the write is not tried and the
    // check stays this terminal's. An earlier connection the server still
    // lists is tried `intentosRetoma` times, a moment apart (the server drops
    // a connection whose link closed within moments).
    static constexpr int kIntentosRetoma = 10;
    void recobraCuenta(int folio, int intentosRetoma = kIntentosRetoma);
    // A check this terminal could not give back (a row held by another
    // transaction, a server that did not answer): given back by
    // devuelvePendientes, only while this terminal still holds it. `causa`
    // is what the caller already wrote in the log, which the list's retries
    // do not write again.
    void devuelveLuego(int folio, const QString &causa = QString());
    // Gives back the checks owed by devuelveLuego, without waiting for a
    // row another transaction holds or for an earlier connection the server
    // still lists (tried once); those that still cannot be written wait
    // for the next call (the log says why, once for each cause). Every
    // outcome is logged. Nothing while the connection is lost. Never throws.
    void devuelvePendientes();
    // Whether this terminal still owes the check back.
    bool debeDevolver(int folio) const;
    // The main database's connection opened again when the server had
    // stopped answering (nothing otherwise): one try, and one log line when
    // it fails, whose error is thrown (the connection stays lost).
    void conectaSiPerdida();

    // For the life of a scope, the short steps on trFlash wait for no lock:
    // a give-back after a write that met a held row learns at once whether
    // the row is still held. Nothing when trFlash is already running.
    class SinEsperaFlash {
    public:
        explicit SinEsperaFlash(Tdm &dm);
        ~SinEsperaFlash();
        SinEsperaFlash(const SinEsperaFlash &) = delete;
        SinEsperaFlash &operator=(const SinEsperaFlash &) = delete;

    private:
        fb::Transaction &tr_;
        int espera_;
        bool cambiada_ = false;
    };

    ResumenCuentas resumenCuentas(int sucursal); // the open checks of a branch
    QString valorParametro(int tipo, const QString &nombre);
    int siguienteConsecutivo(const QString &tabla, int idCatalogo);
    // Reserves a table name (borrar false) or releases this connection's
    // own reservation of it (borrar true; another terminal's stays).
    int registraMesa(int sucursal, const QString &mesa, bool borrar);
    // Releases a table name whoever reserved it (the cashier's release of
    // a name a stopped terminal left reserved).
    void liberaReservaMesa(int sucursal, const QString &mesa);
    // Releases every table name this terminal's connection still holds
    // (the program is ending on a signal while a name was reserved); the
    // names of other terminals are never touched. Nothing when the main
    // database is not connected.
    void liberaMesasPropias();
    int siguienteFolioFactura(int idFolios, const QDateTime &fecha);
    void escribeBitacora(const QString &texto);

    // Working folder of the log and the pictures (the program's current
    // folder unless set).
    void fijaCarpetaTrabajo(const QString &carpeta) { carpetaTrabajo_ = carpeta; }
    QString carpetaTrabajo() const;

private:
    // Runs one stored procedure in trFlash, commits, and gives one output.
    QVariant procedimientoFlash(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> entradas,
                                const QString &salida);

    // The claims' memory (TdmReclamos.cpp): read from its file once, the
    // earlier runs' connections pruned once connected, written at each change.
    Retoma retoma(int folio, int intentos);
    void cargaReclamos();
    void podaReclamos();
    void guardaReclamos();
    QString archivoReclamos() const;
    bool esConexionAnterior(qint64 conexion) const;
    void anotaPendiente(int folio, const QString &causa);

    QString carpetaTrabajo_;
    // The current_connection of each connection this data module had, by
    // the connection's generation (see fb::Database::generation).
    std::map<quint64, qint64> conexiones_;
    // The connections of this terminal's earlier runs that may still hold a
    // claim, read from the claims' file.
    std::set<qint64> conexionesPrevias_;
    // Checks owed back, by (branch, folio), and the cause last logged for
    // each one still owed.
    std::set<std::pair<int, int>> devolucionesPendientes_;
    std::map<std::pair<int, int>, QString> causasAnotadas_;
    // The file's lines of other databases, written back unchanged.
    QStringList reclamosOtrasBases_;
    bool reclamosCargados_ = false;
    bool reclamosPodados_ = false;
};

} // namespace vendaro
