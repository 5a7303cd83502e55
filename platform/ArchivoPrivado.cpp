#include "platform/ArchivoPrivado.h"

#include <sys/stat.h>

namespace plat {

bool abrePrivado(QFile &archivo, QIODevice::OpenMode modo)
{
    if (!archivo.open(modo, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    // The umask only takes bits away at creation: one that takes the
    // owner's write away, or an older file, is put right here.
    struct stat st = {};
    if (::fstat(archivo.handle(), &st) == 0 && (st.st_mode & 0777) != 0600)
        ::fchmod(archivo.handle(), 0600);
    return true;
}

} // namespace plat
