// Files that hold what other local users must not read (the activity log
// with the users' names, the printed tickets with customers' names and
// amounts): readable and writable by their owner only, mode 0600, whatever
// the process's umask, as the settings file is.
#pragma once

#include <QFile>

namespace plat {

// Opens `archivo` with `modo`; a file it creates gets mode 0600, and a file
// that was readable by others (made by an older version) is narrowed to it
// when this user owns it. False when the file cannot be opened (its error
// is in `archivo`).
bool abrePrivado(QFile &archivo, QIODevice::OpenMode modo);

} // namespace plat
