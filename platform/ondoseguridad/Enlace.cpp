// The security library's kept connection (Enlace.h).
#include "platform/ondoseguridad/Enlace.h"

#include "platform/Settings.h"

#include <QFile>
#include <QSettings>

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace ondoseg {

namespace {

// What the connection is made from: the "Seguridad" key's values.
struct Ajustes {
    QString servidor, ruta, usuario, clave;
    bool operator==(const Ajustes &) const = default;
};

// Reads the key; nothing when it is missing or a value is not a text.
std::optional<Ajustes> leeAjustes()
{
    try {
        const auto key = plat::SettingsKey::open(QStringLiteral("Seguridad"));
        if (!key)
            return std::nullopt;
        return Ajustes{key->text(QStringLiteral("servidor")), key->text(QStringLiteral("ruta")),
                       key->databaseUser(QStringLiteral("SYSDBA")), key->databasePassword()};
    } catch (const plat::SettingsError &) {
        return std::nullopt;
    }
}

// What tells that the settings may have changed, cheap to take on every
// call: the folder variables the settings file is found by, and the file's
// identity, size and times (QSettings writes a new file and renames it over
// the old one, so each write gives a new identity as well).
struct Huella {
    QByteArray xdg, home;
    QString archivo;
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t largo = 0;
    timespec modificado{}, cambiado{};

    void tomaArchivo()
    {
        struct stat st {};
        existe = !archivo.isEmpty() && ::stat(QFile::encodeName(archivo).constData(), &st) == 0;
        if (!existe)
            st = {};
        dispositivo = st.st_dev;
        nodo = st.st_ino;
        largo = st.st_size;
        modificado = st.st_mtim;
        cambiado = st.st_ctim;
    }

    bool mismoArchivo(const Huella &o) const
    {
        return existe == o.existe && dispositivo == o.dispositivo && nodo == o.nodo && largo == o.largo &&
               modificado.tv_sec == o.modificado.tv_sec && modificado.tv_nsec == o.modificado.tv_nsec &&
               cambiado.tv_sec == o.cambiado.tv_sec && cambiado.tv_nsec == o.cambiado.tv_nsec;
    }
};

QString archivoAjustes()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lumtra"), QStringLiteral("BDD"))
        .fileName();
}

} // namespace

struct Enlace::Estado final : Enlace::Sesion {
    std::mutex m;
    bool leidos = false;             // the settings below were read
    Huella huella;                   // of the settings when they were read
    std::optional<Ajustes> ajustes;  // nothing: no usable key
    std::unique_ptr<fb::Database> db;
    std::unique_ptr<fb::Transaction> trLectura, trEscritura;
    std::unordered_map<const char *, std::unique_ptr<fb::Query>> sentencias;

    fb::Transaction &lectura() override { return *trLectura; }
    fb::Transaction &escritura() override { return *trEscritura; }
    fb::Query &sentencia(const char *sql) override
    {
        std::unique_ptr<fb::Query> &q = sentencias[sql];
        if (!q)
            q = std::make_unique<fb::Query>(*trLectura, QString::fromUtf8(sql));
        return *q;
    }

    // Re-reads the settings when they may have changed; a change of what the
    // connection is made from drops it.
    void revisaAjustes()
    {
        Huella ahora;
        ahora.xdg = qgetenv("XDG_CONFIG_HOME");
        ahora.home = qgetenv("HOME");
        const bool mismaCarpeta = leidos && ahora.xdg == huella.xdg && ahora.home == huella.home;
        ahora.archivo = mismaCarpeta ? huella.archivo : archivoAjustes();
        ahora.tomaArchivo();
        if (mismaCarpeta && ahora.mismoArchivo(huella))
            return;
        std::optional<Ajustes> nuevos = leeAjustes();
        if (!leidos || nuevos != ajustes)
            suelta();
        ajustes = std::move(nuevos);
        huella = std::move(ahora);
        leidos = true;
    }

    // Connects to the database of the settings when not connected.
    void conecta()
    {
        if (db && db->connected())
            return;
        if (!db) {
            db = std::make_unique<fb::Database>(QStringLiteral("dbOndoSeg"));
            trLectura = std::make_unique<fb::Transaction>(*db, QStringLiteral("trOndoSeg"));
            trLectura->setReadOnly(true);
            trEscritura = std::make_unique<fb::Transaction>(*db, QStringLiteral("trOndoSegEscritura"));
        }
        db->setServer(ajustes->servidor);
        db->setPath(ajustes->ruta + QStringLiteral("BDD_SEG.FDB"));
        db->setUser(ajustes->usuario);
        db->setPassword(ajustes->clave);
        fb::initEnvironment();
        db->connect();
    }

    // Drops the connection quietly: the statements, the transactions (read
    // only, or not committed by their work) and the attachment.
    void suelta()
    {
        sentencias.clear();
        for (fb::Transaction *tr : {trEscritura.get(), trLectura.get()}) {
            if (!tr)
                continue;
            try {
                tr->rollback();
            } catch (const std::exception &) {
            }
        }
        if (db) {
            try {
                db->disconnect();
            } catch (const std::exception &) {
                db->abandon();
            }
        }
        trEscritura.reset();
        trLectura.reset();
        db.reset();
    }
};

Enlace &Enlace::delProceso()
{
    // Never destroyed: a detach while the program's static objects are torn
    // down could run after the engine has been unloaded. The programs close
    // it themselves (cierra()).
    static Enlace *enlace = new Enlace;
    return *enlace;
}

Enlace::Enlace() : estado_(new Estado) {}

bool Enlace::usa(const std::function<void(Sesion &)> &trabajo)
{
    Estado &e = *estado_;
    std::lock_guard<std::mutex> lock(e.m);
    try {
        e.revisaAjustes();
    } catch (const std::exception &) {
        return false;
    }
    if (!e.ajustes)
        return false;
    for (int intento = 0; intento < 2; ++intento) {
        // Only a connection kept from an earlier call may have been lost
        // meanwhile; one that cannot be opened now is not tried twice.
        const bool guardada = e.db && e.db->connected();
        try {
            e.conecta();
            trabajo(e);
            if (e.trEscritura->active())
                e.trEscritura->rollback();
            return true;
        } catch (const std::exception &) {
            // Whatever failed, the next try starts on a new connection: a
            // connection closed by the server does not always say so at
            // once (over the network the first answer may be about the
            // statement), and the work is only reads or a ticket's short
            // transaction, rolled back unless it committed.
            e.suelta();
            if (!guardada)
                return false;
        }
    }
    return false;
}

void Enlace::cierra()
{
    Estado &e = *estado_;
    std::lock_guard<std::mutex> lock(e.m);
    e.suelta();
    e.leidos = false;
    e.ajustes.reset();
}

} // namespace ondoseg
