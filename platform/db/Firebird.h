// Our small layer over Firebird's client library (object API of
// firebird/Interface.h): connections, named transactions, statements with
// named parameters, rows read by column name, blobs, and a Qt model for grids.
//
// No call into the client library waits without end: a watchdog cancels a
// call that runs longer than its transaction's lock wait plus a margin
// (kMargenRespuesta on a server, a longer one on the embedded engine), first politely (the statement is cancelled and the
// connection stays), and for a server that no longer answers by closing the
// connection; the call then throws an Error that says the database does not
// answer. A connection that was lost, or closed and opened again, is
// noticed by the queries and transactions made on it: a query is prepared
// again and a transaction starts afresh, never reusing a dead handle. A
// connection the layer dropped because its server went away is opened again
// by the next transaction started on it, so the program's next action works
// once the server answers again; what the dropped connection had pending is
// gone, and the error of the call that was cut says so.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
class IStatus;
}

namespace plat::fb {

namespace detail {

// One reference to an object of the client library (a connection, a
// transaction, a statement, a cursor, a message's layout, a builder, a
// blob), let go of when the holder goes: an object counted by references is
// released, a builder or a status disposed. So a call that throws between
// getting such an object and giving it back leaks nothing. Move-only.
//
// A call that lets go of the object itself when it succeeds (a statement's
// free, a cursor's or a blob's close, a commit, a detach) is made through
// the holder and followed by take(); when it throws, the holder still has
// the object and releases it.
template <typename T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T *p) : p_(p) {}
    ~Ref() { reset(); }
    Ref(Ref &&other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    Ref &operator=(Ref &&other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.p_, nullptr));
        return *this;
    }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;

    T *get() const { return p_; }
    T *operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // Lets go of the object held, if any, and holds `p` instead.
    void reset(T *p = nullptr)
    {
        if (T *old = std::exchange(p_, p))
            letGo(old);
    }
    // Gives the object up without letting go of it (the call just made
    // already did).
    T *take() { return std::exchange(p_, nullptr); }
    // A second reference to the same object.
    Ref share() const
    {
        if (p_)
            p_->addRef();
        return Ref(p_);
    }

private:
    static void letGo(T *p)
    {
        if constexpr (requires(T *x) { x->release(); })
            p->release();
        else
            p->dispose();
    }
    T *p_ = nullptr;
};

} // namespace detail

// Points the embedded engine at the project's own configuration folder
// (firebird.conf with ServerMode SuperClassic). Must run before the first
// connection; it keeps a FIREBIRD variable that is already set.
// It also lets the client library read file names in the system's
// character set when the program has not set its locale yet (as a Qt
// program does), so paths with accents open and are reported right.
void initEnvironment();

// Seconds that a call may run beyond its transaction's lock wait before the
// watchdog cancels it: on a server, which may have stopped answering; and on
// the embedded engine, which runs in the program itself and can only be
// slow (a loaded machine, a long report), a margin that only a stuck call
// reaches.
inline constexpr int kMargenRespuesta = 2;
inline constexpr int kMargenRespuestaLocal = 30;

// A database error, carrying Firebird's own message text. A refusal of the
// database itself (an exception raised by a procedure or trigger) carries
// only that exception's message, without the engine's framing.
class Error : public std::runtime_error {
public:
    Error(const QString &message, int sqlCode = 0, QVector<intptr_t> codes = {});
    QString message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    // Another transaction holds the row (lock conflict or update conflict),
    // also after the bounded lock wait ran out.
    bool isLockConflict() const;
    // A primary or unique key was violated.
    bool isDuplicateKey() const;
    // The database did not answer in time, or the connection was lost.
    bool isNoResponse() const;
    bool hasCode(intptr_t gdsCode) const;
    // Firebird's error codes (gds codes) of the status, in order.
    QVector<intptr_t> codes() const { return codes_; }
    // The texts and numbers the engine gave with a code (a table's name, a
    // file's name, the system's error number), in order; empty when the
    // code is not in the status.
    QStringList arguments(intptr_t gdsCode) const { return arguments_.value(gdsCode); }
    void setArguments(QHash<intptr_t, QStringList> arguments) { arguments_ = std::move(arguments); }
    // The connection the error came from: its file's name ("BDD_VD.FDB"),
    // what the client library was given (server and file) and the user;
    // empty for an error that belongs to no connection.
    QString database() const { return database_; }
    QString location() const { return location_; }
    QString user() const { return user_; }
    void setDatabase(const QString &name, const QString &location, const QString &user);
    // The message is the layer's own text for the user (a call cut by the
    // watchdog, a lost connection), not the engine's.
    bool ownText() const { return ownText_; }
    void setOwnText(bool own) { ownText_ = own; }

private:
    QString message_;
    int sqlCode_;
    QVector<intptr_t> codes_;
    QHash<intptr_t, QStringList> arguments_;
    QString database_, location_, user_;
    bool ownText_ = false;
};

