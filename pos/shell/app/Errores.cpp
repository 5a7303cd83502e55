/*
 * Turns errors into text for the cashier: textoError picks the readable message by the error's
 * dynamic type, and protege runs a handler and shows any std::exception it throws in an error
 * message box.
 */
#include "pos/shell/app/Errores.h"

#include "pos/shell/touch/Preguntas.h"
#include "platform/Settings.h"
#include "pos/shell/app/Version.h"
#include "platform/db/Firebird.h"
#include "platform/db/UnidadTrabajo.h"

namespace vendaro {

ErrorConversion::ErrorConversion(const QString &texto)
    : std::runtime_error(QStringLiteral("'%1' no es un valor entero válido").arg(texto).toStdString()),
      mensaje_(QStringLiteral("'%1' no es un valor entero válido").arg(texto))
{
}

int enteroDe(const QString &texto)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 42 " gives 42, while "4x" or an empty text throws.
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw ErrorConversion(texto);
    return v;
}

QString textoError(const std::exception &e)
{
    // The known types are tried one by one; anything else falls back to what(), read as UTF-8.
    if (const auto *f = dynamic_cast<const fb::Error *>(&e))
        return fb::mensajeUsuario(*f);
    if (const auto *s = dynamic_cast<const plat::SettingsError *>(&e))
        return s->message();
    if (const auto *v = dynamic_cast<const ErrorVersion *>(&e))
        return v->mensaje();
    if (const auto *c = dynamic_cast<const ErrorConversion *>(&e))
        return c->mensaje();
    return QString::fromUtf8(e.what());
}

bool protege(Preguntas &preguntas, const std::function<void()> &accion)
{
    try {
        accion();
        return true;
    } catch (const std::exception &e) {
        preguntas.muestraMensaje(mensaje::kError, textoError(e), true);
    }
    return false;
}

} // namespace vendaro
