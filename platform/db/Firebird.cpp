// Our Firebird layer over the client library's object API: connections,
// transactions and statements; the watchdog that bounds every call; the
// reading of the engine's errors into clear texts. See Firebird.h.
#include "platform/db/Firebird.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace Firebird;

namespace plat::fb {

namespace {

IMaster *master()
{
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *util()
{
    static IUtil *u = master()->getUtilInterface();
    return u;
}

// A status object for one call, disposed at the end of the scope.
struct Status {
    detail::Ref<IStatus> raw{master()->getStatus()};
    ThrowStatusWrapper w{raw.get()};
    ThrowStatusWrapper *operator&() { return &w; }
};

// Decodes one text of the status vector. What the engine says about the
// database (names of tables, constraints, exception messages) comes in the
// connection's WIN1252; what it says about the system (file paths in an I/O
// error) comes in the client's system character set, UTF-8 on Linux. A text
// that is valid UTF-8 is read as such; anything else, and always the message
// of a database exception, as WIN1252.
QString engineText(const QByteArray &bytes, bool connectionCharset)
{
    if (!connectionCharset) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
    return fromWin1252(bytes);
}

// One item of a status vector, as the engine sent it.
struct StatusItem {
    intptr_t kind;
    intptr_t value;          // code or number
    QByteArray text;         // for the string kinds
};

std::vector<StatusItem> itemsOf(const intptr_t *v)
{
    std::vector<StatusItem> items;
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_cstring) {
            items.push_back({isc_arg_string, 0, QByteArray(reinterpret_cast<const char *>(v[2]), int(v[1]))});
            v += 3;
            continue;
        }
        if (kind == isc_arg_string || kind == isc_arg_interpreted || kind == isc_arg_sql_state)
            items.push_back({kind, 0, QByteArray(reinterpret_cast<const char *>(v[1]))});
        else
            items.push_back({kind, v[1], {}});
        v += 2;
    }
    return items;
}

// A database exception (isc_except) comes as: its number, its name, then its
// message (when it has one; with its @1.. filled in when raised "using"
// values), then where it was raised. The message is what the user must read.
std::optional<QString> exceptionMessage(const std::vector<StatusItem> &items)
{
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != isc_arg_gds || items[i].value != isc_except)
            continue;
        QStringList texts;
        for (size_t j = i + 1; j < items.size(); ++j) {
            const StatusItem &it = items[j];
            if (it.kind == isc_arg_gds && it.value != isc_random && it.value != isc_formatted_exception)
                break;
            if (it.kind == isc_arg_string || it.kind == isc_arg_interpreted)
                texts << engineText(it.text, true);
        }
        if (texts.isEmpty())
            return std::nullopt;
        // The values of a message raised "using" them follow it. Without a
        // message of its own, the exception's name is all there is.
        return texts.size() > 1 ? texts.at(1).trimmed() : texts.first();
    }
    return std::nullopt;
}

// The engine's own wording of a status vector, each text decoded from the
// character set it came in.
QString formatted(const std::vector<StatusItem> &items)
{
    std::vector<QByteArray> texts;
    texts.reserve(items.size());
    std::vector<intptr_t> vec;
    for (const StatusItem &it : items) {
        vec.push_back(it.kind);
        if (it.kind == isc_arg_string || it.kind == isc_arg_interpreted || it.kind == isc_arg_sql_state) {
            texts.push_back(engineText(it.text, false).toUtf8());
            vec.push_back(reinterpret_cast<intptr_t>(texts.back().constData()));
        } else {
            vec.push_back(it.value);
        }
    }
    vec.push_back(isc_arg_end);
    const detail::Ref<IStatus> st(master()->getStatus());
    st->setErrors(vec.data());
    char buf[4096];
    util()->formatStatus(buf, sizeof(buf), st.get());
    return QString::fromUtf8(buf).trimmed();
}

Error toError(const FbException &e)
{
    const std::vector<StatusItem> items = itemsOf(e.getStatus()->getErrors());
    QVector<intptr_t> codes;
    QHash<intptr_t, QStringList> arguments;
    intptr_t last = 0;
    for (const StatusItem &it : items) {
        if (it.kind == isc_arg_gds) {
            codes.append(it.value);
            last = it.value;
            arguments.insert(last, {});
        } else if (last != 0 && (it.kind == isc_arg_string || it.kind == isc_arg_interpreted)) {
            arguments[last].append(engineText(it.text, false));
        } else if (last != 0 && (it.kind == isc_arg_number || it.kind == isc_arg_unix)) {
            arguments[last].append(QString::number(it.value));
        }
    }
    int sqlCode = 0;
    {
        ISC_STATUS vec[20] = {};
        // isc_sqlcode needs the old status vector form.
        int i = 0;
        const intptr_t *p = e.getStatus()->getErrors();
        while (p && *p != isc_arg_end && i < 18) {
            vec[i] = p[0];
            vec[i + 1] = p[1];
            if (p[0] == isc_arg_cstring) {
                if (i + 2 >= 18)
                    break;
                vec[i + 2] = p[2];
                i += 3;
                p += 3;
            } else {
                i += 2;
                p += 2;
            }
        }
        vec[i] = isc_arg_end;
        sqlCode = isc_sqlcode(vec);
    }
    Error err = [&] {
        if (const std::optional<QString> own = exceptionMessage(items))
            return Error(*own, sqlCode, codes);
        return Error(formatted(items), sqlCode, codes);
    }();
    err.setArguments(std::move(arguments));
    return err;
}

// The connection itself is gone: the server closed it, was shut down, or
// the network failed.
bool connectionGone(const QVector<intptr_t> &codes)
{
    for (intptr_t c : codes)
        if (c == isc_network_error || c == isc_net_read_err || c == isc_net_write_err || c == isc_att_shutdown ||
            c == isc_shutdown || c == isc_conn_lost || c == isc_lost_db_connection)
            return true;
    return false;
}

std::atomic<bool> reconnecting{true};
static_assert(std::atomic<bool>::is_always_lock_free, "stopReconnecting is called from a signal handler");

