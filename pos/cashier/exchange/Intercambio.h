// The counter-sales link with the head office: the settings of the
// counter-sales file, and the exchange that downloads items and uploads the
// stock movements of sale and return lines. One object per program run: it
// outlives the counter-sales screen, which is made again at every switch.
//
// The head office is a TCP server reached without authentication and in
// clear text, so every reply is checked (CodecIntercambio) and every command
// has a deadline: a missed deadline resends the command once where the
// protocol allows it, and otherwise, like an unexpected reply, a refused
// connection or a dropped one, ends the exchange: the connection is closed,
// the status line goes back to idle and the upload timer runs again. A line
// accepted by the head office is marked by its key and committed at once;
// one that was not stays pending for a later cycle.
#pragma once

#include "pos/cashier/exchange/CodecIntercambio.h"
#include "pos/cashier/exchange/ServicioIntercambio.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <functional>

namespace vendaro {

class Tdm;

// The counter-sales settings ("vendixPDV.ini"), checked and read once per run.
struct AjustesPdv {
    qint16 sucursal = 0;       // branch the head office knows this point of sale by
    QString servidor;          // head-office host
    quint16 puerto = 0;        // its TCP port
    bool usaTimer = false;     // periodic upload on
    int intervaloEnvioMs = 0;  // upload timer interval
    int tiempoRespuestaMs = 0; // reply deadline of each command
    QString textoPrecio[3];    // labels of the three price lists
    bool servidorLocal = false; // this machine: stock is kept in the main database
};

class Intercambio : public QObject {
    Q_OBJECT
public:
    // The status-line texts of the exchange.
    static const QString kTextoOcupado;        // "Se tiene conexión con el servidor, favor de esperar!"
    static const QString kTextoVentaEnCurso;   // "Actualizar" refused during a sale
    static const QString kTextoIniciando;      // download started
    static const QString kTextoArticulos;      // items arriving
    static const QString kTextoDescargaFin;    // all items stored
    static const QString kTextoInventario;     // an upload cycle started
    static const QString kTextoInventarioFin;  // the head office closed the cycle
    static const QString kTextoErrorConexion;  // refused, dropped or unreachable
    static const QString kTextoSinRespuesta;   // a command went unanswered
    static const QString kTextoRespuestaMala;  // a reply that does not fit
    static const QString kTextoErrorBase;      // the database refused a write

    explicit Intercambio(Tdm &dm, QObject *parent = nullptr);
    ~Intercambio() override;

    // Applies the settings: host, port, both intervals; stops the reply
    // timer; starts the upload timer when remote and `usaTimer`.
    void configura(const AjustesPdv &ajustes);
    const AjustesPdv &ajustes() const { return ajustes_; }

    // An exchange is in progress: "Actualizar", the logo, F6, exit and
    // returns wait for it to end.
    bool ocupado() const;
    // The connection with the head office is open (returns are refused
    // meanwhile). Ending an exchange always closes it.
    bool conectado() const;

    // "Actualizar" after its confirmation: locally the item refresh in the
    // main database, remotely the item download. False when it cannot start
    // (an exchange in progress, a sale on screen): the reason goes to the
    // status line. Local database errors go on to the caller.
    bool actualizaProductos();
    // Why "Actualizar" cannot start now; empty when it can.
    QString motivoNoActualiza() const;
    // Tells the exchange how to know that a sale is on screen, during which
    // items are not downloaded.
    void fijaVentaEnCurso(std::function<bool()> ventaEnCurso) { ventaEnCurso_ = std::move(ventaEnCurso); }
    // Tells the exchange what the status line shows once an exchange is
    // over (the counter-sales screen names the sale's customer); "..."
    // without it.
    void fijaTextoReposo(std::function<QString()> texto) { textoReposo_ = std::move(texto); }

    // One upload cycle now (what the upload timer does): sale movements,
    // then return movements. Does nothing in local mode or while busy.
    void enviaMovimientos();

    // Stops the upload timer and ends any exchange (the program is closing).
    void detiene();

    // A return is on screen: no upload cycle starts and the status line is
    // left as the return sets it, until `continuaEnvios` (the return paid,
    // refused or abandoned) starts the upload timer again. Showing the
    // screen anew ends a pause too.
    void pausaEnvios();
    void continuaEnvios();
    bool enviosEnPausa() const { return pausado_; }

    // The upload timer is running (tests and the screen's own checks).
    bool envioProgramado() const { return tmEnviar_.isActive(); }
    // The leading byte of the exchange in progress (0: none).
    quint8 byteAleatorio() const { return byteAleatorio_; }
    // The pause that lets a reply with data split across packets come
    // whole; a reply that ends with a line break needs none.
    void fijaPausaArmado(int ms) { tmArmado_.setInterval(ms); }

signals:
    // Text for the counter-sales screen's status line.
    void estatus(const QString &texto);
    // An item download or an upload cycle has ended (well or not).
    void terminado();

private:
    enum class Fase { Ninguna, Descarga, Ventas, Devoluciones };
    enum class Comando { Ninguno, IdsIni, IdsSig, ActInv, ActFin };

    bool remoto() const { return !ajustes_.servidorLocal; }
    void inicia(Fase fase);
    void enviaComando(const QString &texto, Comando tipo, bool reenviable);
    void transmite();
    void alConectar();
    void alLlegar();
    void procesa(bool final);
    void atiende(const Respuesta &r);
    void atiendeArticulo(const Respuesta &r);
    void atiendeMovimiento(const Respuesta &r);
    void enviaSiguienteLinea();
    void enviaLinea(const LineaPendiente &l);
    void alVencer();
    void alFallarConexion();
    void termina(const QString &texto);
    void reanudaEnvios();
    QString textoReposo() const;
    void registra(const QString &texto);

    Tdm &dm_;
    ServicioIntercambio servicio_;
    AjustesPdv ajustes_;
    std::function<bool()> ventaEnCurso_;
    std::function<QString()> textoReposo_;

    QTcpSocket conn1_;
    QTimer tmInternet_; // deadline of the command outstanding
    QTimer tmEnviar_;   // upload cycles
    QTimer tmPausa_;    // pause before a resend
    QTimer tmArmado_;   // assembly of a reply with data
    QTimer tmReposo_;   // status line back to idle after an exchange

    // The exchange in progress.
    quint8 byteAleatorio_ = 0;
    Fase fase_ = Fase::Ninguna;
    QString ultimoComando_;
    Comando comando_ = Comando::Ninguno;
    bool enEspera_ = false;   // a reply is awaited: only then are bytes read
    bool reenviable_ = false; // a missed deadline resends once
    bool reenviado_ = false;
    int esperas_ = 0;         // ESPERA replies in a row
    QByteArray buffer_;
    QByteArray porEnviar_;    // waits for the connection to be made
    LineaPendiente linea_;    // the movement line outstanding
    int movtoEnviado_ = 0;    // its movement number as sent
    bool detenido_ = false;
    bool pausado_ = false; // a return is on screen
};

} // namespace vendaro
