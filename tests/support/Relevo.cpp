#include "tests/support/Relevo.h"

#include "tests/support/TestDb.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace testdb {

namespace {

sockaddr_in direccion(quint16 puerto)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(puerto);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool escribe(int fd, const char *p, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

} // namespace

Relevo::Relevo(quint16 puertoServidor) : puertoServidor_(puertoServidor)
{
    escucha_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = direccion(0);
    // Binding port 0 lets the system pick a free port, read back by getsockname.
    if (::bind(escucha_, reinterpret_cast<sockaddr *>(&a), sizeof(a)) != 0 || ::listen(escucha_, 16) != 0) {
        ::close(escucha_);
        throw std::runtime_error("no se pudo abrir el relevo de prueba");
    }
    socklen_t largo = sizeof(a);
    ::getsockname(escucha_, reinterpret_cast<sockaddr *>(&a), &largo);
    puerto_ = ntohs(a.sin_port);
    // The thread starts last, once the listening socket and its port are ready.
    hilo_ = std::thread([this] { corre(); });
}

quint16 Relevo::puertoDelServidor()
{
    const QString s = server();
    // "host/3051" gives 3051; a setting with no slash gives 3050.
    return s.contains(u'/') ? s.section(u'/', 1).toUShort() : 3050;
}

Relevo::~Relevo()
{
    // The thread sees the flag within one poll timeout of 50 ms and ends, so join returns shortly.
    fin_ = true;
    hilo_.join();
    for (const auto &[a, b] : pares_) {
        ::close(a);
        ::close(b);
    }
    ::close(escucha_);
}

QString Relevo::servidor() const
{
    return QStringLiteral("127.0.0.1/%1").arg(puerto_);
}

void Relevo::detiene(bool si)
{
    // Only a resume after a stall advances the epoch; calling it with false twice drops nothing.
    if (!si && detenido_)
        ++epoca_;
    detenido_ = si;
}

void Relevo::corre()
{
    auto cierra = [this](size_t i) {
        ::close(pares_[i].first);
        ::close(pares_[i].second);
        pares_.erase(pares_.begin() + long(i));
        epocas_.erase(epocas_.begin() + long(i));
        mudos_.erase(mudos_.begin() + long(i));
    };
    while (!fin_) {
        // Walks backwards so that erasing a pair does not shift the ones still to be checked.
        for (size_t i = pares_.size(); i-- > 0;)
            if (epocas_[i] != epoca_)
                cierra(i);
        if (callar_.exchange(false))
            std::fill(mudos_.begin(), mudos_.end(), true);
        conexiones_ = int(pares_.size());
        std::vector<pollfd> fds{{escucha_, POLLIN, 0}};
        // While stalled only the listener is polled: new connections are still accepted, but with
        // the stall's epoch, so they are dropped at the resume too.
        if (!detenido_)
            for (size_t i = 0; i < pares_.size(); ++i) {
                fds.push_back({pares_[i].first, POLLIN, 0});
                // A held answer stays with the server's side unread.
                fds.push_back({pares_[i].second, short(mudos_[i] ? 0 : POLLIN), 0});
            }
        // The 50 ms timeout lets the loop notice fin_, epoch changes and the mute flag without
        // traffic.
        if (::poll(fds.data(), fds.size(), 50) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int cliente = ::accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC);
            const int servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a = direccion(puertoServidor_);
            if (cliente >= 0 && ::connect(servidor, reinterpret_cast<sockaddr *>(&a), sizeof(a)) == 0) {
                pares_.push_back({cliente, servidor});
                epocas_.push_back(epoca_);
                mudos_.push_back(false);
            } else {
                if (cliente >= 0)
                    ::close(cliente);
                ::close(servidor);
            }
            // Reading waits for the next round, because the fds vector no longer matches the
            // pairs.
            continue;
        }
        if (detenido_) // it stopped while waiting
            continue;
        std::vector<size_t> cerrados;
        // fds[0] is the listener, fds[2k+1] the client side of pair k and fds[2k+2] its server
        // side: i = 3 is pair 1's client, relayed to the server; i = 4 is pair 1's server, relayed
        // to the client.
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const size_t par = (i - 1) / 2;
            // poll reports hang-ups and errors even with no events asked for, so a mute server
            // side is skipped here.
            if (i % 2 == 0 && mudos_[par])
                continue;
            const int otro = (i % 2) ? pares_[par].second : pares_[par].first;
            char buf[65536];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof(buf));
            if (n <= 0 || !escribe(otro, buf, size_t(n)))
                cerrados.push_back(par);
        }
        // Both sides of a pair may fail in one round; duplicates are removed and pairs closed from
        // the highest index down so that the indices stay valid.
        std::sort(cerrados.begin(), cerrados.end());
        cerrados.erase(std::unique(cerrados.begin(), cerrados.end()), cerrados.end());
        for (auto it = cerrados.rbegin(); it != cerrados.rend(); ++it)
            cierra(*it);
    }
}

void conectaPorRelevo(fb::Database &db, const Relevo &relevo,
                      std::initializer_list<fb::Transaction *> transacciones)
{
    // Reconnects so that the new server setting takes effect.
    db.disconnect();
    db.setServer(relevo.servidor());
    db.connect();
    for (fb::Transaction *t : transacciones)
        t->setLockTimeout(1);
}

} // namespace testdb
