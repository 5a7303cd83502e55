// This program's version block, filled in from the build's project version
// (see platform/Version.h).
#pragma once

#include "platform/Version.h"

namespace vendaro {

using plat::ErrorVersion;

// The version block of this program (empty when the build gave no version).
QMap<QString, QString> bloqueVersion();

// The value of that name in a version block, at most 261 characters. Throws
// ErrorVersion as plat::leeVersionDe.
QString leeVersionDe(const QMap<QString, QString> &bloque, const QString &nombre);

// leeVersionDe over this program's block.
QString leeVersion(const QString &nombre);

} // namespace vendaro