// Converts between Qt strings and the databases' WIN1252 bytes. Characters
// that WIN1252 cannot hold become '?'.
QByteArray toWin1252(const QString &text);
QString fromWin1252(const QByteArray &bytes);
// The characters of `text` that WIN1252 cannot hold, each once, in the order
// typed; empty when it holds them all.
QString outsideWin1252(const QString &text);
// The message that refuses a field's text for those characters, naming the
// field as its screen labels it; empty when WIN1252 holds the whole text.
QString mensajeFueraDeWin1252(const QString &campo, const QString &texto);

// One attachment to one database file.
class Database {
public:
    explicit Database(QString name = {});
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString name() const { return name_; }
    // Empty server: embedded engine; otherwise host[/port] over TCP.
    void setServer(const QString &server) { server_ = server; }
    void setPath(const QString &path) { path_ = path; }
    void setUser(const QString &user) { user_ = user; }
    void setPassword(const QString &password) { password_ = password; }
    QString server() const { return server_; }
    QString path() const { return path_; }
    QString user() const { return user_; }
    // What the client library is given: "host:path" or the path alone.
    QString connectionString() const;

    void connect();
    // Creates the database file (dialect 3, WIN1252, the given page size)
    // and stays connected to it.
    void create(int pageSize = 8192);
    // Closes the connection. When the server already dropped it (lost
    // connection, server shut down) the connection is forgotten quietly;
    // it throws only when the engine refuses to close a live one (a
    // transaction still open). A closed connection is not opened again by
    // itself: connect() does that.
    void disconnect();
    bool connected() const { return bool(att_); }
    // Forgets the connection without talking to the server (it no longer
    // answers, or was shut down); it counts as lost.
    void abandon();
    // The layer dropped the connection because its server went away (it did
    // not answer in time, or the link broke) and nobody has closed or opened
    // it since. The next transaction started on it connects again.
    bool lost() const { return lost_; }
    // Connects again when the connection was lost and reconnecting is still
    // allowed (see stopReconnecting); does nothing otherwise. Throws the
    // connection's error when the server still does not answer; the
    // connection then stays lost, and the next action tries again.
    void reconnectIfLost();
    // Changes at every connect: queries and transactions compare it with the
    // one they were made on, so nothing from an earlier connection is used.
    // 0 while disconnected.
    quint64 generation() const { return att_ ? generation_ : 0; }
    bool isRemote() const { return !server_.trimmed().isEmpty(); }

    Firebird::IAttachment *attachment() const { return att_.get(); }

private:
    void attach(bool create, int pageSize);
    QString name_, server_, path_, user_, password_;
    detail::Ref<Firebird::IAttachment> att_;
    quint64 generation_ = 0;
    bool lost_ = false;
};

// From now on no lost connection of the process is opened again: the
// program is ending (a termination signal, the engine shutting down), and an
// attach started while the engine shuts down would wait for ever. Safe to
// call from a signal handler.
void stopReconnecting();
bool reconnectingAllowed();

class UnidadTrabajo;

