// One-time sign-in tickets of the security library. A program that has
// signed a user in starts another program of the suite for that user by
// issuing a ticket and passing it in the child's environment (never on the
// command line, which other users of the PC can read). The child redeems it
// and takes the user's name and profile from the security database, so a
// command line alone can no longer sign anybody in.
//
// The database keeps only the ticket's SHA-256 hash, with the system, the
// user and an expiry about a minute ahead; redeeming deletes the row in one
// statement, so of two programs presenting the same ticket only one gets it.
#pragma once

#include "platform/ondoseguridad/OndoSeguridad.h"

#include <QString>

namespace ondoseg {

// Name of the environment variable that carries a ticket to a child program.
inline constexpr char kVariableBoleto[] = "VENDARO_BOLETO";

// Seconds a ticket stays valid after it is issued.
inline constexpr int kVigenciaBoletoSegundos = 60;

// Issues a ticket for the user of the system: 64 hexadecimal characters from
// a cryptographic random source. Empty when the security database cannot be
// reached or the system has no such user. Expired tickets are removed.
ONDOSEG_EXPORT QString emiteBoleto(int sistema, int idUsuario);

// Redeems a ticket for the user of the system. The ticket is spent by this
// call whatever it answers. Answers a sign-in record (read with extraer():
// id, name, profile, sign-in name) taken from the security database, or an
// empty text when the ticket is unknown, already used, expired, issued for
// another system or user, or the database cannot be reached.
ONDOSEG_EXPORT QString canjeaBoleto(int sistema, int idUsuario, const QString &boleto);

} // namespace ondoseg
