// The data module's services of the check lock that outlive one command:
// the give-back of a check's state, this terminal's claims across a lost
// connection and a restart of the program, and the give-backs it still
// owes. A claim is never left to nobody: a give-back that cannot be written
// now (another transaction holds the row, the server does not answer) is
// owed and tried again, and the check stays this terminal's meanwhile, for
// its next command to take without a question.
#include "pos/shell/data/Tdm.h"

#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/bitacora/Bitacora.h"
#include "pos/shell/data/Codigos.h"

#include <ibase.h>

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace vendaro {

namespace {

// Gives back one check of the branch that this connection holds.
const char *const kDevuelveCuenta =
    "update t_cuentas_enc set estado_actual = 'A', bloqueo_conexion = null "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = 'B' "
    "and bloqueo_conexion = current_connection";

// Marks paid a check that no other terminal holds.
const char *const kMarcaPagada =
    "update t_cuentas_enc set estado_actual = 'C', bloqueo_conexion = null "
    "where id_sucursal = :sucursal and folio = :folio and (estado_actual = 'A' "
    " or (estado_actual = 'B' and bloqueo_conexion = current_connection))";

// Whether this connection holds one check of the branch.
const char *const kCuentaPropia =
    "select count(*) from t_cuentas_enc where id_sucursal = :sucursal and folio = :folio "
    "and estado_actual = 'B' and bloqueo_conexion = current_connection";

// The holder of one check of the branch while it is 'B', and this
// connection, to tell this terminal's claims from another's.
const char *const kTitularCuenta =
    "select bloqueo_conexion, current_connection from t_cuentas_enc "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = 'B'";

// The connection now open.
const char *const kConexionActual = "select current_connection from rdb$database";

// Passes a claim of an earlier connection of this terminal to the one now
// open, only while that connection holds it and the server no longer lists
// it. MON$ATTACHMENTS shows a user who is not an administrator the
// connections of that same user, and the earlier connection was this
// terminal's, made with the same user: listed while it is alive.
const char *const kRetomaCuenta =
    "update t_cuentas_enc set bloqueo_conexion = current_connection "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = 'B' and bloqueo_conexion = :anterior "
    "and not exists (select 1 from mon$attachments a where a.mon$attachment_id = :anterior)";

// Whether an earlier connection still holds the check.
const char *const kSigueDeAnterior =
    "select count(*) from t_cuentas_enc where id_sucursal = :sucursal and folio = :folio "
    "and estado_actual = 'B' and bloqueo_conexion = :anterior";

// The connections that hold a claim now, in every branch: the earlier runs'
// connections that hold none are forgotten.
const char *const kTitulares =
    "select distinct bloqueo_conexion from t_cuentas_enc where estado_actual = 'B' and bloqueo_conexion is not null";

// The state of one check of the branch (no row: no such check).
const char *const kEstadoCuenta =
    "select estado_actual from t_cuentas_enc where id_sucursal = :sucursal and folio = :folio";

// How far apart a claim of an earlier connection that the server still
// lists is tried again.
constexpr int kPausaRetomaMs = 100;

// The lock conflict a write that requires the claim meets when the claim
// cannot pass to the connection now open.
fb::Error conflicto()
{
    return fb::Error(QString::fromUtf8(fb::kRegistroEnUso), 0, {isc_lock_conflict});
}

} // namespace

Tdm::SinEsperaFlash::SinEsperaFlash(Tdm &dm) : tr_(dm.trFlash), espera_(dm.trFlash.lockTimeout())
{
    if (!tr_.active()) {
        tr_.setLockTimeout(0);
        cambiada_ = true;
    }
}

Tdm::SinEsperaFlash::~SinEsperaFlash()
{
    if (cambiada_)
        tr_.setLockTimeout(espera_);
}

bool Tdm::fijaEstadoCuenta(int folioCuenta, QChar estado, int intentosRetoma)
{
    const char *sql = nullptr;
    if (estado == estado_cuenta::kAbierta)
        sql = kDevuelveCuenta;
    else if (estado == estado_cuenta::kPagada)
        sql = kMarcaPagada;
    else
        throw std::invalid_argument("fijaEstadoCuenta: only 'A' or 'C'");
    recobraCuenta(folioCuenta, intentosRetoma);
    fb::UnidadTrabajo unidad(trFlash);
    const qint64 filas =
        fb::exec(trFlash, QString::fromLatin1(sql), {{"sucursal", idSucursal}, {"folio", folioCuenta}});
    unidad.confirma();
    // Given back (or closed), or another terminal's: nothing left to do.
    const std::pair<int, int> clave{idSucursal, folioCuenta};
    if (devolucionesPendientes_.erase(clave)) {
        causasAnotadas_.erase(clave);
        guardaReclamos();
    }
    return filas == 1;
}

bool Tdm::cuentaPropia(int folioCuenta)
{
    recobraCuenta(folioCuenta);
    fb::UnidadTrabajo unidad(trFlash);
    const QVector<QVariant> fila =
        fb::selectOne(trFlash, QString::fromLatin1(kCuentaPropia), {{"sucursal", idSucursal}, {"folio", folioCuenta}});
    unidad.confirma();
    return fila.value(0).toInt() > 0;
}

QString Tdm::estadoCuenta(int folioCuenta)
{
    fb::UnidadTrabajo unidad(trFlash);
    const QVector<QVariant> fila =
        fb::selectOne(trFlash, QString::fromLatin1(kEstadoCuenta), {{"sucursal", idSucursal}, {"folio", folioCuenta}});
    unidad.confirma();
    return fila.isEmpty() ? QString() : fila.value(0).toString();
}

void Tdm::anotaConexion()
{
    cargaReclamos();
    const quint64 generacion = dbBDD_VD.generation();
    if (generacion == 0 || conexiones_.count(generacion))
        return;
    const QVector<QVariant> fila = fb::selectOne(trFlash, QString::fromLatin1(kConexionActual));
    if (fila.isEmpty())
        return;
    conexiones_[generacion] = fila.value(0).toLongLong();
    guardaReclamos();
}

bool Tdm::esConexionAnterior(qint64 conexion) const
{
    const quint64 actual = dbBDD_VD.generation();
    for (const auto &[generacion, c] : conexiones_)
        if (c == conexion && generacion != actual)
            return true;
    return conexionesPrevias_.count(conexion) > 0;
}

Tdm::Retoma Tdm::retomaCuenta(int folioCuenta)
{
    const Retoma r = retoma(folioCuenta, kIntentosRetoma);
    // Taken back by a command: it is no longer owed back.
    const std::pair<int, int> clave{idSucursal, folioCuenta};
    if (r == Retoma::Propia && devolucionesPendientes_.erase(clave)) {
        causasAnotadas_.erase(clave);
        guardaReclamos();
    }
    return r;
}

Tdm::Retoma Tdm::retoma(int folioCuenta, int intentos)
{
    cargaReclamos();
    qint64 titular = 0;
    {
        fb::UnidadTrabajo unidad(trFlash);
        const QVector<QVariant> fila = fb::selectOne(trFlash, QString::fromLatin1(kTitularCuenta),
                                                     {{"sucursal", idSucursal}, {"folio", folioCuenta}});
        unidad.confirma();
        if (fila.isEmpty() || fila.value(0).isNull())
            return Retoma::Ajena;
        titular = fila.value(0).toLongLong();
        const qint64 actual = fila.value(1).toLongLong();
        const quint64 generacion = dbBDD_VD.generation();
        if (!conexiones_.count(generacion) || conexiones_[generacion] != actual) {
            conexiones_[generacion] = actual;
            guardaReclamos();
        }
        if (titular == actual)
            return Retoma::Propia;
    }
    if (!esConexionAnterior(titular))
        return Retoma::Ajena;
    for (int intento = 1;; ++intento) {
        qint64 filas = 0;
        bool sigue = false;
        try {
            fb::UnidadTrabajo unidad(trFlash);
            filas = fb::exec(trFlash, QString::fromLatin1(kRetomaCuenta),
                             {{"sucursal", idSucursal}, {"folio", folioCuenta}, {"anterior", titular}});
            if (filas == 0)
                sigue = fb::selectOne(trFlash, QString::fromLatin1(kSigueDeAnterior),
                                      {{"sucursal", idSucursal}, {"folio", folioCuenta}, {"anterior", titular}})
                            .value(0)
                            .toInt() > 0;
            unidad.confirma();
        } catch (const fb::Error &e) {
            // Another transaction holds the row past the lock wait (or the
            // earlier connection's unfinished work still does): waiting
            // once more would only wait as long again. The check stays
            // this terminal's.
            if (!e.isLockConflict())
                throw;
            return Retoma::Retenida;
        }
        if (filas == 1) {
            escribeBitacora(QStringLiteral("cuenta folio:") + QString::number(folioCuenta) +
                            QStringLiteral(" retomada de la conexión anterior de esta terminal - ok"));
            return Retoma::Propia;
        }
        // Changed meanwhile, or the server still lists the earlier connection.
        if (!sigue)
            return Retoma::Ajena;
        if (intento >= intentos)
            return Retoma::Viva;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPausaRetomaMs));
    }
}

