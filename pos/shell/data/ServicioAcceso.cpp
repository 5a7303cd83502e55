/*
 * Reads the users of one system from the security database. usuarios runs the fixed statement on
 * trSeg inside an fb::UnidadTrabajo and returns the rows ordered by id. nombreUsuario builds on
 * that list, and sentencias exposes the same statement text.
 */
#include "pos/shell/data/ServicioAcceso.h"

#include "pos/shell/data/Tdm.h"
#include "platform/db/UnidadTrabajo.h"

namespace vendaro {

namespace {

// The users of one system, by id, with their profile.
const char *const kUsuarios =
    "select id_usuario, descripcion, id_perfil from usuarios where id_sistema = :sistema order by id_usuario";

} // namespace

QStringList ServicioAcceso::sentencias()
{
    return {QString::fromLatin1(kUsuarios)};
}

std::vector<UsuarioSistema> ServicioAcceso::usuarios(int sistema)
{
    std::vector<UsuarioSistema> lista;
    fb::UnidadTrabajo unidad(dm_.trSeg);
    {
        fb::Query q(dm_.trSeg, QString::fromLatin1(kUsuarios));
        q.setParam(QStringLiteral("sistema"), sistema);
        q.execute();
        while (q.next())
            lista.push_back({q.integer(QStringLiteral("id_usuario")), q.text(QStringLiteral("descripcion")),
                             q.integer(QStringLiteral("id_perfil"))});
        q.close();
    }
    unidad.confirma();
    return lista;
}

std::optional<QString> ServicioAcceso::nombreUsuario(int sistema, int idUsuario)
{
    const std::vector<UsuarioSistema> lista = usuarios(sistema);
    if (lista.empty())
        return std::nullopt;
    for (const UsuarioSistema &u : lista)
        if (u.id == idUsuario)
            return u.descripcion;
    // The list is ordered by id, so an unknown id yields the lowest id's name; with users 3 and 7,
    // asking for 5 returns user 3's name.
    return lista.front().descripcion;
}

} // namespace vendaro