// ------------------------------------------------------------------ watchdog
//
// One thread for the whole program looks at every call into the client
// library that runs on a connection. A call still running at its deadline
// (its transaction's lock wait plus the margin of its kind of connection) is cancelled: the
// engine stops the statement and keeps the connection. A server that no
// longer answers cannot even hear that, so a remote call still running a
// moment later has its connection closed by the client library
// (fb_cancel_abort), which ends the call at once. The thread wakes a few
// times a second; a call only adds itself to a list and takes itself off.

using SteadyClock = std::chrono::steady_clock;

// Seconds a call on `db` may run before the watchdog cancels it.
int limite(const Database &db, int lockWait)
{
    return std::max(0, lockWait) + (db.isRemote() ? kMargenRespuesta : kMargenRespuestaLocal);
}

constexpr auto kTick = std::chrono::milliseconds(200);
constexpr auto kAbortAfterCancel = std::chrono::milliseconds(1500);
// Seconds to wait for a server to accept a connection.
constexpr int kConnectTimeout = 5 + kMargenRespuesta;

struct Watched {
    IAttachment *att = nullptr;
    bool remote = false;
    SteadyClock::time_point cancelAt, abortAt;
    int stage = 0; // 0 running, 1 cancel asked, 2 connection closed
};

class Watchdog {
public:
    // Never destroyed: its detached thread may run until the program ends.
    static Watchdog &instance()
    {
        static Watchdog *w = new Watchdog;
        return *w;
    }

    void add(Watched *c)
    {
        std::lock_guard<std::mutex> lock(m_);
        calls_.push_back(c);
        if (!started_) {
            started_ = true;
            std::thread([this] { run(); }).detach();
        }
    }

    // Takes the call off the list; returns how far the watchdog went.
    int remove(Watched *c)
    {
        std::lock_guard<std::mutex> lock(m_);
        calls_.erase(std::remove(calls_.begin(), calls_.end(), c), calls_.end());
        return c->stage;
    }

private:
    void run()
    {
        for (;;) {
            std::this_thread::sleep_for(kTick);
            std::lock_guard<std::mutex> lock(m_);
            const SteadyClock::time_point now = SteadyClock::now();
            for (Watched *c : calls_) {
                if (c->stage == 0 && now >= c->cancelAt) {
                    c->stage = 1;
                    cancel(c->att, fb_cancel_raise);
                } else if (c->stage == 1 && c->remote && now >= c->abortAt) {
                    c->stage = 2;
                    cancel(c->att, fb_cancel_abort);
                }
            }
        }
    }

    static void cancel(IAttachment *att, int how)
    {
        const detail::Ref<IStatus> raw(master()->getStatus());
        CheckStatusWrapper st(raw.get());
        att->cancelOperation(&st, how);
    }

    std::mutex m_;
    std::vector<Watched *> calls_;
    bool started_ = false;
};

// A call on a connection under the watchdog's eye, for the scope's life.
class Watch {
public:
    Watch(const Database &db, int lockWait) : inicio_(SteadyClock::now())
    {
        if (!db.attachment())
            return;
        c_.att = db.attachment();
        c_.remote = db.isRemote();
        c_.cancelAt = SteadyClock::now() + std::chrono::seconds(limite(db, lockWait));
        c_.abortAt = c_.cancelAt + kAbortAfterCancel;
        Watchdog::instance().add(&c_);
        on_ = true;
    }
    ~Watch() { finish(); }
    Watch(const Watch &) = delete;
    Watch &operator=(const Watch &) = delete;

    int finish()
    {
        if (on_) {
            on_ = false;
            stage_ = Watchdog::instance().remove(&c_);
        }
        return stage_;
    }
    // Whole seconds the call has run, rounded: what the user waited.
    int segundos() const
    {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - inicio_).count();
        return int((ms + 500) / 1000);
    }

private:
    SteadyClock::time_point inicio_;
    Watched c_;
    bool on_ = false;
    int stage_ = 0;
};

// How the user's texts name a connection: by its file ("BDD_VD.FDB"), which
// is what the user finds on disk and in the settings, not by the program's
// internal name of the connection; the name or what the client library is
// given when there is no file yet.
QString whichDatabase(const Database &db)
{
    const QString path = db.path().trimmed();
    const qsizetype corte = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const QString file = path.mid(corte + 1);
    if (!file.isEmpty())
        return file;
    return db.name().isEmpty() ? db.connectionString() : db.name();
}

// What a call on a connection was doing, for the user's text when it fails.
enum class Step {
    Work,   // a statement, a fetch, starting or rolling back: nothing is saved yet
    Commit, // the commit itself: whether the server made it is not known
};

Error onDatabase(Error err, const Database &db)
{
    err.setDatabase(whichDatabase(db), db.connectionString(), db.user());
    return err;
}

// An error whose text the layer wrote for the user.
Error own(Error err)
{
    err.setOwnText(true);
    return err;
}

// The error of a call on a connection: the engine's own, or a clear one when
// the watchdog had to end it or the connection is gone (which is then
// forgotten, so the next action connects again). The text says what became
// of the work that was cut, and how long the call waited (its bound, and
// the moment the watchdog then needs to close the connection of a server
// that does not answer).
Error failure(Database &db, const FbException &e, int stage, int segundos, Step step)
{
    Error err = toError(e);
    const bool gone = stage == 2 || connectionGone(err.codes());
    if (gone)
        db.abandon();
    const QString name = whichDatabase(db);
    // A broken connection takes every transaction on it; a cancelled
    // statement only its own work, which its unit rolls back.
    const QString fate =
        step == Step::Commit
            ? QStringLiteral("No se sabe si el servidor alcanzó a guardar la operación: revise si quedó hecha antes "
                             "de repetirla.")
            : gone ? QStringLiteral("Lo que estaba pendiente no se guardó.")
                   : QStringLiteral("La operación no se guardó.");
    const QString next = gone ? QStringLiteral(" La siguiente operación se conecta de nuevo.") : QString();
    if (stage > 0)
        return onDatabase(own(Error(QStringLiteral("La base de datos %1 no responde: se canceló la operación tras %2 "
                                               "segundos de espera. %3 Revise la red o el servidor de base de "
                                               "datos.%4")
                                    .arg(name)
                                    .arg(segundos)
                                    .arg(fate, next),
                                    err.sqlCode(), err.codes() << isc_cancelled)),
                          db);
    if (gone)
        return onDatabase(own(Error(QStringLiteral("Se perdió la conexión con la base de datos %1. %2 Revise la red o el "
                                               "servidor de base de datos.%3")
                                    .arg(name, fate, next),
                                    err.sqlCode(), err.codes() << isc_network_error)),
                          db);
    return onDatabase(err, db);
}