void Tdm::recobraCuenta(int folioCuenta, int intentosRetoma)
{
    cargaReclamos();
    const quint64 actual = dbBDD_VD.generation();
    bool otra = !conexionesPrevias_.empty();
    for (const auto &par : conexiones_)
        otra = otra || par.first != actual;
    if (!otra)
        return;
    const Retoma r = retoma(folioCuenta, intentosRetoma);
    if (r == Retoma::Retenida || r == Retoma::Viva)
        throw conflicto();
}

void Tdm::devuelveLuego(int folioCuenta, const QString &causa)
{
    cargaReclamos();
    if (!causa.isEmpty())
        causasAnotadas_[{idSucursal, folioCuenta}] = causa;
    if (devolucionesPendientes_.insert({idSucursal, folioCuenta}).second)
        guardaReclamos();
}

bool Tdm::debeDevolver(int folioCuenta) const
{
    return devolucionesPendientes_.count({idSucursal, folioCuenta}) > 0;
}

void Tdm::anotaPendiente(int folioCuenta, const QString &causa)
{
    // Once for each cause: the list tries again at every refresh.
    QString &anotada = causasAnotadas_[{idSucursal, folioCuenta}];
    if (anotada == causa)
        return;
    anotada = causa;
    try {
        escribeBitacora(QStringLiteral("no se pudo liberar la cuenta folio:") + QString::number(folioCuenta) +
                        QStringLiteral(" (") + causa + QStringLiteral("), se intentará de nuevo - error"));
    } catch (...) {
    }
}