// A named transaction on a connection: read committed with record versions,
// lock wait bounded by lockTimeout seconds (never an endless wait); a lock
// timeout of 0 waits for no lock at all: a row another transaction holds is
// answered at once with the lock conflict.
class Transaction {
public:
    Transaction(Database &db, QString name = {}, int lockTimeoutSeconds = 5);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    QString name() const { return name_; }
    Database &database() const { return db_; }
    void setLockTimeout(int seconds) { lockTimeout_ = seconds; }
    int lockTimeout() const { return lockTimeout_; }
    void setReadOnly(bool ro) { readOnly_ = ro; }

    // Starts the transaction, connecting again first when its connection
    // was lost.
    void start();
    void startIfIdle() { if (!active()) start(); }
    // Started on the database's current connection. A transaction of a
    // connection that was closed or lost is not active: startIfIdle() starts
    // a new one, rollback() forgets it, and commit() throws, since what it
    // held was not saved.
    bool active() const { return tr_ && gen_ == db_.generation(); }
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();

    Firebird::ITransaction *handle();

private:
    friend class UnidadTrabajo;
    // Forgets a handle of an earlier connection; true when there was one.
    bool dropStale();
    Database &db_;
    QString name_;
    int lockTimeout_;
    bool readOnly_ = false;
    detail::Ref<Firebird::ITransaction> tr_;
    quint64 gen_ = 0;
    // Units of work open on the transaction (UnidadTrabajo), and the
    // connection the outermost one began on.
    int unidades_ = 0;
    quint64 genUnidades_ = 0;
};

// Texts that repeat over the rows of a long result (names, references),
// each decoded once and shared by every row that has it: a year's report
// reads the same few texts hundreds of thousands of times. At most kMaximo
// distinct texts are kept; a further one is decoded on its own.
class SharedTexts {
public:
    static constexpr qsizetype kMaximo = 4096;
    // The text of these WIN1252 bytes.
    QString get(QByteArrayView win1252);

private:
    QHash<QByteArray, QString> texts_;
};

// A statement with named parameters (":folio"). Select statements and
// selectable procedures are read with next(); "execute procedure" fills the
// current row with the procedure's outputs. Values travel as QVariant:
// strings, integers, doubles, QDate, QTime, QDateTime, QByteArray (blobs),
// and a null QVariant for NULL. An invalid QDate, QTime or QDateTime is
// bound as NULL too. A text longer than its parameter allows (the column's
// size, or 32,765 bytes where the engine converts it) is refused with an
// Error before anything is sent; a blob column takes texts of any length.
// Each value is bound, never pasted in. A statement prepared on a connection
// that has since been closed or lost is prepared again on the current one.
class Query {
public:
    explicit Query(Transaction &tr, const QString &sql = {});
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    void setSql(const QString &sql);
    QString sql() const { return sql_; }
    Transaction &transaction() const { return tr_; }

    void prepare();
    bool prepared() const { return stmt_ && gen_ == tr_.database().generation(); }
    void unprepare();

    // Parameters by name (case-insensitive); set before execute().
    QStringList paramNames() const { return paramNames_; }
    void setParam(const QString &name, const QVariant &value);
    void bind(std::initializer_list<std::pair<QString, QVariant>> values);
    void clearParams();

    // Runs the statement (starting the transaction when idle). For a select,
    // the cursor is opened and next() reads the rows; otherwise outputs (of
    // "execute procedure" or "returning") are in the current row.
    void execute();
    bool next();
    void close();
    bool isOpen() const { return rs_ && gen_ == tr_.database().generation(); }
    bool isSelect() const;

    // Current row.
    int columnCount() const { return columns_.size(); }
    QString columnName(int i) const { return columns_.value(i); }
    int columnIndex(const QString &name) const; // -1 when absent
    QVariant value(const QString &column) const;
    QVariant value(int i) const;
    bool isNull(const QString &column) const { return value(column).isNull(); }
    QString text(const QString &column) const { return value(column).toString(); }
    int integer(const QString &column) const { return value(column).toInt(); }
    double number(const QString &column) const { return value(column).toDouble(); }
    QVector<QVariant> row() const;
    // Column i of the current row read straight from the fetched row,
    // without a QVariant: the same as value(i) converted by toInt(),
    // toDouble(), toDate() or toString(), and value(i).isNull(). For the
    // reports that read many thousand rows.
    bool isNull(int i) const;
    int integer(int i) const;
    double number(int i) const;
    QDate date(int i) const;
    QString text(int i) const;
    // The same text, taken from `shared` when an earlier row had it.
    QString text(int i, SharedTexts &shared) const;
    // Rows affected by the last insert, update or delete.
    qint64 rowsAffected() const;