// Runs a Firebird call on a connection under the watchdog, turning its
// exception into ours.
template <typename F>
auto guardedOn(Database &db, int lockWait, F &&f, Step step = Step::Work) -> decltype(f())
{
    Watch watch(db, lockWait);
    try {
        return f();
    } catch (const FbException &e) {
        const int stage = watch.finish();
        throw failure(db, e, stage, watch.segundos(), step);
    }
}

// Runs a Firebird call, turning its exception into ours.
template <typename F>
auto guarded(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const FbException &e) {
        throw toError(e);
    }
}

// A date of the engine: days since 17 November 1858 (a modified Julian
// day), the day Qt numbers 2,400,001.
QDate fechaDe(ISC_DATE x)
{
    return QDate::fromJulianDay(qint64(x) + 2400001);
}

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

} // namespace

// ---------------------------------------------------------------- environment

void initEnvironment()
{
    if (qEnvironmentVariableIsEmpty("FIREBIRD")) {
        // Beside the program first (an installed layout), then the build tree.
        const QString besideProgram = QDir::currentPath() + QStringLiteral("/firebird");
        QString root = QStringLiteral(VENDARO_FB_ROOT);
        if (QFileInfo::exists(besideProgram + QStringLiteral("/firebird.conf")))
            root = besideProgram;
        qputenv("FIREBIRD", root.toLocal8Bit());
    }
    // The client library converts file names through the process locale; a
    // program that never set it (no QCoreApplication yet) would be "C", where
    // a path with accents cannot be opened or reported.
    const char *ctype = std::setlocale(LC_CTYPE, nullptr);
    if (ctype && (std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0))
        std::setlocale(LC_CTYPE, "");
}

// ---------------------------------------------------------------------- Error

Error::Error(const QString &message, int sqlCode, QVector<intptr_t> codes)
    : std::runtime_error(message.toStdString()), message_(message), sqlCode_(sqlCode),
      codes_(std::move(codes))
{
}

bool Error::hasCode(intptr_t gdsCode) const { return codes_.contains(gdsCode); }

void Error::setDatabase(const QString &name, const QString &location, const QString &user)
{
    database_ = name;
    location_ = location;
    user_ = user;
}

void stopReconnecting()
{
    reconnecting.store(false);
}

bool reconnectingAllowed()
{
    return reconnecting.load();
}

bool Error::isLockConflict() const
{
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock) ||
           hasCode(isc_lock_timeout);
}

