#include "pos/cashier/functions/ArchivoInterfaz.h"

#include "platform/print/TextoRollo.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>

namespace vendaro {

namespace {

// The characters of 0x80..0x9F in code page 1252 (0 where it has none).
constexpr char16_t kAltos[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QByteArray aWin1252(const QString &texto)
{
    QByteArray b;
    b.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            b += char(u);
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            if (kAltos[i] != 0 && kAltos[i] == u) {
                byte = char(0x80 + i);
                break;
            }
        }
        b += byte;
    }
    return b;
}

QString rutaArchivoInterfaz(const QString &rutaParametro, const QString &carpetaPrograma, const QDate &fecha)
{
    QString carpeta = carpetaPrograma;
    if (!rutaParametro.isEmpty() && rutaParametro != QStringLiteral("E") && QFileInfo(rutaParametro).isDir())
        carpeta = rutaParametro;
    return carpeta + QStringLiteral("venta_") + fecha.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".vi");
}

QByteArray lineaInterfaz(const FilaInterfaz &f)
{
    // A description is written as it is, commas included; a line break or
    // other control character in it would break the file's lines.
    const QString linea = f.fecha.toString(QStringLiteral("dd/MM/yyyy")) + u',' + QString::number(f.idProducto) +
                          u',' + plat::limpiaTexto(f.descripcion) + u',' + f.cantidad + u',' + f.precio + u',' +
                          f.importe + u',' + QString::number(f.idSucursal) + u',' + QString::number(f.conSin) +
                          u',' + QString::number(f.idOpcion);
    return aWin1252(linea) + "\r\n";
}

bool escribeArchivoInterfaz(const QString &ruta, const std::vector<FilaInterfaz> &filas,
                            const std::function<void(int)> &trasLinea)
{
    // QSaveFile writes a temporary file in the same folder and renames it
    // over the final name only on commit(); without commit the temporary
    // file is removed.
    QSaveFile archivo(ruta);
    archivo.setDirectWriteFallback(false);
    if (!archivo.open(QIODevice::WriteOnly))
        return false;
    try {
        int n = 0;
        for (const FilaInterfaz &f : filas) {
            const QByteArray linea = lineaInterfaz(f);
            if (archivo.write(linea) != linea.size()) {
                archivo.cancelWriting();
                return false;
            }
            if (trasLinea)
                trasLinea(++n);
        }
    } catch (const std::exception &) {
        archivo.cancelWriting();
        return false;
    }
    return archivo.commit();
}

} // namespace vendaro