void Tdm::devuelvePendientes()
{
    cargaReclamos();
    if (!dbBDD_VD.connected())
        return;
    try {
        podaReclamos();
    } catch (const std::exception &) {
        // Pruned at the next call.
    }
    std::vector<int> pendientes;
    for (const auto &[sucursal, f] : devolucionesPendientes_)
        if (sucursal == idSucursal)
            pendientes.push_back(f);
    if (pendientes.empty())
        return;
    // A row another transaction holds is not waited for, nor an earlier
    // connection the server still lists: the list tries again at its next
    // refresh.
    SinEsperaFlash sinEspera(*this);
    for (const int f : pendientes) {
        try {
            const bool devuelta = fijaEstadoCuenta(f, estado_cuenta::kAbierta, 1);
            escribeBitacora(QStringLiteral("cuenta folio:") + QString::number(f) +
                            (devuelta ? QStringLiteral(" devuelta - ok")
                                      : QStringLiteral(" tomada por otra terminal - error")));
        } catch (const fb::Error &e) {
            anotaPendiente(f, fb::mensajeUsuario(e).replace(u'\r', u' '));
        } catch (const std::exception &e) {
            anotaPendiente(f, QString::fromUtf8(e.what()));
        }
    }
}

void Tdm::conectaSiPerdida()
{
    if (!dbBDD_VD.lost())
        return;
    try {
        dbBDD_VD.reconnectIfLost();
    } catch (const fb::Error &e) {
        escribeBitacora(QStringLiteral("no se pudo conectar de nuevo con la base de datos: ") +
                        fb::mensajeUsuario(e).replace(u'\r', u' ') + QStringLiteral(" - error"));
        throw;
    }
}

