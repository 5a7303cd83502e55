#include "tests/cashier/exchange/PeerOficina.h"

#include "platform/db/Firebird.h"

#include <QHostAddress>
#include <QPointer>
#include <QTimer>

namespace vendaro {

PeerOficina::PeerOficina()
{
    connect(&server_, &QTcpServer::newConnection, this, &PeerOficina::alConectar);
    // Port 0 lets the system pick a free port. If listening fails, the whole run aborts.
    if (!server_.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0))
        qFatal("the test head office cannot listen on 127.0.0.2: %s", qPrintable(server_.errorString()));
}

PeerOficina::~PeerOficina()
{
    // Connections still open are dropped at once, without waiting for pending writes.
    for (QTcpSocket *s : server_.findChildren<QTcpSocket *>())
        s->abort();
}

void PeerOficina::alConectar()
{
    while (QTcpSocket *s = server_.nextPendingConnection()) {
        ++conexiones;
        connect(s, &QTcpSocket::readyRead, this, &PeerOficina::alLeer);
        // Drops the connection's buffered partial input. deleteLater is used because the socket is
        // still inside its own signal.
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            entradas_.remove(s);
            s->deleteLater();
        });
    }
}

void PeerOficina::alLeer()
{
    auto *s = qobject_cast<QTcpSocket *>(sender());
    // Worked on outside the map: a script that closes the connection
    // removes the connection's entry while its messages are being read.
    QByteArray entrada = entradas_.take(s);
    entrada.append(s->readAll());
    MensajePos m;
    while (separa(entrada, m)) {
        m.conexion = s;
        recibidos.append(m);
        cliente_ = s; // the answers go back where the message came from
        // A script returns true when it has answered the message itself. Otherwise the default
        // answer is sent.
        if (!(guion_ && guion_(m, *this)))
            atiendePorOmision(m);
        // Reset so that campos from one message do not build up into the next.
        m = {};
    }
    // Leftover partial bytes are kept only while the connection is open.
    if (s->state() == QAbstractSocket::ConnectedState)
        entradas_.insert(s, entrada);
}

// One whole message off the front of what arrived: K is 1..29 and never a
// digit, so IDSINI's branch ends where the next message begins.
bool PeerOficina::separa(QByteArray &entrada_, MensajePos &m)
{
    // Seven bytes are needed for the K byte and the six-letter command.
    if (entrada_.size() < 7)
        return false;
    m.k = quint8(entrada_.at(0));
    m.comando = QString::fromLatin1(entrada_.mid(1, 6));
    qsizetype fin = 7;
    if (m.comando == QLatin1String("IDSINI")) {
        while (fin < entrada_.size() && entrada_.at(fin) >= '0' && entrada_.at(fin) <= '9')
            ++fin;
        m.argumento = QString::fromLatin1(entrada_.mid(7, fin - 7));
    } else if (m.comando == QLatin1String("ACTINV")) {
        // ACTINV carries exactly six CRLF-ended key=value lines, decoded as Windows-1252.
        for (int i = 0; i < 6; ++i) {
            const qsizetype salto = entrada_.indexOf("\r\n", fin);
            if (salto < 0)
                return false; // the rest of the payload is on its way
            const QString linea = fb::fromWin1252(entrada_.mid(fin, salto - fin));
            const qsizetype igual = linea.indexOf(QLatin1Char('='));
            m.campos.insert(linea.left(igual), linea.mid(igual + 1));
            fin = salto + 2;
        }
    } else if (m.comando != QLatin1String("IDSSIG") && m.comando != QLatin1String("ACTFIN")) {
        // Any other command takes everything buffered.
        fin = entrada_.size();
    }
    m.bytes = entrada_.left(fin);
    entrada_.remove(0, fin);
    return true;
}

void PeerOficina::atiendePorOmision(const MensajePos &m)
{
    // IDSINI restarts the item list from the first article.
    if (m.comando == QLatin1String("IDSINI"))
        siguienteArticulo_ = 0;
    if (m.comando == QLatin1String("IDSINI") || m.comando == QLatin1String("IDSSIG")) {
        if (siguienteArticulo_ < articulos.size())
            responde("IDSDAT" + articulos.at(siguienteArticulo_++));
        else
            responde("IDSFIN");
    } else if (m.comando == QLatin1String("ACTINV")) {
        // movto "0" asks for a new movement number. For example, with siguienteMovto at 5 the
        // answer is "ACT_OK5" and the next one is "ACT_OK6"; saltoTrasNumero appends CRLF after
        // the number.
        if (m.campos.value(QStringLiteral("movto")) == QLatin1String("0"))
            responde("ACT_OK" + QByteArray::number(siguienteMovto++) + (saltoTrasNumero ? "\r\n" : ""));
        else
            responde("ACT_OK");
    } else if (m.comando == QLatin1String("ACTFIN")) {
        responde("INVFIN");
    }
}

void PeerOficina::responde(const QByteArray &bytes)
{
    // Bytes are discarded when there is no client or it has disconnected.
    if (cliente_ && cliente_->state() == QAbstractSocket::ConnectedState) {
        cliente_->write(bytes);
        cliente_->flush();
    }
}

void PeerOficina::respondePartido(const QByteArray &bytes, const QList<int> &cortes, int pausaMs)
{
    // cortes are absolute offsets in ascending order. For example, 10 bytes with cortes {3,7} and
    // a pause of 50 send [0,3) at 0 ms, [3,7) at 50 ms and [7,10) at 100 ms.
    int desde = 0, paso = 0;
    QList<int> puntos = cortes;
    puntos.append(int(bytes.size()));
    for (int hasta : puntos) {
        const QByteArray pieza = bytes.mid(desde, hasta - desde);
        // A QPointer keeps each piece on this connection even if another connection speaks later.
        // It becomes null if the socket is deleted, and then responde drops the piece.
        QPointer<QTcpSocket> a = cliente_.data();
        QTimer::singleShot(paso * pausaMs, this, [this, pieza, a] {
            cliente_ = a;
            responde(pieza);
        });
        desde = hasta;
        ++paso;
    }
}

void PeerOficina::respondeTarde(const QByteArray &bytes, int ms)
{
    QPointer<QTcpSocket> a = cliente_.data();
    QTimer::singleShot(ms, this, [this, bytes, a] {
        cliente_ = a;
        responde(bytes);
    });
}

void PeerOficina::cierraCliente()
{
    // disconnectFromHost lets pending writes go out first, unlike abort.
    if (cliente_)
        cliente_->disconnectFromHost();
}

// Returns the received messages with that command, in arrival order.
QList<MensajePos> PeerOficina::de(const QString &comando) const
{
    QList<MensajePos> out;
    for (const MensajePos &m : recibidos)
        if (m.comando == comando)
            out.append(m);
    return out;
}

// Builds an IDSDAT item as CRLF-ended key=value lines. Text is encoded in Windows-1252 and numbers
// in Latin-1, with group, type, the second and third prices and cost fixed.
QByteArray articulo(int id, const QString &descripcion, const QString &precio1, const QString &codigo,
                    const QString &existencia)
{
    return "id_prod=" + QByteArray::number(id) + "\r\ndescripcion=" + fb::toWin1252(descripcion) +
           "\r\nid_grupo=3\r\nid_tipo=2\r\nprecio_1=" + precio1.toLatin1() + "\r\nprecio_2=9.5\r\nprecio_3=9\r\n"
           "costo=4.25\r\ncodigo_barras=" + fb::toWin1252(codigo) + "\r\nexistencia=" + existencia.toLatin1() + "\r\n";
}

} // namespace vendaro