bool Error::isDuplicateKey() const
{
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

bool Error::isNoResponse() const
{
    return hasCode(isc_cancelled) || connectionGone(codes_);
}

// ------------------------------------------------------------------- Database

Database::Database(QString name) : name_(std::move(name)) {}

Database::~Database()
{
    try {
        disconnect();
    } catch (...) {
    }
}

QString Database::connectionString() const
{
    if (server_.trimmed().isEmpty())
        return path_;
    return server_.trimmed() + QLatin1Char(':') + path_;
}

void Database::connect()
{
    attach(false, 0);
}

void Database::create(int pageSize)
{
    attach(true, pageSize);
}

void Database::attach(bool create, int pageSize)
{
    if (att_)
        return;
    initEnvironment();
    // No connection exists yet for the watchdog to cancel: the client
    // library's own connect timeout bounds the wait for a server, as long as
    // any call's (the default lock wait plus the margin).
    const auto started = SteadyClock::now();
    try {
        guarded([&] {
            Status st;
            const detail::Ref<IXpbBuilder> dpb(util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
            const QByteArray user = user_.toUtf8();
            const QByteArray pwd = password_.toUtf8();
            if (!user.isEmpty())
                dpb->insertString(&st, isc_dpb_user_name, user.constData());
            if (!pwd.isEmpty())
                dpb->insertString(&st, isc_dpb_password, pwd.constData());
            dpb->insertString(&st, isc_dpb_lc_ctype, "WIN1252");
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertInt(&st, isc_dpb_connect_timeout, kConnectTimeout);
            if (create) {
                dpb->insertInt(&st, isc_dpb_page_size, pageSize);
                dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
            }
            const QByteArray cs = connectionString().toLocal8Bit();
            const detail::Ref<IProvider> prov(master()->getDispatcher());
            const unsigned len = dpb->getBufferLength(&st);
            const unsigned char *buf = dpb->getBuffer(&st);
            att_.reset(create ? prov->createDatabase(&st, cs.constData(), len, buf)
                              : prov->attachDatabase(&st, cs.constData(), len, buf));
        });
    } catch (const Error &e) {
        if (isRemote() && SteadyClock::now() - started >= std::chrono::seconds(kConnectTimeout))
            throw onDatabase(own(Error(QStringLiteral("El servidor de base de datos %1 no responde: se dejó de esperar la "
                                                  "conexión tras %2 segundos. Revise la red o el servidor e intente "
                                                  "de nuevo.")
                                       .arg(server_.trimmed())
                                       .arg((std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 SteadyClock::now() - started)
                                                 .count() +
                                             500) /
                                            1000),
                                       e.sqlCode(), e.codes() << isc_cancelled)),
                             *this);
        throw onDatabase(e, *this);
    }
    static std::atomic<quint64> generations{0};
    generation_ = ++generations;
    lost_ = false;
}

void Database::reconnectIfLost()
{
    if (!lost_ || att_ || !reconnectingAllowed())
        return;
    attach(false, 0);
}

void Database::disconnect()
{
    lost_ = false;
    if (!att_)
        return;
    try {
        guardedOn(*this, 0, [&] {
            Status st;
            att_->detach(&st);
            att_.take();
        });
    } catch (const Error &e) {
        if (att_) {
            // Refused (a transaction still open): the engine has shut the
            // connection all the same, so it is let go of, and the refusal
            // reported.
            const detail::Ref<IStatus> raw(master()->getStatus());
            CheckStatusWrapper st(raw.get());
            {
                Watch watch(*this, 0);
                att_->detach(&st);
            }
            if (st.getState() & IStatus::STATE_ERRORS)
                att_.reset();
            else
                att_.take();
        }
        // A connection the server already dropped is simply forgotten.
        if (!e.isNoResponse() && !e.hasCode(isc_bad_db_handle))
            throw;
    }
}

void Database::abandon()
{
    if (!att_)
        return;
    lost_ = true;
    att_.reset();
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db, QString name, int lockTimeoutSeconds)
    : db_(db), name_(std::move(name)), lockTimeout_(lockTimeoutSeconds)
{
}

Transaction::~Transaction()
{
    if (tr_) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

bool Transaction::dropStale()
{
    if (!tr_ || gen_ == db_.generation())
        return false;
    tr_.reset();
    return true;
}

void Transaction::start()
{
    dropStale();
    if (tr_)
        throw Error(QStringLiteral("La transacción %1 ya está activa.").arg(name_));
    db_.reconnectIfLost();
    if (!db_.connected())
        throw Error(QStringLiteral("La base de datos %1 no está conectada.").arg(whichDatabase(db_)));
    Status st;
    const detail::Ref<IXpbBuilder> tpb = guarded([&] {
        detail::Ref<IXpbBuilder> b(util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
        b->insertTag(&st, isc_tpb_read_committed);
        b->insertTag(&st, isc_tpb_rec_version);
        b->insertTag(&st, readOnly_ ? isc_tpb_read : isc_tpb_write);
        if (lockTimeout_ > 0) {
            b->insertTag(&st, isc_tpb_wait);
            b->insertInt(&st, isc_tpb_lock_timeout, lockTimeout_);
        } else {
            b->insertTag(&st, isc_tpb_nowait);
        }
        return b;
    });
    auto inicia = [&] {
        guardedOn(db_, lockTimeout_, [&] {
            tr_.reset(db_.attachment()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st)));
        });
    };
    try {
        inicia();
    } catch (const Error &e) {
        // The link broke while the connection was idle (the server
        // restarted, a relay dropped it) and nothing was pending on this
        // transaction: connect again and start once more. A server that
        // does not answer in time is not waited for twice.
        if (!db_.lost() || e.hasCode(isc_cancelled))
            throw;
        db_.reconnectIfLost();
        if (!db_.connected())
            throw;
        inicia();
    }
    gen_ = db_.generation();
}

ITransaction *Transaction::handle()
{
    startIfIdle();
    return tr_.get();
}

namespace {
Error lostWork(const Transaction &tr)
{
    return own(Error(QStringLiteral("Se perdió la conexión con la base de datos %1: lo que la transacción %2 tenía "
                                    "pendiente no se guardó.")
                         .arg(whichDatabase(tr.database()), tr.name()),
                     0, {isc_network_error}));
}
} // namespace

void Transaction::commit()
{
    if (!tr_)
        return;
    if (dropStale())
        throw lostWork(*this);
    guardedOn(
        db_, lockTimeout_,
        [&] {
            Status st;
            tr_->commit(&st);
            tr_.take();
        },
        Step::Commit);
}

void Transaction::commitRetaining()
{
    if (!tr_)
        return;
    if (dropStale())
        throw lostWork(*this);
    guardedOn(
        db_, lockTimeout_,
        [&] {
            Status st;
            tr_->commitRetaining(&st);
        },
        Step::Commit);
}

void Transaction::rollback()
{
    if (!tr_ || dropStale())
        return;
    // Forgotten even when the rollback fails: its handle is released all
    // the same.
    detail::Ref<ITransaction> t = std::move(tr_);
    guardedOn(db_, lockTimeout_, [&] {
        Status st;
        t->rollback(&st);
        t.take();
    });
}

void Transaction::rollbackRetaining()
{
    if (!tr_ || dropStale())
        return;
    guardedOn(db_, lockTimeout_, [&] {
        Status st;
        tr_->rollbackRetaining(&st);
    });
}

// ---------------------------------------------------------------------- Query

Query::Query(Transaction &tr, const QString &sql) : tr_(tr)
{
    if (!sql.isEmpty())
        setSql(sql);
}

Query::~Query()
{
    try {
        unprepare();
    } catch (...) {
    }
}

void Query::setSql(const QString &sql)
{
    unprepare();
    sql_ = sql;
    paramNames_.clear();
    paramSlots_.clear();
    QString out;
    out.reserve(sql.size());
    enum { Plain, Single, Double, Line, Block } state = Plain;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        const QChar n = i + 1 < sql.size() ? sql[i + 1] : QChar();
        switch (state) {
        case Plain:
            if (c == u'\'')
                state = Single;
            else if (c == u'"')
                state = Double;
            else if (c == u'-' && n == u'-')
                state = Line;
            else if (c == u'/' && n == u'*')
                state = Block;
            else if (c == u':' && isIdentStart(n)) {
                qsizetype j = i + 1;
                while (j < sql.size() && isIdentChar(sql[j]))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1).toLower();
                qsizetype idx = paramNames_.indexOf(name);
                if (idx < 0) {
                    paramNames_.append(name);
                    idx = paramNames_.size() - 1;
                }
                paramSlots_.append(int(idx));
                out.append(u'?');
                i = j - 1;
                continue;
            }
            break;
        case Single:
            if (c == u'\'')
                state = Plain;
            break;
        case Double:
            if (c == u'"')
                state = Plain;
            break;
        case Line:
            if (c == u'\n')
                state = Plain;
            break;
        case Block:
            if (c == u'*' && n == u'/') {
                out.append(c);
                out.append(n);
                ++i;
                state = Plain;
                continue;
            }
            break;
        }
        out.append(c);
    }
    translated_ = toWin1252(out);
    paramValues_ = QVector<QVariant>(paramNames_.size());
}

