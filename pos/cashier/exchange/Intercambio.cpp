/*
 * Runs the point of sale's exchange with the head office over one TCP socket. There are two kinds
 * of cycle: the item download, which sends IDSINI, then IDSSIG for each IDSDAT, until IDSFIN; and
 * the upload of pending sale lines or return lines, which sends one ACTINV per line and then
 * ACTFIN until INVF. `inicia` opens a cycle and draws a nonzero leading byte that marks it as
 * busy. Each command goes out through `enviaComando`/`transmite` with a response deadline;
 * arriving bytes gather in `buffer_` until `CodecIntercambio::arma` finds a whole reply, which
 * `atiende` routes. Every failure and every normal end passes through `termina`, which resets all
 * state, releases the claimed line and rearms the upload timer.
 */
#include "pos/cashier/exchange/Intercambio.h"

#include "platform/db/Firebird.h"
#include "pos/shell/data/Tdm.h"

#include <QRandomGenerator>

namespace vendaro {

// The status texts shown to the user through `estatus`, in the program's language.
const QString Intercambio::kTextoOcupado = QStringLiteral("Se tiene conexión con el servidor, favor de esperar!");
const QString Intercambio::kTextoVentaEnCurso =
    QStringLiteral("No se pueden actualizar los artículos con una venta en captura, termine la venta primero!");
const QString Intercambio::kTextoIniciando = QStringLiteral("Iniciando comunicación con el servidor...");
const QString Intercambio::kTextoArticulos =
    QStringLiteral("Actualizando información de artículos, favor de esperar...");
const QString Intercambio::kTextoDescargaFin = QStringLiteral("Actualización exitosa, cerrando comunicación...");
const QString Intercambio::kTextoInventario = QStringLiteral("Actualizando inventario...");
const QString Intercambio::kTextoInventarioFin = QStringLiteral("Inventario actualizado correctamente!");
const QString Intercambio::kTextoErrorConexion =
    QStringLiteral("Error de comunicación, falla de conexión con el servidor!");
const QString Intercambio::kTextoSinRespuesta =
    QStringLiteral("El servidor no respondió, se cerró la comunicación!");
const QString Intercambio::kTextoRespuestaMala =
    QStringLiteral("Respuesta no válida del servidor, se cerró la comunicación!");
const QString Intercambio::kTextoErrorBase =
    QStringLiteral("No se pudo registrar el envío en la base de datos, se cerró la comunicación!");

namespace {

constexpr int kPausaReenvioMs = 300;   // before a command is sent again after its deadline
constexpr int kMaxEsperas = 20;        // ESPERA replies in a row that end the exchange
constexpr int kPausaArmadoMs = 150;    // a reply with data split across packets
// Used for the response deadline and the idle pause whenever the settings give no positive time.
constexpr int kRespuestaPorOmisionMs = 9000;

// The leading byte: 1..29, or 1..25 after an ESPERA.
quint8 sorteaByte(int limite)
{
    // `bounded` excludes its upper limit, so 30 gives 1..29 and 26 gives 1..25; zero is never
    // drawn, which keeps `ocupado()` true during a cycle.
    return quint8(QRandomGenerator::global()->bounded(1, limite));
}

} // namespace

Intercambio::Intercambio(Tdm &dm, QObject *parent) : QObject(parent), dm_(dm), servicio_(dm)
{
    // The deadline, resend pause, assembly pause and idle pause are precise single-shot timers;
    // the upload timer is single-shot too and is rearmed by `reanudaEnvios`.
    for (QTimer *t : {&tmInternet_, &tmPausa_, &tmArmado_, &tmReposo_}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
    }
    tmEnviar_.setSingleShot(true);
    tmInternet_.setInterval(kRespuestaPorOmisionMs);
    tmReposo_.setInterval(kRespuestaPorOmisionMs);
    tmArmado_.setInterval(kPausaArmadoMs);
    // A head office that floods the connection fills this much and no more;
    // a reply past the cap ends the exchange.
    conn1_.setReadBufferSize(CodecIntercambio::kMaxRespuesta + 1);
    // The deadline triggers a resend or the end, the upload timer tries a cycle, the pause resends
    // the last command, and the assembly pause forces framing with `final`.
    connect(&tmInternet_, &QTimer::timeout, this, &Intercambio::alVencer);
    connect(&tmEnviar_, &QTimer::timeout, this, &Intercambio::enviaMovimientos);
    connect(&tmPausa_, &QTimer::timeout, this, &Intercambio::transmite);
    connect(&tmArmado_, &QTimer::timeout, this, [this] { procesa(true); });
    connect(&tmReposo_, &QTimer::timeout, this, [this] {
        if (!pausado_)
            emit estatus(textoReposo());
    });
    // An error and a disconnect both end the cycle; `alFallarConexion` ignores them once no phase
    // is set.
    connect(&conn1_, &QTcpSocket::connected, this, &Intercambio::alConectar);
    connect(&conn1_, &QTcpSocket::readyRead, this, &Intercambio::alLlegar);
    connect(&conn1_, &QTcpSocket::errorOccurred, this, &Intercambio::alFallarConexion);
    connect(&conn1_, &QTcpSocket::disconnected, this, &Intercambio::alFallarConexion);
}

Intercambio::~Intercambio()
{
    // The object is marked stopped and the socket's signals are cut before the abort, so the abort
    // runs nothing on a half-destroyed object.
    detenido_ = true;
    conn1_.disconnect(this);
    conn1_.abort();
}

void Intercambio::configura(const AjustesPdv &ajustes)
{
    ajustes_ = ajustes;
    detenido_ = false;
    pausado_ = false;
    // Example: a setting of 0 or a negative value gives a 9000 ms deadline and idle pause.
    const int respuesta = ajustes.tiempoRespuestaMs > 0 ? ajustes.tiempoRespuestaMs : kRespuestaPorOmisionMs;
    tmInternet_.setInterval(respuesta);
    tmReposo_.setInterval(respuesta);
    // A negative interval is clamped to 0.
    tmEnviar_.setInterval(qMax(ajustes.intervaloEnvioMs, 0));
    if (ocupado())
        return; // the exchange in progress keeps its deadline; it restarts the uploads when it ends
    // When idle, a pending deadline is cleared and the upload timer is rearmed under the new
    // settings.
    tmInternet_.stop();
    reanudaEnvios();
}

bool Intercambio::ocupado() const
{
    // Nonzero only from `inicia` to `termina`.
    return byteAleatorio_ != 0;
}

bool Intercambio::conectado() const
{
    return conn1_.state() != QAbstractSocket::UnconnectedState;
}

QString Intercambio::motivoNoActualiza() const
{
    if (ocupado())
        return kTextoOcupado;
    // The check runs only when the caller set the callback.
    if (ventaEnCurso_ && ventaEnCurso_())
        return kTextoVentaEnCurso;
    return {};
}

bool Intercambio::actualizaProductos()
{
    const QString motivo = motivoNoActualiza();
    if (!motivo.isEmpty()) {
        emit estatus(motivo);
        return false;
    }
    // The upload timer is stopped so that no upload cycle competes with the download; `termina`
    // rearms it.
    tmEnviar_.stop();
    // Without a remote server, the items are updated from local data at once and both signals are
    // sent right away.
    if (!remoto()) {
        servicio_.actualizaLocal(ajustes_.sucursal);
        emit estatus(textoReposo());
        emit terminado();
        return true;
    }
    emit estatus(kTextoIniciando);
    inicia(Fase::Descarga);
    // IDSINI may be resent once after its deadline; the later IDSSIG commands may not.
    enviaComando(CodecIntercambio::idsIni(ajustes_.sucursal), Comando::IdsIni, true);
    return true;
}

void Intercambio::enviaMovimientos()
{
    // Stopped, paused, busy or no server configured: the timer is left stopped.
    if (!remoto() || ocupado() || detenido_ || pausado_ || ajustes_.servidor.trimmed().isEmpty())
        return;
    tmEnviar_.stop();
    std::optional<LineaPendiente> l;
    Fase fase = Fase::Ventas;
    try {
        // Sales go first; returns are taken only when no sale line is pending, and one cycle sends
        // one kind only. An empty key starts from the first pending line.
        l = servicio_.tomaVenta(dm_.idSucursal, {});
        if (!l) {
            l = servicio_.tomaDevolucion(dm_.idSucursal, {});
            fase = Fase::Devoluciones;
        }
    } catch (const std::exception &e) {
        registra(QStringLiteral("no se pudieron leer las partidas por enviar: ") + QString::fromUtf8(e.what()));
        reanudaEnvios();
        return;
    }
    if (!l) {
        // Nothing to send: the status line rests and the timer goes on.
        emit estatus(textoReposo());
        reanudaEnvios();
        return;
    }
    emit estatus(kTextoInventario);
    // The connection is still opening here, so the first line's bytes wait in `porEnviar_` until
    // `alConectar`.
    inicia(fase);
    enviaLinea(*l);
}

void Intercambio::detiene()
{
    // Being stopped keeps `termina` from starting the idle pause and keeps `reanudaEnvios` from
    // rearming uploads until `configura` runs again.
    detenido_ = true;
    tmEnviar_.stop();
    tmReposo_.stop();
    if (ocupado() || conectado())
        termina(textoReposo());
}

void Intercambio::pausaEnvios()
{
    // A cycle already running is not ended; only new cycles and the idle text are held back.
    pausado_ = true;
    tmEnviar_.stop();
    tmReposo_.stop();
}

void Intercambio::continuaEnvios()
{
    if (!pausado_)
        return;
    pausado_ = false;
    reanudaEnvios();
}

void Intercambio::inicia(Fase fase)
{
    conn1_.abort(); // before the phase is set: its signals end nothing
    fase_ = fase;
    // Drawn before connecting, so the cycle counts as busy at once.
    byteAleatorio_ = sorteaByte(30);
    esperas_ = 0;
    tmReposo_.stop();
    buffer_.clear();
    porEnviar_.clear();
    conn1_.connectToHost(ajustes_.servidor.trimmed(), ajustes_.puerto);
}

void Intercambio::enviaComando(const QString &texto, Comando tipo, bool reenviable)
{
    // The text is kept so that a resend after a deadline or an ESPERA repeats it exactly, with the
    // newly drawn byte.
    ultimoComando_ = texto;
    comando_ = tipo;
    reenviable_ = reenviable;
    reenviado_ = false;
    transmite();
}

void Intercambio::transmite()
{
    if (fase_ == Fase::Ninguna)
        return;
    // Bytes left from an earlier attempt are discarded so they cannot mix with the reply to this
    // send.
    buffer_.clear();
    enEspera_ = true;
    const QByteArray bytes = CodecIntercambio::mensaje(byteAleatorio_, ultimoComando_);
    // Before the socket connects, only the latest message is kept; the deadline runs from now
    // either way.
    if (conn1_.state() == QAbstractSocket::ConnectedState)
        conn1_.write(bytes);
    else
        porEnviar_ = bytes; // sent as soon as the connection is made
    tmInternet_.start();
}

void Intercambio::alConectar()
{
    // Sends the message held back while the socket was connecting.
    if (!porEnviar_.isEmpty()) {
        conn1_.write(porEnviar_);
        porEnviar_.clear();
    }
}

void Intercambio::alLlegar()
{
    // The socket is always drained, even when the data is then dropped, so stale bytes never reach
    // a later reply.
    const QByteArray llegada = conn1_.readAll();
    if (!enEspera_ || fase_ == Fase::Ninguna)
        return; // nothing asked: a late or unsolicited reply is dropped
    buffer_.append(llegada);
    procesa(false);
}

void Intercambio::procesa(bool final)
{
    if (!enEspera_)
        return;
    // A number follows ACT_OK only when the line went with movement 0.
    const bool conNumero = comando_ == Comando::ActInv && movtoEnviado_ == 0;
    Respuesta r;
    switch (CodecIntercambio::arma(buffer_, conNumero, final, r)) {
    case CodecIntercambio::Armado::Excedida:
        registra(QStringLiteral("respuesta del servidor demasiado larga"));
        termina(kTextoRespuestaMala);
        return;
    case CodecIntercambio::Armado::Incompleta:
        // The assembly pause starts with the first partial arrival and is not restarted by later
        // packets.
        if (!tmArmado_.isActive())
            tmArmado_.start();
        return;
    case CodecIntercambio::Armado::Completa:
        break;
    }
    tmArmado_.stop();
    tmInternet_.stop();
    tmPausa_.stop();
    buffer_.clear();
    // Waiting ends before `atiende`, because `atiende` may send the next command and set it again.
    enEspera_ = false;
    atiende(r);
}

void Intercambio::atiende(const Respuesta &r)
{
    const bool descarga = comando_ == Comando::IdsIni || comando_ == Comando::IdsSig;
    // ESPERA is accepted after any command; every other code must match the command outstanding,
    // or the cycle ends.
    const bool esperada =
        r.codigo == CodigoRespuesta::Espera ||
        (descarga && (r.codigo == CodigoRespuesta::IdsDat || r.codigo == CodigoRespuesta::IdsFin)) ||
        (comando_ == Comando::ActInv && (r.codigo == CodigoRespuesta::ActOk || r.codigo == CodigoRespuesta::ActEr)) ||
        (comando_ == Comando::ActFin && r.codigo == CodigoRespuesta::InvFin);
    if (!esperada) {
        registra(QStringLiteral("respuesta inesperada del servidor"));
        termina(kTextoRespuestaMala);
        return;
    }
    if (r.codigo == CodigoRespuesta::Espera) {
        // The twentieth ESPERA in a row ends the cycle.
        if (++esperas_ >= kMaxEsperas) {
            registra(QStringLiteral("el servidor respondió ESPERA %1 veces seguidas").arg(kMaxEsperas));
            termina(kTextoSinRespuesta);
            return;
        }
        // Nothing is outstanding during the pause: what arrives then is dropped.
        byteAleatorio_ = sorteaByte(26);
        // After an ESPERA the command is treated as fresh, so it gets its one deadline resend
        // again.
        reenviable_ = true;
        reenviado_ = false;
        // A random pause of 1 to 299 ms passes, then `transmite` repeats the last command.
        tmPausa_.start(QRandomGenerator::global()->bounded(1, 300));
        return;
    }
    // Any other accepted reply resets the ESPERA count.
    esperas_ = 0;
    switch (r.codigo) {
    case CodigoRespuesta::IdsDat:
        atiendeArticulo(r);
        break;
    case CodigoRespuesta::IdsFin:
        termina(kTextoDescargaFin);
        break;
    case CodigoRespuesta::InvFin:
        termina(kTextoInventarioFin);
        break;
    default:
        atiendeMovimiento(r);
        break;
    }
}

void Intercambio::atiendeArticulo(const Respuesta &r)
{
    emit estatus(kTextoArticulos);
    QString motivo;
    // An item that fails the checks or cannot be saved is logged and skipped, and the download
    // goes on.
    if (const auto a = CodecIntercambio::leeArticulo(r.datos, &motivo)) {
        try {
            servicio_.guardaArticulo(*a);
        } catch (const std::exception &e) {
            registra(QStringLiteral("artículo %1 no guardado: ").arg(a->idProducto) + QString::fromUtf8(e.what()));
        }
    } else {
        registra(QStringLiteral("artículo omitido: ") + motivo);
    }
    enviaComando(CodecIntercambio::idsSig(), Comando::IdsSig, false);
}

void Intercambio::atiendeMovimiento(const Respuesta &r)
{
    const bool devoluciones = fase_ == Fase::Devoluciones;
    if (r.codigo == CodigoRespuesta::ActOk) {
        std::optional<int> nuevo;
        // A new number is read only when movement 0 was sent; otherwise `nuevo` stays empty for
        // the marking call.
        if (movtoEnviado_ == 0) {
            nuevo = CodecIntercambio::leeNumeroMovimiento(r.datos);
            if (!nuevo) {
                registra(QStringLiteral("número de movimiento no válido"));
                termina(kTextoRespuestaMala);
                return;
            }
        }
        try {
            // The branch's movement from now on: the new one, or the one
            // another terminal stored meanwhile.
            nuevo = devoluciones ? servicio_.marcaDevolucion(dm_.idSucursal, linea_.clave, linea_.canceladaTotal, nuevo)
                                 : servicio_.marcaVenta(dm_.idSucursal, linea_.clave, nuevo);
        } catch (const std::exception &e) {
            registra(QStringLiteral("partida no marcada como enviada: ") + QString::fromUtf8(e.what()));
            termina(kTextoErrorBase);
            return;
        }
        // The number is kept in the shared state, so the next line of this cycle goes with it
        // instead of 0.
        if (nuevo)
            (devoluciones ? dm_.estado.movtoDevolucion : dm_.estado.movtoVenta) = *nuevo;
    }
    // ACT_ER: the line keeps its state and goes in a later cycle.
    enviaSiguienteLinea();
}

void Intercambio::enviaSiguienteLinea()
{
    const bool devoluciones = fase_ == Fase::Devoluciones;
    std::optional<LineaPendiente> l;
    try {
        // Each line is taken after the previous line's key, so a line refused with ACT_ER is not
        // retried in the same cycle.
        l = devoluciones ? servicio_.tomaDevolucion(dm_.idSucursal, linea_.clave)
                         : servicio_.tomaVenta(dm_.idSucursal, linea_.clave);
    } catch (const std::exception &e) {
        registra(QStringLiteral("no se pudieron leer las partidas por enviar: ") + QString::fromUtf8(e.what()));
        termina(kTextoErrorBase);
        return;
    }
    // With no line left, ACTFIN closes the cycle; it may be resent only in the sales phase.
    if (l)
        enviaLinea(*l);
    else
        enviaComando(CodecIntercambio::actFin(), Comando::ActFin, !devoluciones);
}

void Intercambio::enviaLinea(const LineaPendiente &l)
{
    const bool devoluciones = fase_ == Fase::Devoluciones;
    linea_ = l;
    // The phase's stored movement number is used; 0 asks the head office for a new one.
    movtoEnviado_ = devoluciones ? dm_.estado.movtoDevolucion : dm_.estado.movtoVenta;
    LineaMovimiento m;
    m.movto = movtoEnviado_;
    m.sucursal = ajustes_.sucursal;
    m.idArticulo = l.idProducto;
    m.cantidad = l.cantidad;
    m.devolucion = devoluciones;
    m.folio = l.clave.folio;
    m.precio = l.precio;
    // The first line of a cycle may be resent in either phase; further
    // return lines are not (a missed reply then ends the cycle).
    enviaComando(CodecIntercambio::actInv(m), Comando::ActInv, !devoluciones || comando_ == Comando::Ninguno);
}

void Intercambio::alVencer()
{
    // A deadline that fires after the reply arrived or after the end is ignored.
    if (!enEspera_ || fase_ == Fase::Ninguna)
        return;
    tmArmado_.stop();
    // Each command has at most one deadline resend, with a newly drawn byte, 300 ms later; a
    // second deadline ends the cycle.
    if (reenviable_ && !reenviado_) {
        // A reply that still comes during the pause answers the command,
        // and the resend is not made.
        reenviado_ = true;
        byteAleatorio_ = sorteaByte(30);
        tmPausa_.start(kPausaReenvioMs);
        return;
    }
    enEspera_ = false;
    registra(QStringLiteral("sin respuesta del servidor"));
    termina(kTextoSinRespuesta);
}

void Intercambio::alFallarConexion()
{
    // Ignored outside a cycle, which also silences the aborts made by `inicia` and `termina`.
    if (fase_ == Fase::Ninguna)
        return;
    registra(QStringLiteral("falla de conexión: ") + conn1_.errorString());
    termina(kTextoErrorConexion);
}

void Intercambio::termina(const QString &texto)
{
    // All state is reset before the abort below, so the socket's signals find no phase and end
    // nothing more.
    fase_ = Fase::Ninguna;
    comando_ = Comando::Ninguno;
    byteAleatorio_ = 0;
    enEspera_ = false;
    reenviable_ = reenviado_ = false;
    esperas_ = 0;
    for (QTimer *t : {&tmInternet_, &tmPausa_, &tmArmado_})
        t->stop();
    buffer_.clear();
    porEnviar_.clear();
    ultimoComando_.clear();
    try {
        // Releases the line claimed for sending, so an unconfirmed line stays pending for a later
        // cycle.
        servicio_.suelta(); // a line on its way stays pending
    } catch (const std::exception &e) {
        registra(QStringLiteral("no se pudo soltar la partida: ") + QString::fromUtf8(e.what()));
    }
    conn1_.abort();
    emit estatus(texto);
    // After the response interval, the idle text replaces this one unless the object was stopped.
    if (!detenido_)
        tmReposo_.start();
    // The leading byte is already 0 here, so `ocupado()` is false and the upload timer can be
    // rearmed.
    reanudaEnvios();
    emit terminado();
}

void Intercambio::reanudaEnvios()
{
    if (remoto() && ajustes_.usaTimer && !detenido_ && !pausado_ && !ocupado())
        tmEnviar_.start();
}

QString Intercambio::textoReposo() const
{
    // "..." is shown when the caller gave no idle text.
    return textoReposo_ ? textoReposo_() : QStringLiteral("...");
}

void Intercambio::registra(const QString &texto)
{
    // Each event goes both to the Qt warning output and to the database log kept by `dm_`.
    qWarning("intercambio: %s", qPrintable(texto));
    dm_.escribeBitacora(QStringLiteral("intercambio con el servidor: ") + texto);
}

} // namespace vendaro