    // Fetches the whole result: convenient for small lists.
    std::vector<QVector<QVariant>> fetchAll();

private:
    void readRow(const unsigned char *buffer);
    // Decodes the fetched row into row_ when it has not been yet.
    void readPending() const;
    // Where column i of the fetched row lies, or null when the row is
    // already decoded into row_ (read the value from there) or the column
    // is NULL (`nulo` says which).
    const unsigned char *fetched(int i, bool &nulo) const;
    // Where each output column lies in the row buffer and how to read it,
    // taken from the statement's metadata once when it is prepared (a row
    // is read thousands of times; asking the metadata for every value cost
    // as much as fetching the row).
    struct Columna {
        unsigned nulo = 0, desplazamiento = 0, tipo = 0, largo = 0, juego = 0, subtipo = 0;
        int escala = 0;
    };
    std::vector<Columna> layout_;
    void writeParams();
    QVariant readBlob(const unsigned char *id, unsigned subType);
    void writeBlob(unsigned char *dest, const QVariant &v, unsigned subType);
    void dropStale();

    Transaction &tr_;
    QString sql_;
    QByteArray translated_;          // SQL with '?' in place of names
    QStringList paramNames_;         // distinct names, first-seen order
    QVector<int> paramSlots_;        // for each '?', index into paramNames_
    QVector<QVariant> paramValues_;  // by index into paramNames_
    detail::Ref<Firebird::IStatement> stmt_;
    detail::Ref<Firebird::IResultSet> rs_;
    detail::Ref<Firebird::IMessageMetadata> declaredIn_; // as the statement describes it
    detail::Ref<Firebird::IMessageMetadata> inMeta_;     // as the values are sent
    detail::Ref<Firebird::IMessageMetadata> outMeta_;
    quint64 gen_ = 0;
    QByteArray inBuf_, outBuf_;
    // The next row is fetched here and the two swapped when there is one,
    // so the end of the rows leaves the last row as it was.
    QByteArray spareBuf_;
    QStringList columns_;
    QHash<QString, int> columnIndex_;
    // The current row's values, decoded from outBuf_ only when one is
    // asked for as a QVariant (pending_ until then); a row with a blob is
    // decoded as it is fetched, its blobs read while the cursor is open.
    mutable QVector<QVariant> row_;
    mutable bool pending_ = false;
    bool hasBlob_ = false;
    detail::Ref<Firebird::IStatus> fetchStatus_; // reused by every fetch
    unsigned type_ = 0;
};

// The LIKE pattern that finds `text` anywhere in a column, every character
// taken as typed: '%', '_' and the escape character '\' itself lose their
// meaning. For a statement written "like :patron escape '\'".
QString likeContaining(const QString &text);

// Runs one statement with bound values and returns the first row (empty when
// none). Starts the transaction when idle; does not commit.
QVector<QVariant> selectOne(Transaction &tr, const QString &sql,
                            std::initializer_list<std::pair<QString, QVariant>> params = {});
// Runs one data-changing statement; returns the rows affected.
qint64 exec(Transaction &tr, const QString &sql,
            std::initializer_list<std::pair<QString, QVariant>> params = {});

// Read-only item model over a result set, for grids. load() runs the query
// and keeps every row; headers are the column names unless set. A load that
// throws leaves the model empty (and its reset finished) before the error
// goes on.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultModel(QObject *parent = nullptr);
    void load(Query &q);
    void clear();
    void setHeader(int column, const QString &title);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    QVariant value(int row, const QString &column) const;
    int columnIndex(const QString &name) const;

private:
    QStringList columns_;
    QStringList headers_;
    std::vector<QVector<QVariant>> rows_;
};

} // namespace plat::fb

// The database layer is used everywhere as fb::.
namespace fb = plat::fb;