void Query::dropStale()
{
    if (!stmt_ || gen_ == tr_.database().generation())
        return;
    // Handles of a closed or lost connection: only let go of them, the
    // engine no longer knows them.
    rs_.reset();
    inMeta_.reset();
    declaredIn_.reset();
    outMeta_.reset();
    stmt_.reset();
}

void Query::prepare()
{
    dropStale();
    if (stmt_)
        return;
    if (translated_.isEmpty())
        throw Error(QStringLiteral("La consulta no tiene texto SQL."));
    Database &db = tr_.database();
    ITransaction *tr = tr_.handle(); // connects again when the connection was lost
    if (!db.attachment())
        throw Error(QStringLiteral("La base de datos %1 no está conectada.").arg(whichDatabase(db)));
    guardedOn(db, tr_.lockTimeout(), [&] {
        Status st;
        stmt_.reset(db.attachment()->prepare(&st, tr, 0, translated_.constData(), 3,
                                             IStatement::PREPARE_PREFETCH_METADATA));
        gen_ = db.generation();
        type_ = stmt_->getType(&st);
        declaredIn_.reset(stmt_->getInputMetadata(&st));
        inMeta_ = declaredIn_.share();
        outMeta_.reset(stmt_->getOutputMetadata(&st));
        const unsigned n = outMeta_->getCount(&st);
        columns_.clear();
        columnIndex_.clear();
        for (unsigned i = 0; i < n; ++i) {
            QString name = QString::fromUtf8(outMeta_->getAlias(&st, i));
            if (name.isEmpty())
                name = QString::fromUtf8(outMeta_->getField(&st, i));
            columns_.append(name);
            const QString key = name.toLower();
            if (!columnIndex_.contains(key))
                columnIndex_.insert(key, int(i));
        }
        outBuf_ = QByteArray(int(outMeta_->getMessageLength(&st)), '\0');
        spareBuf_ = outBuf_;
        row_ = QVector<QVariant>(int(n));
        pending_ = false;
        hasBlob_ = false;
        layout_.assign(n, {});
        for (unsigned i = 0; i < n; ++i) {
            Columna &c = layout_[i];
            c.nulo = outMeta_->getNullOffset(&st, i);
            c.desplazamiento = outMeta_->getOffset(&st, i);
            c.tipo = outMeta_->getType(&st, i) & ~1u;
            c.largo = outMeta_->getLength(&st, i);
            c.juego = outMeta_->getCharSet(&st, i);
            c.subtipo = unsigned(outMeta_->getSubType(&st, i));
            c.escala = outMeta_->getScale(&st, i);
            hasBlob_ = hasBlob_ || c.tipo == SQL_BLOB;
        }
    });
    if (paramSlots_.size() != int(guarded([&] {
            Status st;
            return declaredIn_->getCount(&st);
        })))
        throw Error(QStringLiteral("La consulta tiene parámetros sin nombre."));
}

void Query::unprepare()
{
    dropStale();
    close();
    inMeta_.reset();
    declaredIn_.reset();
    outMeta_.reset();
    if (stmt_) {
        // Forgotten even when the engine refuses to free it.
        detail::Ref<IStatement> s = std::move(stmt_);
        Status st;
        try {
            s->free(&st);
            s.take();
        } catch (const FbException &) {
        }
    }
}

void Query::setParam(const QString &name, const QVariant &value)
{
    const qsizetype idx = paramNames_.indexOf(name.toLower());
    if (idx < 0)
        throw Error(QStringLiteral("La consulta no tiene el parámetro %1.").arg(name));
    paramValues_[idx] = value;
}

void Query::bind(std::initializer_list<std::pair<QString, QVariant>> values)
{
    for (const auto &[k, v] : values)
        setParam(k, v);
}

void Query::clearParams()
{
    paramValues_ = QVector<QVariant>(paramNames_.size());
}

bool Query::isSelect() const
{
    return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

void Query::writeBlob(unsigned char *dest, const QVariant &v, unsigned subType)
{
    QByteArray data;
    if (v.typeId() == QMetaType::QByteArray)
        data = v.toByteArray();
    else
        data = toWin1252(v.toString());
    Q_UNUSED(subType);
    Status st;
    ISC_QUAD id;
    ITransaction *tr = tr_.handle();
    guardedOn(tr_.database(), tr_.lockTimeout(), [&] {
        detail::Ref<IBlob> blob(tr_.database().attachment()->createBlob(&st, tr, &id, 0, nullptr));
        try {
            qsizetype pos = 0;
            while (pos < data.size()) {
                const unsigned chunk = unsigned(std::min<qsizetype>(32768, data.size() - pos));
                blob->putSegment(&st, chunk, data.constData() + pos);
                pos += chunk;
            }
            blob->close(&st);
            blob.take();
        } catch (...) {
            // The half-written blob is dropped; it is released all the same
            // when the engine refuses that too.
            try {
                blob->cancel(&st);
                blob.take();
            } catch (...) {
            }
            throw;
        }
    });
    std::memcpy(dest, &id, sizeof(id));
}

QVariant Query::readBlob(const unsigned char *idBytes, unsigned subType)
{
    ISC_QUAD id;
    std::memcpy(&id, idBytes, sizeof(id));
    Status st;
    ITransaction *tr = tr_.handle();
    QByteArray data;
    guardedOn(tr_.database(), tr_.lockTimeout(), [&] {
        detail::Ref<IBlob> blob(tr_.database().attachment()->openBlob(&st, tr, &id, 0, nullptr));
        char buf[32768];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&st, sizeof(buf), buf, &got);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                data.append(buf, got);
            else
                break;
        }
        blob->close(&st);
        blob.take();
    });
    if (subType == 1)
        return fromWin1252(data);
    return data;
}

