#include "Senales.h"

#include <ibase.h>

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kSenales[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe lives as long as the process: the engine's shutdown thread may
// still write to it while the program is ending.
int tubo[2] = {-1, -1};
volatile std::sig_atomic_t primera = 0;
struct sigaction anteriores[std::size(kSenales)];
std::atomic<bool> hayInstancia{false};
bool avisoMotorRegistrado = false;

// Only async-signal-safe calls: keep errno, write one byte.
void alRecibir(int senal)
{
    const int guardado = errno;
    if (primera == 0)
        primera = senal;
    const unsigned char b = static_cast<unsigned char>(senal);
    [[maybe_unused]] const ssize_t n = ::write(tubo[1], &b, 1);
    errno = guardado;
}

// Called by the client library on its own thread. Its answer could veto the
// shutdown; it never does (a vetoed shutdown leaves the later detach
// spinning). Byte 0 stands for "the engine is shutting down on a signal".
int alApagarMotor(const int razon, const int, void *)
{
    if (razon == fb_shutrsn_signal && tubo[1] >= 0) {
        const unsigned char b = 0;
        [[maybe_unused]] const ssize_t n = ::write(tubo[1], &b, 1);
    }
    return 0;
}

void abreTubo()
{
    if (tubo[0] >= 0)
        return;
    if (::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) {
        tubo[0] = tubo[1] = -1;
        throw std::runtime_error("no se pudo crear el canal de las señales de terminación");
    }
}

} // namespace

Senales::Senales(QObject *parent) : QObject(parent)
{
    if (hayInstancia.exchange(true))
        throw std::logic_error("ya hay un receptor de señales de terminación");
    try {
        abreTubo();
    } catch (...) {
        hayInstancia = false;
        throw;
    }
    // What an earlier receiver left unread is not this one's business.
    unsigned char resto[64];
    while (::read(tubo[0], resto, sizeof resto) > 0) {
    }
    notificador_ = new QSocketNotifier(tubo[0], QSocketNotifier::Read, this);
    connect(notificador_, &QSocketNotifier::activated, this, &Senales::lee);

    struct sigaction sa = {};
    sa.sa_handler = alRecibir;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSenales); ++i)
        sigaction(kSenales[i], &sa, &anteriores[i]);

    if (!avisoMotorRegistrado) {
        ISC_STATUS_ARRAY st = {};
        fb_shutdown_callback(st, alApagarMotor, fb_shut_preproviders, nullptr);
        avisoMotorRegistrado = st[1] == 0;
    }
}

Senales::~Senales()
{
    for (std::size_t i = 0; i < std::size(kSenales); ++i)
        sigaction(kSenales[i], &anteriores[i], nullptr);
    hayInstancia = false;
}

int Senales::recibida()
{
    return primera;
}

QString Senales::nombre(int senal)
{
    switch (senal) {
    case 0: return {};
    case SIGTERM: return QStringLiteral("SIGTERM");
    case SIGINT: return QStringLiteral("SIGINT");
    case SIGHUP: return QStringLiteral("SIGHUP");
    default: return QStringLiteral("señal %1").arg(senal);
    }
}

int Senales::codigoSalida(int normal)
{
    const int s = recibida();
    return s != 0 ? 128 + s : normal;
}

void Senales::lee()
{
    unsigned char bytes[64];
    ssize_t n = 0;
    int senal = -1;
    while ((n = ::read(tubo[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n && senal < 0; ++i)
            senal = bytes[i] != 0 ? bytes[i] : int(primera);
    }
    if (senal < 0 || avisado_)
        return;
    avisado_ = true;
    emit terminar(senal);
}

} // namespace plat
