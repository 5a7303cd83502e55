// Security library shared by the front, the back office and the security
// program: password scrambling and hashing, sign-in against the users of a
// system, and permission checks of a profile.
//
// The library finds the security database through the per-PC "Seguridad"
// settings (`ruta` + "BDD_SEG.FDB" on `servidor`), so a caller needs no
// connection of its own. It keeps one connection for the process, made at
// the first call, read again when the settings change and opened again once
// when it was lost; every answer is read from the database at the time of
// the call.
#pragma once

#include <QString>

#if defined(ONDOSEG_BUILD)
#  define ONDOSEG_EXPORT __attribute__((visibility("default")))
#else
#  define ONDOSEG_EXPORT
#endif

namespace ondoseg {

// Maps every character with code 32..126 to the one with code 158 - c and
// leaves any other character as it is. Applying it twice gives the input back.
ONDOSEG_EXPORT QString encripta(const QString &texto);

// Signs a user of `sistema` in. `usuario` is compared upper-cased;
// `pwdEncriptada` is encripta() of the upper-cased password. Answers exactly
// "ERR" (security database not reachable), "ERR_NO_USR" (the system has no
// such user), "ERR_NO_PWD" (the password does not match), or a sign-in record
// whose fields are read with extraer(). Respuestas.h names these answers and
// classifies them (ondoseg::clasificaFirma).
ONDOSEG_EXPORT QString validaUsuario(int sistema, const QString &usuario, const QString &pwdEncriptada);

// Field of a sign-in record: 1 user id, 2 display name, 3 profile id,
// 4 sign-in name. Empty for any other field number or a malformed record.
ONDOSEG_EXPORT QString extraer(const QString &registro, short campo);

// 1 when the profile may perform the process in the system; 0 otherwise,
// also when the security database cannot be reached (ondoseg::permitido).
ONDOSEG_EXPORT short validaPermiso(int sistema, int perfil, int proceso);

// Drops the library's connection to the security database. A program calls
// it when it closes, also on a signal; a later call connects again.
ONDOSEG_EXPORT void cierraConexion();

// The salted slow hash (libsodium crypto_pwhash_str, interactive limits) of a
// scrambled password: the only form of a password the database keeps.
// Empty when hashing fails (out of memory).
ONDOSEG_EXPORT QString hashPassword(const QString &pwdEncriptada);

// Checks a scrambled password against a stored hash.
ONDOSEG_EXPORT bool verifyPassword(const QString &hash, const QString &pwdEncriptada);

} // namespace ondoseg
