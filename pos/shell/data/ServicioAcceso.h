// The users of the security database as the front lists them: the cashier
// lookup of the start of operations and the cashier's name of a waiter
// terminal. Reads in a unit of work of its own on trSeg and returns values.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vendaro {

class Tdm;

// A user of one system (USUARIOS).
struct UsuarioSistema {
    int id = 0;
    QString descripcion;
    int idPerfil = 0;
};

class ServicioAcceso {
public:
    explicit ServicioAcceso(Tdm &dm) : dm_(dm) {}

    // Every user of the system, by id.
    std::vector<UsuarioSistema> usuarios(int sistema);
    // The user's name, or the first user's of the system when that user is
    // not there; none when the system has no users.
    std::optional<QString> nombreUsuario(int sistema, int idUsuario);

    // Every fixed statement (on the security database), for the schema test.
    static QStringList sentencias();

private:
    Tdm &dm_;
};

} // namespace vendaro