namespace {

// The longest text a parameter that is not a text column takes: the engine
// converts it from a VARCHAR, whose length travels in 16 bits.
constexpr qsizetype kMaxVarchar = 32765;

// NULL for the database: a null QVariant, and a date or time that is not a
// valid one (an empty date field, a failed parse) rather than a wrong value.
bool bindsAsNull(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

} // namespace

void Query::writeParams()
{
    Status st;
    const unsigned n = declaredIn_->getCount(&st);
    if (n == 0)
        return;
    // The message is laid out from the statement's own metadata, with text
    // parameters widened when a value is longer than the declared size, so
    // the engine decides whether a value fits its column; a text longer than
    // a text parameter can hold is refused here, as the engine would.
    const detail::Ref<IMetadataBuilder> b(declaredIn_->getBuilder(&st));
    QVector<QByteArray> texts(static_cast<qsizetype>(n));
    for (unsigned i = 0; i < n; ++i) {
        const QVariant &v = paramValues_[paramSlots_[int(i)]];
        const unsigned t = declaredIn_->getType(&st, i) & ~1u;
        if (bindsAsNull(v) || t == SQL_BLOB)
            continue;
        switch (v.typeId()) {
        case QMetaType::QString:
        case QMetaType::QChar:
        case QMetaType::QByteArray: {
            QByteArray &text = texts[int(i)];
            text = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : toWin1252(v.toString());
            const bool textParam = t == SQL_TEXT || t == SQL_VARYING;
            const qsizetype limit = textParam ? qsizetype(declaredIn_->getLength(&st, i)) : kMaxVarchar;
            if (text.size() > limit) {
                // Trailing blanks beyond the size are dropped, as SQL does.
                qsizetype end = text.size();
                while (end > limit && text[end - 1] == ' ')
                    --end;
                if (end > limit) {
                    // Said without the parameter's name: the user reads it,
                    // and knows the field, not the column.
                    throw Error(QStringLiteral("Un texto es más largo de lo que cabe en la base de datos: tiene %1 "
                                               "caracteres y caben %2. Acórtelo e intente de nuevo.")
                                    .arg(text.size())
                                    .arg(limit));
                }
                text.truncate(limit);
            }
            b->setType(&st, i, SQL_VARYING + 1);
            b->setLength(&st, i, unsigned(std::max<qsizetype>(1, text.size())));
            if (!textParam)
                b->setCharSet(&st, i, 0);
            break;
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            b->setType(&st, i, SQL_INT64 + 1);
            b->setLength(&st, i, sizeof(ISC_INT64));
            b->setScale(&st, i, 0);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            b->setType(&st, i, SQL_DOUBLE + 1);
            b->setLength(&st, i, sizeof(double));
            b->setScale(&st, i, 0);
            break;
        case QMetaType::QDate:
            b->setType(&st, i, SQL_TYPE_DATE + 1);
            b->setLength(&st, i, sizeof(ISC_DATE));
            break;
        case QMetaType::QTime:
            b->setType(&st, i, SQL_TYPE_TIME + 1);
            b->setLength(&st, i, sizeof(ISC_TIME));
            break;
        case QMetaType::QDateTime:
            b->setType(&st, i, SQL_TIMESTAMP + 1);
            b->setLength(&st, i, sizeof(ISC_TIMESTAMP));
            break;
        default:
            throw Error(QStringLiteral("Tipo de valor no admitido para el parámetro %1.")
                            .arg(paramNames_[paramSlots_[int(i)]]));
        }
    }
    inMeta_.reset(b->getMetadata(&st));
    inBuf_ = QByteArray(int(inMeta_->getMessageLength(&st)), '\0');
    auto *buf = reinterpret_cast<unsigned char *>(inBuf_.data());
    for (unsigned i = 0; i < n; ++i) {
        const QVariant &v = paramValues_[paramSlots_[int(i)]];
        unsigned char *p = buf + inMeta_->getOffset(&st, i);
        auto *nul = reinterpret_cast<short *>(buf + inMeta_->getNullOffset(&st, i));
        if (bindsAsNull(v)) {
            *nul = -1;
            continue;
        }
        *nul = 0;
        const unsigned t = inMeta_->getType(&st, i) & ~1u;
        switch (t) {
        case SQL_VARYING: {
            const QByteArray &s = texts[int(i)];
            const ISC_USHORT len = ISC_USHORT(s.size());
            std::memcpy(p, &len, sizeof(len));
            std::memcpy(p + sizeof(len), s.constData(), size_t(s.size()));
            break;
        }
        case SQL_INT64: {
            const ISC_INT64 x = v.toLongLong();
            std::memcpy(p, &x, sizeof(x));
            break;
        }
        case SQL_DOUBLE: {
            const double x = v.toDouble();
            std::memcpy(p, &x, sizeof(x));
            break;
        }
        case SQL_TYPE_DATE: {
            const QDate d = v.toDate();
            const ISC_DATE x = util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
            std::memcpy(p, &x, sizeof(x));
            break;
        }
        case SQL_TYPE_TIME: {
            const QTime t2 = v.toTime();
            const ISC_TIME x = util()->encodeTime(unsigned(t2.hour()), unsigned(t2.minute()), unsigned(t2.second()),
                                                  unsigned(t2.msec()) * 10);
            std::memcpy(p, &x, sizeof(x));
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x;
            x.timestamp_date = util()->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()),
                                                  unsigned(dt.date().day()));
            x.timestamp_time = util()->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                  unsigned(dt.time().second()), unsigned(dt.time().msec()) * 10);
            std::memcpy(p, &x, sizeof(x));
            break;
        }
        case SQL_BLOB:
            writeBlob(p, v, inMeta_->getSubType(&st, i));
            break;
        default:
            throw Error(QStringLiteral("Tipo de parámetro no admitido."));
        }
    }
}