// ---------------------------------------------------------- the claims' file

QString Tdm::archivoReclamos() const
{
    return carpetaTrabajo() + QStringLiteral("/reclamosVd_") + bitacora::terminalEnArchivo(nombreTerminal) +
           QStringLiteral(".txt");
}

// One line per fact, fields split by tabs, the connection's database last
// (a claim of another database is never this one's, and its lines are
// written back as they were read):
//   conexion <tab> current_connection <tab> database
//   devolver <tab> branch <tab> folio <tab> database
void Tdm::cargaReclamos()
{
    if (reclamosCargados_)
        return;
    reclamosCargados_ = true;
    QFile f(archivoReclamos());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QString base = dbBDD_VD.connectionString();
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linea = in.readLine();
        const QStringList c = linea.split(u'\t');
        bool ok1 = false, ok2 = false;
        if (c.size() > 1 && c.last() != base) {
            reclamosOtrasBases_.push_back(linea);
        } else if (c.size() == 3 && c[0] == QStringLiteral("conexion")) {
            const qint64 id = c[1].toLongLong(&ok1);
            if (ok1)
                conexionesPrevias_.insert(id);
        } else if (c.size() == 4 && c[0] == QStringLiteral("devolver")) {
            const int sucursal = c[1].toInt(&ok1);
            const int folio = c[2].toInt(&ok2);
            if (ok1 && ok2)
                devolucionesPendientes_.insert({sucursal, folio});
        }
    }
    // The connections this run opens are new ones.
    for (const auto &par : conexiones_)
        conexionesPrevias_.erase(par.second);
}

void Tdm::podaReclamos()
{
    if (reclamosPodados_ || conexionesPrevias_.empty())
        return;
    std::set<qint64> titulares;
    {
        fb::UnidadTrabajo unidad(trFlash);
        {
            fb::Query q(trFlash, QString::fromLatin1(kTitulares));
            q.execute();
            while (q.next())
                titulares.insert(q.value(0).toLongLong());
            q.close();
        }
        unidad.confirma();
    }
    reclamosPodados_ = true;
    std::set<qint64> siguen;
    for (const qint64 c : conexionesPrevias_)
        if (titulares.count(c))
            siguen.insert(c);
    if (siguen.size() != conexionesPrevias_.size()) {
        conexionesPrevias_ = std::move(siguen);
        guardaReclamos();
    }
}

void Tdm::guardaReclamos()
{
    // Nothing to remember: no file is left behind.
    const QString archivo = archivoReclamos();
    const QString base = dbBDD_VD.connectionString();
    std::set<qint64> conexiones = conexionesPrevias_;
    for (const auto &par : conexiones_)
        conexiones.insert(par.second);
    if (devolucionesPendientes_.empty() && conexiones.empty() && reclamosOtrasBases_.isEmpty()) {
        QFile::remove(archivo);
        return;
    }
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qWarning().noquote() << "No se pudo guardar" << archivo << ":" << f.errorString();
        return;
    }
    QTextStream out(&f);
    for (const QString &linea : reclamosOtrasBases_)
        out << linea << '\n';
    for (const qint64 c : conexiones)
        out << "conexion\t" << c << '\t' << base << '\n';
    for (const auto &[sucursal, folio] : devolucionesPendientes_)
        out << "devolver\t" << sucursal << '\t' << folio << '\t' << base << '\n';
    out.flush();
    if (!f.commit())
        qWarning().noquote() << "No se pudo guardar" << archivo << ":" << f.errorString();
}

} // namespace vendaro
