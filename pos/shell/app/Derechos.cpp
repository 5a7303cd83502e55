/*
 * Decides who may run a process: pideDerecho first asks ondoseg::permitido about the signed-in
 * profile, and only when that fails and the request allows a supervisor does it ask
 * PreguntasFrente::autoriza. Any refusal shows the accesoDenegado text, writes the refusal log
 * line and returns nothing.
 */
#include "pos/shell/app/Derechos.h"

#include "platform/ondoseguridad/OndoSeguridad.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

void escribe(Tdm &dm, const QString &texto)
{
    if (!texto.isEmpty())
        dm.escribeBitacora(texto);
}

} // namespace

QString accesoDenegado(int proceso)
{
    return QString::number(proceso) + QStringLiteral(" - Acceso denegado!");
}

std::optional<Supervisor> pideDerecho(Tdm &dm, PreguntasFrente &preguntas, const PeticionDerecho &p)
{
    if (ondoseg::permitido(kSistemaFrente, dm.idPerfil, p.proceso)) {
        escribe(dm, p.bitacoraConDerecho);
        return Supervisor{dm.idUsuario, dm.nombreUsuario, p.proceso};
    }
    std::optional<Supervisor> s;
    if (p.supervisor) {
        escribe(dm, p.bitacoraSinDerecho);
        s = preguntas.autoriza(p.proceso);
        // An unauthorised answer, or with soloIdPositivo an id of 0 or below, is dropped and ends
        // in the same refusal as a request made sinSupervisor.
        if (!s->autorizado() || (p.idPositivo && s->id <= 0))
            s.reset();
    }
    if (!s) {
        preguntas.muestraMensaje(mensaje::kError, accesoDenegado(p.proceso), p.teclas);
        escribe(dm, p.bitacoraDenegado);
        return std::nullopt;
    }
    // For example, texto "autoriza ", id 7, separador " ", a name and an empty fin give "autoriza
    // 7 " followed by that name.
    if (!p.bitacoraAutorizado.isEmpty())
        dm.escribeBitacora(p.bitacoraAutorizado + QString::number(s->id) + p.separador + s->nombre + p.fin);
    return s;
}

} // namespace vendaro
