#include "platform/db/UnidadTrabajo.h"

#include <QDebug>

#include <atomic>
#include <exception>

namespace plat::fb {

const char *const kRegistroEnUso = "Otra terminal está usando este registro. Intente de nuevo en un momento.";

namespace {

// Savepoint names are never reused, so that a nested unit cannot replace the
// savepoint of one that encloses it. A name is an identifier made here, not
// a value: it is the one thing these statements carry in their text.
QString nuevoPunto()
{
    static std::atomic<quint64> siguiente{0};
    return QStringLiteral("UNIDAD_%1").arg(++siguiente);
}

} // namespace

UnidadTrabajo::UnidadTrabajo(Transaction &tr, Cierre cierre) : tr_(tr), cierre_(cierre)
{
    if (!tr_.active()) {
        tr_.start();
        return;
    }
    punto_ = nuevoPunto();
    exec(tr_, QStringLiteral("savepoint ") + punto_);
}

UnidadTrabajo::~UnidadTrabajo()
{
    if (!pendiente_ || !tr_.active())
        return;
    try {
        if (anidada())
            exec(tr_, QStringLiteral("rollback to savepoint ") + punto_);
        else
            tr_.rollback();
    } catch (const std::exception &e) {
        qWarning().noquote().nospace() << "No se pudo deshacer el trabajo de " << tr_.name() << ": " << e.what();
    } catch (...) {
        qWarning().noquote().nospace() << "No se pudo deshacer el trabajo de " << tr_.name();
    }
}

void UnidadTrabajo::confirma()
{
    if (!pendiente_)
        return;
    // A body that ended the transaction itself leaves nothing to confirm.
    if (tr_.active()) {
        if (anidada())
            exec(tr_, QStringLiteral("release savepoint ") + punto_ + QStringLiteral(" only"));
        else if (cierre_ == Cierre::Retiene)
            tr_.commitRetaining();
        else
            tr_.commit();
    }
    pendiente_ = false;
}

QString mensajeUsuario(const Error &e)
{
    if (e.isLockConflict())
        return QString::fromUtf8(kRegistroEnUso);
    return e.message();
}

} // namespace plat::fb