void Query::execute()
{
    close();
    prepare();
    guarded([&] { writeParams(); });
    ITransaction *tr = tr_.handle();
    guardedOn(tr_.database(), tr_.lockTimeout(), [&] {
        Status st;
        auto *in = reinterpret_cast<unsigned char *>(inBuf_.data());
        auto *out = reinterpret_cast<unsigned char *>(outBuf_.data());
        if (isSelect()) {
            rs_.reset(stmt_->openCursor(&st, tr, inMeta_.get(), inBuf_.isEmpty() ? nullptr : in, outMeta_.get(), 0));
            std::fill(row_.begin(), row_.end(), QVariant());
            pending_ = false;
        } else {
            stmt_->execute(&st, tr, inMeta_.get(), inBuf_.isEmpty() ? nullptr : in, outMeta_.get(),
                           outBuf_.isEmpty() ? nullptr : out);
            if (!outBuf_.isEmpty()) {
                readRow(out);
                pending_ = false;
            }
        }
    });
}

bool Query::next()
{
    dropStale();
    if (!rs_)
        return false;
    if (!fetchStatus_)
        fetchStatus_.reset(master()->getStatus());
    return guardedOn(tr_.database(), tr_.lockTimeout(), [&] {
        fetchStatus_->init();
        ThrowStatusWrapper st(fetchStatus_.get());
        auto *spare = reinterpret_cast<unsigned char *>(spareBuf_.data());
        if (rs_->fetchNext(&st, spare) != IStatus::RESULT_OK)
            return false;
        outBuf_.swap(spareBuf_);
        pending_ = true;
        if (hasBlob_)
            readPending();
        return true;
    });
}

void Query::close()
{
    dropStale();
    if (!rs_)
        return;
    // Forgotten even when the engine refuses to close it.
    detail::Ref<IResultSet> r = std::move(rs_);
    Watch watch(tr_.database(), tr_.lockTimeout());
    Status st;
    try {
        r->close(&st);
        r.take();
    } catch (const FbException &) {
    }
}
void Query::readRow(const unsigned char *buf)
{
    const unsigned n = unsigned(layout_.size());
    for (unsigned i = 0; i < n; ++i) {
        const Columna &col = layout_[i];
        short nul;
        std::memcpy(&nul, buf + col.nulo, sizeof(nul));
        if (nul) {
            row_[int(i)] = QVariant();
            continue;
        }
        const unsigned char *p = buf + col.desplazamiento;
        const unsigned t = col.tipo;
        const int scale = col.escala;
        auto scaled = [&](qint64 raw) -> QVariant {
            if (scale == 0)
                return raw;
            double x = double(raw);
            for (int k = 0; k < -scale; ++k)
                x /= 10.0;
            return x;
        };
        QVariant v;
        switch (t) {
        case SQL_TEXT: {
            // Texts are decoded from the row's buffer, without a copy of
            // their bytes first.
            const char *texto = reinterpret_cast<const char *>(p);
            if (col.juego == 1) { // OCTETS
                v = QByteArray(texto, qsizetype(col.largo));
                break;
            }
            qsizetype end = qsizetype(col.largo);
            while (end > 0 && texto[end - 1] == ' ')
                --end;
            v = fromWin1252(QByteArray::fromRawData(texto, end));
            break;
        }
        case SQL_VARYING: {
            ISC_USHORT len;
            std::memcpy(&len, p, sizeof(len));
            const char *texto = reinterpret_cast<const char *>(p + sizeof(len));
            v = col.juego == 1 ? QVariant(QByteArray(texto, qsizetype(len)))
                               : QVariant(fromWin1252(QByteArray::fromRawData(texto, qsizetype(len))));
            break;
        }
        case SQL_SHORT: {
            short x;
            std::memcpy(&x, p, sizeof(x));
            v = scale ? scaled(x) : QVariant(int(x));
            break;
        }
        case SQL_LONG: {
            ISC_LONG x;
            std::memcpy(&x, p, sizeof(x));
            v = scale ? scaled(x) : QVariant(int(x));
            break;
        }
        case SQL_INT64: {
            ISC_INT64 x;
            std::memcpy(&x, p, sizeof(x));
            v = scaled(x);
            if (scale == 0)
                v = qint64(x);
            break;
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, p, sizeof(x));
            v = double(x);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, p, sizeof(x));
            v = x;
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE x;
            std::memcpy(&x, p, sizeof(x));
            v = fechaDe(x);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x;
            std::memcpy(&x, p, sizeof(x));
            unsigned h, mi, s, f;
            util()->decodeTime(x, &h, &mi, &s, &f);
            v = QTime(int(h), int(mi), int(s), int(f / 10));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP x;
            std::memcpy(&x, p, sizeof(x));
            unsigned y, m, d, h, mi, s, f;
            util()->decodeDate(x.timestamp_date, &y, &m, &d);
            util()->decodeTime(x.timestamp_time, &h, &mi, &s, &f);
            v = QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(f / 10)));
            break;
        }
        case SQL_BOOLEAN:
            v = bool(*p);
            break;
        case SQL_BLOB:
            v = readBlob(p, col.subtipo);
            break;
        default:
            v = QVariant();
        }
        row_[int(i)] = v;
    }
}

void Query::readPending() const
{
    if (!pending_)
        return;
    pending_ = false;
    // Only a row without blobs waits to be decoded, so nothing here calls
    // the engine.
    const_cast<Query *>(this)->readRow(reinterpret_cast<const unsigned char *>(outBuf_.constData()));
}

QVector<QVariant> Query::row() const
{
    readPending();
    return row_;
}

const unsigned char *Query::fetched(int i, bool &nulo) const
{
    nulo = false;
    if (!pending_ || i < 0 || size_t(i) >= layout_.size())
        return nullptr;
    const Columna &col = layout_[size_t(i)];
    const auto *buf = reinterpret_cast<const unsigned char *>(outBuf_.constData());
    short n;
    std::memcpy(&n, buf + col.nulo, sizeof(n));
    nulo = n != 0;
    return nulo ? nullptr : buf + col.desplazamiento;
}

