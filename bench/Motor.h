// A statement run by the engine alone, the baseline of what no client can
// beat: prepared once through the client library's own interface (not our
// layer, so PSQL inside an EXECUTE BLOCK keeps its `:variables`), run
// without input values, and a select's rows fetched and dropped. An
// EXECUTE BLOCK that loops over a query's rows inside the engine
// (`for select ... into ... do n = n + 1`) measures the query without
// sending its rows anywhere.
#pragma once

#include "platform/db/Firebird.h"

#include <QString>

#include <utility>
#include <vector>

namespace bench {

class Motor {
public:
    Motor(fb::Transaction &tr, const QString &sql);
    ~Motor();
    Motor(const Motor &) = delete;
    Motor &operator=(const Motor &) = delete;

    // Runs the statement in the transaction (started when idle); returns the
    // rows a select gave (0 for anything else). Does not commit.
    long long ejecuta();

    // The engine's plan of the statement.
    QString plan();

    // An EXECUTE BLOCK that reads every row of `select` inside the engine:
    // its `:parameters` become variables of the block, declared with the
    // type and value given for each (for example {"fecha_ini", "date =
    // '2025-01-01'"}), and each row goes into variables of the column's
    // own type, counted and dropped.
    static QString bucle(fb::Transaction &tr, const QString &select,
                         const std::vector<std::pair<QString, QString>> &variables);

private:
    fb::Transaction &tr_;
    QByteArray sql_;
    void *stmt_ = nullptr; // Firebird::IStatement
};

} // namespace bench
