// A head office of our own for the exchange tests: a TCP server on
// 127.0.0.2 (127.0.0.1 and localhost would put the point of sale in local
// mode) that reads the point of sale's messages as the protocol frames them
// (a byte K, a six-letter command, IDSINI's branch, ACTINV's six
// "name=value" lines) and answers as a head office does: its items one by one,
// ACT_OK for every movement line (with a new movement number when asked for
// one), the cycle's end for ACTFIN. Each test may script the answer to any
// message instead, to be busy, silent, wrong, hostile, slow or split.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

namespace vendaro {

// One message of the point of sale.
struct MensajePos {
    quint8 k = 0;
    QString comando;                // IDSINI, IDSSIG, ACTINV, ACTFIN, or what came
    QString argumento;              // IDSINI: the branch as sent
    QMap<QString, QString> campos;  // ACTINV: the payload's names and values
    QByteArray bytes;               // the whole message
    const QObject *conexion = nullptr; // the connection it came on
};

class PeerOficina : public QObject {
    Q_OBJECT
public:
    PeerOficina();
    ~PeerOficina() override;

    quint16 puerto() const { return server_.serverPort(); }
    // Stops listening: a new connection is refused.
    void cierraServidor() { server_.close(); }

    // Answers a message itself when it returns true; the head office's own
    // answer is given otherwise.
    using Guion = std::function<bool(const MensajePos &, PeerOficina &)>;
    void fijaGuion(Guion guion) { guion_ = std::move(guion); }

    // What the point of sale is answered with, on the connection of the
    // message being answered.
    void responde(const QByteArray &bytes);
    // The same bytes in pieces cut at the given offsets, `pausaMs` apart.
    void respondePartido(const QByteArray &bytes, const QList<int> &cortes, int pausaMs);
    // The answer after a delay.
    void respondeTarde(const QByteArray &bytes, int ms);
    // Closes the point of sale's connection.
    void cierraCliente();

    // The head office's own data.
    QList<QByteArray> articulos; // IDSDAT data, served in order
    int siguienteMovto = 57;     // handed out when a line comes with movto 0
    bool saltoTrasNumero = true; // the new number is followed by CR LF

    QList<MensajePos> recibidos;
    int conexiones = 0;
    // The messages received of one command.
    QList<MensajePos> de(const QString &comando) const;

private:
    void alConectar();
    void alLeer();
    bool separa(QByteArray &entrada, MensajePos &m);
    void atiendePorOmision(const MensajePos &m);

    QTcpServer server_;
    QPointer<QTcpSocket> cliente_;
    QMap<QTcpSocket *, QByteArray> entradas_;
    Guion guion_;
    int siguienteArticulo_ = 0;
};

// Writes an item as the head office sends it: the ten names in the given
// order, CR LF after each.
QByteArray articulo(int id, const QString &descripcion, const QString &precio1 = QStringLiteral("10"),
                    const QString &codigo = QString(), const QString &existencia = QStringLiteral("5"));

} // namespace vendaro
