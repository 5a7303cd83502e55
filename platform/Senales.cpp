#include "platform/Senales.h"

#include "platform/db/Firebird.h"

#include <ibase.h>

#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <semaphore.h>
#include <stdexcept>
#include <thread>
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

// The watchdog: woken by sem_post (async-signal-safe), it ends the process
// `plazoMs` later unless the process ended first. Zero: it stays asleep.
sem_t despertador;
bool vigilanteListo = false;
std::atomic<long long> plazoMs{0};

// The engine's own shutdown, from its first step to its last, and the
// program's close that the first step waits for.
std::mutex mMotor;
std::condition_variable cvMotor;
std::atomic<bool> motorApagando{false};
bool motorApagado = false;
bool programaCerrado = false;

// Only async-signal-safe calls: keep errno, stop reconnecting (a lock-free
// store), write one byte, wake the watchdog.
void alRecibir(int senal)
{
    const int guardado = errno;
    if (primera == 0)
        primera = senal;
    fb::stopReconnecting();
    const unsigned char b = static_cast<unsigned char>(senal);
    [[maybe_unused]] const ssize_t n = ::write(tubo[1], &b, 1);
    sem_post(&despertador);
    errno = guardado;
}

// Called by the client library on its own thread, once per step of its
// shutdown. Its answer to the first step could veto the shutdown; it never
// does (a vetoed shutdown leaves the later detach spinning), but it waits
// there for the program's own close: until then the engine has shut
// nothing. Byte 0 in the pipe stands for "the engine is shutting down on a
// signal".
int alApagarMotor(const int razon, const int paso, void *)
{
    if (razon != fb_shutrsn_signal)
        return 0;
    if (paso == fb_shut_confirmation) {
        fb::stopReconnecting();
        {
            std::lock_guard<std::mutex> l(mMotor);
            motorApagando = true;
        }
        cvMotor.notify_all();
        const unsigned char b = 0;
        [[maybe_unused]] const ssize_t n = ::write(tubo[1], &b, 1);
        sem_post(&despertador);
        std::unique_lock<std::mutex> l(mMotor);
        cvMotor.wait_for(l, Senales::kEsperaCierre, [] { return programaCerrado; });
    } else if (paso == fb_shut_exit) {
        {
            std::lock_guard<std::mutex> l(mMotor);
            motorApagado = true;
        }
        cvMotor.notify_all();
    }
    return 0;
}

[[noreturn]] void vigila()
{
    for (;;) {
        while (sem_wait(&despertador) != 0) {
        }
        const long long ms = plazoMs;
        if (ms <= 0)
            continue;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        ::_exit(Senales::codigoSalida(1));
    }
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

Senales::Senales(QObject *parent, std::chrono::milliseconds plazo) : QObject(parent)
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
    if (!vigilanteListo) {
        sem_init(&despertador, 0, 0);
        vigilanteListo = true;
    }
    while (sem_trywait(&despertador) == 0) {
    }
    plazoMs = plazo.count();
    if (plazo.count() > 0) {
        static const bool vigilanteEnMarcha = [] {
            std::thread(vigila).detach();
            return true;
        }();
        (void)vigilanteEnMarcha;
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
        fb_shutdown_callback(st, alApagarMotor, fb_shut_confirmation | fb_shut_preproviders | fb_shut_exit,
                             nullptr);
        avisoMotorRegistrado = st[1] == 0;
    }
}

namespace {

// The program has closed: the engine's shutdown may go on; then waits for
// it to finish. The engine, once loaded, puts its own handler in front of
// ours for SIGINT and SIGTERM and starts its shutdown on another thread;
// that shutdown may not have reached our callback yet.
void esperaAlMotor()
{
    const int senal = primera;
    bool delMotor = false;
    if (senal == SIGINT || senal == SIGTERM) {
        struct sigaction actual = {};
        sigaction(senal, nullptr, &actual);
        delMotor = (actual.sa_flags & SA_SIGINFO) != 0 || actual.sa_handler != alRecibir;
    }
    std::unique_lock<std::mutex> l(mMotor);
    programaCerrado = true;
    cvMotor.notify_all();
    // Its first step comes within moments, or not at all (nothing of the
    // engine left to shut); its last one is what we wait for.
    if (delMotor)
        cvMotor.wait_for(l, std::chrono::milliseconds(500), [] { return motorApagando.load(); });
    cvMotor.wait_for(l, Senales::kPlazo, [] { return motorApagado || !motorApagando; });
}

} // namespace

Senales::~Senales()
{
    esperaAlMotor();
    plazoMs = 0;
    for (std::size_t i = 0; i < std::size(kSenales); ++i)
        sigaction(kSenales[i], &anteriores[i], nullptr);
    hayInstancia = false;
}

int Senales::recibida()
{
    return primera;
}

bool Senales::terminando()
{
    return primera != 0 || motorApagando;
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

void Senales::terminaSiHuboSenal(int normal)
{
    if (!terminando())
        return;
    esperaAlMotor();
    std::fflush(nullptr);
    std::_Exit(codigoSalida(normal));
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
