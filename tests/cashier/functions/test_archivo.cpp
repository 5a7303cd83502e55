// The daily interface file: where it goes, what a line holds, and that a
// write that fails never leaves a cut-short file under the final name.
#include "pos/cashier/functions/ArchivoInterfaz.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace vendaro {

namespace {

// Date, quantity, price and amount texts are fixed and only product and description vary, so the
// lines of a multi-row file can be told apart.
FilaInterfaz fila(int producto, const QString &desc)
{
    FilaInterfaz f;
    f.fecha = QDate(2024, 3, 5);
    f.idProducto = producto;
    f.descripcion = desc;
    f.cantidad = QStringLiteral("2");
    f.precio = QStringLiteral("1250.00");
    f.importe = QStringLiteral("2500.00");
    f.idSucursal = 1;
    f.conSin = 0;
    f.idOpcion = 0;
    return f;
}

// Returns empty bytes when the file cannot be opened, so a missing file fails the content
// comparison rather than the helper.
QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ArchivoInterfaz, TheFileIsNamedAfterTheDayInTheChosenFolder)
{
    QTemporaryDir tmp;
    const QString existe = tmp.path() + u'/';
    const QDate dia(2024, 3, 5);
    struct Caso {
        const char *nombre;
        QString parametro;
        QString esperado;
    };
    // Each case pairs a folder parameter with the expected path. An existing folder is used as
    // given. "E", empty, or a folder that does not exist all fall back to the program folder
    // "/prog/". A path without a trailing separator gets the name appended directly, with no
    // separator added.
    const Caso casos[] = {
        {"existing folder", existe, existe + QStringLiteral("venta_20240305.vi")},
        {"missing parameter", QStringLiteral("E"), QStringLiteral("/prog/venta_20240305.vi")},
        {"empty", QString(), QStringLiteral("/prog/venta_20240305.vi")},
        {"folder that does not exist", QStringLiteral("/no/existe/"), QStringLiteral("/prog/venta_20240305.vi")},
        {"no trailing separator", tmp.path(), tmp.path() + QStringLiteral("venta_20240305.vi")},
    };
    for (const Caso &c : casos) {
        // SCOPED_TRACE tags any failing expectation with the case name, since all cases share one
        // EXPECT.
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(rutaArchivoInterfaz(c.parametro, QStringLiteral("/prog/"), dia), c.esperado);
    }
}

TEST(ArchivoInterfaz, ALineHoldsTheNineColumnsInTheWindowsCodePage)
{
    // The expected bytes show nine comma-joined columns ending in CRLF: date as dd/MM/yyyy,
    // product, description, quantity, price, amount, branch, conSin, idOpcion. The comma inside
    // the description is written unquoted, and the Ñ becomes a single code-page byte.
    FilaInterfaz f = fila(6, QStringLiteral("PIÑA, COLADA"));
    f.conSin = 1;
    f.idOpcion = 3;
    EXPECT_EQ(lineaInterfaz(f), QByteArray("05/03/2024,6,PI\xd1" "A, COLADA,2,1250.00,2500.00,1,1,3\r\n"));
    // A character the code page cannot hold comes out as '?'.
    EXPECT_EQ(aWin1252(QStringLiteral("€ ok ☃")), QByteArray("\x80 ok ?"));
}

TEST(ArchivoInterfaz, AFailedWriteLeavesTheEarlierFileAndNoTemporaryOne)
{
    QTemporaryDir tmp;
    const QString ruta = tmp.path() + QStringLiteral("/venta_20240305.vi");
    {
        // An earlier file already sits under the final name, and the failing write below must
        // leave it as it was.
        QFile previo(ruta);
        ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
        previo.write("anterior\r\n");
    }
    const std::vector<FilaInterfaz> filas{fila(1, QStringLiteral("A")), fila(2, QStringLiteral("B")),
                                          fila(3, QStringLiteral("C"))};
    // The disk fails after the first line.
    EXPECT_FALSE(escribeArchivoInterfaz(ruta, filas, [](int n) {
        if (n == 1)
            throw std::runtime_error("disco lleno");
    }));
    EXPECT_EQ(lee(ruta), QByteArray("anterior\r\n"));
    // Hidden files are listed too, so a leftover temporary file would show up even if its name
    // starts with a dot. Only the final name may remain.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("venta_20240305.vi")});

    // Without a failing callback the same rows replace the earlier file completely: its bytes
    // become the three lines concatenated, with no trace of "anterior".
    ASSERT_TRUE(escribeArchivoInterfaz(ruta, filas));
    EXPECT_EQ(lee(ruta), lineaInterfaz(filas[0]) + lineaInterfaz(filas[1]) + lineaInterfaz(filas[2]));
}

TEST(ArchivoInterfaz, AFolderThatCannotTakeTheFileIsAFailure)
{
    QTemporaryDir tmp;
    // A folder holds the file's name: it cannot be replaced.
    const QString ruta = tmp.path() + QStringLiteral("/venta_20240305.vi");
    // mkpath creates a directory at the file's own path, so nothing can be written or renamed onto
    // that name.
    ASSERT_TRUE(QDir().mkpath(ruta));
    EXPECT_FALSE(escribeArchivoInterfaz(ruta, {fila(1, QStringLiteral("A"))}));
}

} // namespace vendaro