bool Query::isNull(int i) const
{
    bool nulo;
    if (fetched(i, nulo) || nulo)
        return nulo;
    return value(i).isNull();
}

int Query::integer(int i) const
{
    bool nulo;
    if (const unsigned char *p = fetched(i, nulo)) {
        const Columna &col = layout_[size_t(i)];
        if (col.escala == 0 && col.tipo == SQL_LONG) {
            ISC_LONG x;
            std::memcpy(&x, p, sizeof(x));
            return int(x);
        }
        if (col.escala == 0 && col.tipo == SQL_SHORT) {
            short x;
            std::memcpy(&x, p, sizeof(x));
            return int(x);
        }
    } else if (nulo) {
        return 0;
    }
    return value(i).toInt();
}

double Query::number(int i) const
{
    bool nulo;
    if (const unsigned char *p = fetched(i, nulo)) {
        if (layout_[size_t(i)].tipo == SQL_DOUBLE) {
            double x;
            std::memcpy(&x, p, sizeof(x));
            return x;
        }
    } else if (nulo) {
        return 0;
    }
    return value(i).toDouble();
}

QDate Query::date(int i) const
{
    bool nulo;
    if (const unsigned char *p = fetched(i, nulo)) {
        if (layout_[size_t(i)].tipo == SQL_TYPE_DATE) {
            ISC_DATE x;
            std::memcpy(&x, p, sizeof(x));
            return fechaDe(x);
        }
    } else if (nulo) {
        return {};
    }
    return value(i).toDate();
}

QString Query::text(int i) const
{
    bool nulo;
    if (const unsigned char *p = fetched(i, nulo)) {
        const Columna &col = layout_[size_t(i)];
        if (col.tipo == SQL_VARYING && col.juego != 1) {
            ISC_USHORT len;
            std::memcpy(&len, p, sizeof(len));
            return fromWin1252(QByteArray::fromRawData(reinterpret_cast<const char *>(p + sizeof(len)), len));
        }
    } else if (nulo) {
        return {};
    }
    return value(i).toString();
}

QString Query::text(int i, SharedTexts &shared) const
{
    bool nulo;
    if (const unsigned char *p = fetched(i, nulo)) {
        const Columna &col = layout_[size_t(i)];
        if (col.tipo == SQL_VARYING && col.juego != 1) {
            ISC_USHORT len;
            std::memcpy(&len, p, sizeof(len));
            return shared.get(QByteArrayView(p + sizeof(len), len));
        }
    } else if (nulo) {
        return {};
    }
    return value(i).toString();
}

QString SharedTexts::get(QByteArrayView win1252)
{
    const QByteArray clave = QByteArray::fromRawData(win1252.data(), win1252.size());
    const auto it = texts_.constFind(clave);
    if (it != texts_.cend())
        return *it;
    QString text = fromWin1252(clave);
    if (texts_.size() < kMaximo)
        texts_.insert(QByteArray(win1252.data(), win1252.size()), text);
    return text;
}

int Query::columnIndex(const QString &name) const
{
    return columnIndex_.value(name.toLower(), -1);
}

QVariant Query::value(const QString &column) const
{
    const int i = columnIndex(column);
    if (i < 0)
        throw Error(QStringLiteral("La consulta no tiene la columna %1.").arg(column));
    readPending();
    return row_[i];
}

QVariant Query::value(int i) const
{
    readPending();
    return row_.value(i);
}

qint64 Query::rowsAffected() const
{
    if (!prepared())
        return 0;
    return guardedOn(tr_.database(), tr_.lockTimeout(), [&] {
        Status st;
        return qint64(stmt_->getAffectedRecords(&st));
    });
}

std::vector<QVector<QVariant>> Query::fetchAll()
{
    std::vector<QVector<QVariant>> rows;
    if (!isOpen())
        execute();
    while (next())
        rows.push_back(row());
    close();
    return rows;
}

QString likeContaining(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    pattern += u'%';
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'%';
    return pattern;
}

QVector<QVariant> selectOne(Transaction &tr, const QString &sql,
                            std::initializer_list<std::pair<QString, QVariant>> params)
{
    Query q(tr, sql);
    q.bind(params);
    q.execute();
    if (q.isSelect()) {
        if (!q.next())
            return {};
    }
    return q.row();
}

qint64 exec(Transaction &tr, const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    Query q(tr, sql);
    q.bind(params);
    q.execute();
    return q.rowsAffected();
}

// ---------------------------------------------------------------- ResultModel

ResultModel::ResultModel(QObject *parent) : QAbstractTableModel(parent) {}

void ResultModel::load(Query &q)
{
    beginResetModel();
    rows_.clear();
    columns_.clear();
    try {
        if (!q.isOpen())
            q.execute();
        for (int i = 0; i < q.columnCount(); ++i)
            columns_.append(q.columnName(i));
        if (headers_.size() < columns_.size())
            headers_.resize(columns_.size());
        while (q.next())
            rows_.push_back(q.row());
        q.close();
    } catch (...) {
        // The grid shows nothing rather than half a list; the error goes on.
        rows_.clear();
        columns_.clear();
        endResetModel();
        try {
            q.close();
        } catch (...) {
        }
        throw;
    }
    endResetModel();
}

void ResultModel::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void ResultModel::setHeader(int column, const QString &title)
{
    if (headers_.size() <= column)
        headers_.resize(column + 1);
    headers_[column] = title;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int ResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ResultModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant ResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows_[size_t(index.row())].value(index.column());
    return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    const QString h = headers_.value(section);
    return h.isEmpty() ? columns_.value(section) : h;
}

QVariant ResultModel::value(int row, const QString &column) const
{
    const int c = columnIndex(column);
    if (c < 0 || row < 0 || row >= int(rows_.size()))
        return {};
    return rows_[size_t(row)].value(c);
}

int ResultModel::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace plat::fb
