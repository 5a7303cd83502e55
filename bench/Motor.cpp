/*
 * Prepares and runs statements directly on the Firebird OO API over a fb::Transaction's attachment
 * and handle, with nothing of the query layer in between. Each call borrows a status from the
 * shared master interface, disposes of it on both exit paths, and turns engine exceptions into
 * std::runtime_error with the formatted status text. bucle only builds text: it prepares the
 * select once to learn its column types and returns a block for a Motor to run.
 */
#include "bench/Motor.h"

#include <firebird/Interface.h>

#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace bench {

namespace {

using namespace Firebird;

IMaster *master()
{
    // Fetched once; every status and the formatting utility come from it.
    static IMaster *m = fb_get_master_interface();
    return m;
}

IStatement *sentencia(void *p)
{
    return static_cast<IStatement *>(p);
}

[[noreturn]] void falla(const FbException &e)
{
    char texto[2048];
    // Callers see only std::runtime_error, carrying the engine's status as text.
    master()->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
    throw std::runtime_error(texto);
}

} // namespace

Motor::Motor(fb::Transaction &tr, const QString &sql) : tr_(tr), sql_(sql.toUtf8())
{
    ThrowStatusWrapper st(master()->getStatus());
    try {
        // Length 0 makes the engine read the text up to its terminator, and sql_ keeps those bytes
        // alive as long as the object does; 3 is the SQL dialect.
        stmt_ = tr_.database().attachment()->prepare(&st, tr_.handle(), 0, sql_.constData(), 3,
                                                     IStatement::PREPARE_PREFETCH_METADATA);
    } catch (const FbException &e) {
        // Disposed before falla throws, because control never comes back here.
        st.dispose();
        falla(e);
    }
    st.dispose();
}

Motor::~Motor()
{
    if (stmt_)
        sentencia(stmt_)->release();
}

long long Motor::ejecuta()
{
    ThrowStatusWrapper st(master()->getStatus());
    long long filas = 0;
    try {
        IStatement *s = sentencia(stmt_);
        IMessageMetadata *salida = s->getOutputMetadata(&st);
        const unsigned largo = salida->getMessageLength(&st);
        // One byte more than the message, so data() has storage even when the statement has no
        // output.
        std::vector<unsigned char> buffer(largo + 1);
        const bool conCursor = (s->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) != 0;
        if (conCursor) {
            IResultSet *rs = s->openCursor(&st, tr_.handle(), nullptr, nullptr, salida, 0);
            // Each row overwrites the previous one in the same buffer; only the count is kept.
            while (rs->fetchNext(&st, buffer.data()) == IStatus::RESULT_OK)
                ++filas;
            rs->close(&st);
        } else {
            // Without a cursor the statement runs once and filas stays 0.
            s->execute(&st, tr_.handle(), nullptr, nullptr, salida, buffer.data());
        }
        salida->release();
    } catch (const FbException &e) {
        st.dispose();
        falla(e);
    }
    st.dispose();
    return filas;
}

QString Motor::plan()
{
    ThrowStatusWrapper st(master()->getStatus());
    QString p;
    try {
        p = QString::fromUtf8(sentencia(stmt_)->getPlan(&st, false)).trimmed();
    } catch (const FbException &e) {
        st.dispose();
        falla(e);
    }
    st.dispose();
    return p;
}

QString Motor::bucle(fb::Transaction &tr, const QString &select,
                     const std::vector<std::pair<QString, QString>> &variables)
{
    // The columns' types, from the statement prepared with markers.
    QString marcado = select;
    // Every :name becomes ?, so the select can be prepared on its own: "where fecha = :fecha_ini"
    // becomes "where fecha = ?".
    marcado.replace(QRegularExpression(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*")), QStringLiteral("?"));
    const QByteArray texto = marcado.toUtf8();
    ThrowStatusWrapper st(master()->getStatus());
    QStringList declaraciones, destinos;
    try {
        IStatement *s = tr.database().attachment()->prepare(&st, tr.handle(), 0, texto.constData(), 3,
                                                            IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *m = s->getOutputMetadata(&st);
        for (unsigned i = 0; i < m->getCount(&st); ++i) {
            const unsigned tipo = m->getType(&st, i) & ~1u;
            const int escala = m->getScale(&st, i);
            const unsigned largo = m->getLength(&st, i);
            QString t;
            switch (tipo) {
            case SQL_VARYING: t = QStringLiteral("varchar(%1)").arg(largo); break;
            case SQL_TEXT: t = QStringLiteral("char(%1)").arg(largo); break;
            // The scale is zero or negative, so -escala is the number of digits after the point:
            // an INT64 of scale -2 gives numeric(18, 2).
            case SQL_SHORT: t = escala ? QStringLiteral("numeric(4, %1)").arg(-escala) : QStringLiteral("smallint"); break;
            case SQL_LONG: t = escala ? QStringLiteral("numeric(9, %1)").arg(-escala) : QStringLiteral("integer"); break;
            case SQL_INT64: t = escala ? QStringLiteral("numeric(18, %1)").arg(-escala) : QStringLiteral("bigint"); break;
            case SQL_FLOAT: t = QStringLiteral("float"); break;
            case SQL_DOUBLE: t = QStringLiteral("double precision"); break;
            case SQL_TYPE_DATE: t = QStringLiteral("date"); break;
            case SQL_TYPE_TIME: t = QStringLiteral("time"); break;
            case SQL_TIMESTAMP: t = QStringLiteral("timestamp"); break;
            case SQL_BOOLEAN: t = QStringLiteral("boolean"); break;
            case SQL_BLOB: t = QStringLiteral("blob sub_type %1").arg(m->getSubType(&st, i)); break;
            default: throw std::runtime_error("tipo de columna no previsto");
            }
            declaraciones << QStringLiteral("declare c%1 %2;").arg(i).arg(t);
            destinos << QStringLiteral(":c%1").arg(i);
        }
        m->release();
        // This statement served only for its metadata.
        s->free(&st);
    } catch (const FbException &e) {
        st.dispose();
        falla(e);
    }
    st.dispose();
    QString bloque = QStringLiteral("execute block returns (n integer) as ");
    for (const auto &[nombre, tipoYValor] : variables)
        bloque += QStringLiteral("declare %1 %2; ").arg(nombre, tipoYValor);
    bloque += declaraciones.join(QLatin1Char(' '));
    // The original select keeps its :names, which now refer to the block's variables. The do
    // clause holds only n = n + 1, so suspend runs once after the loop and the block yields a
    // single row with the count.
    bloque += QStringLiteral(" begin n = 0; for ") + select + QStringLiteral(" into ") +
              destinos.join(QStringLiteral(", ")) + QStringLiteral(" do n = n + 1; suspend; end");
    return bloque;
}

} // namespace bench
