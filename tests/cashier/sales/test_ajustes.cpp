// The counter-sales settings file: one folder to look in and read from,
// every key checked before any is used, and read once per run.
#include "tests/cashier/sales/AyudaVentas.h"

#include "pos/cashier/sales/AjustesVentas.h"

#include <QFile>
#include <QRegularExpression>

namespace vendaro {

// Reuses VentasBase, so `ruta` already holds the good file and alMostrar has already run once.
class AjustesTest : public VentasBase {};

TEST_F(AjustesTest, AGoodFileGivesEverySettingAndTheLocalMode)
{
    // Returns either the settings or an error message (QString).
    const auto leido = leeAjustesPdv(ruta);
    ASSERT_TRUE(std::holds_alternative<AjustesPdv>(leido));
    const AjustesPdv &a = std::get<AjustesPdv>(leido);
    EXPECT_EQ(a.sucursal, 1);
    EXPECT_EQ(a.puerto, 5151);
    // tiempo_timer=60 seconds gives 60000 ms, and tiempo_espera=9 gives 9000 ms.
    EXPECT_EQ(a.intervaloEnvioMs, 60000);
    EXPECT_EQ(a.tiempoRespuestaMs, 9000);
    EXPECT_FALSE(a.usaTimer);
    EXPECT_TRUE(a.servidorLocal);
    EXPECT_EQ(a.textoPrecio[1], QStringLiteral("Mayoreo"));
    // Set by the fixture's alMostrar from sucursal=1.
    EXPECT_EQ(dm->estado.sucursalPdv, 1);

    escribeAjustes(QStringLiteral("10.0.0.5"));
    EXPECT_FALSE(std::get<AjustesPdv>(leeAjustesPdv(ruta)).servidorLocal);
    escribeAjustes(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(std::get<AjustesPdv>(leeAjustesPdv(ruta)).servidorLocal);
}

TEST_F(AjustesTest, ABadKeyIsRefusedWithAMessageBeforeAnyIsUsed)
{
    struct Caso {
        const char *clave, *valor;
    } casos[] = {{"sucursal", ""},       {"sucursal", "abc"},     {"sucursal", "40000"}, {"servidor", ""},
                 {"puerto", "0"},        {"puerto", "65536"},     {"puerto", ""},        {"tiempo_timer", "0"},
                 {"tiempo_timer", "x"},  {"tiempo_espera", "0"},  {"tiempo_espera", ""}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.clave) + "=" + c.valor);
        QString texto = QStringLiteral("[vendixPDV]\nsucursal=1\nservidor=localhost\npuerto=5151\ntiempo_timer=60\n"
                                       "tiempo_espera=9\n");
        // Replaces only that key's value and keeps the newline before it through \1. For example,
        // "puerto=5151" becomes "puerto=0".
        texto.replace(QRegularExpression(QStringLiteral("(^|\n)") + QString::fromLatin1(c.clave) +
                                         QStringLiteral("=[^\n]*")),
                      QStringLiteral("\\1") + QString::fromLatin1(c.clave) + u'=' + QString::fromLatin1(c.valor));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
        f.close();
        const auto leido = leeAjustesPdv(ruta);
        ASSERT_TRUE(std::holds_alternative<QString>(leido));
        // The message has to name the bad key.
        EXPECT_TRUE(std::get<QString>(leido).contains(QString::fromLatin1(c.clave)));

        // The screen shows the message and closes; nothing is taken.
        dm->estado.sucursalPdv = 0;
        Intercambio intercambio(*dm);
        DialogosGuion dialogos;
        Ventas v(*dm, *preguntas, dialogos, *marco, intercambio);
        // With the bad file, the screen closes and neither the branch nor the exchange's port is
        // applied.
        EXPECT_EQ(v.alMostrar(ruta), Ventas::Resultado::Cerrar);
        EXPECT_EQ(dm->estado.sucursalPdv, 0);
        EXPECT_EQ(intercambio.ajustes().puerto, 0);
    }
}

TEST_F(AjustesTest, AMissingFileClosesTheScreenWithItsMessage)
{
    dm->estado.sucursalPdv = 0;
    // With no file, alMostrar has nothing to read.
    QFile::remove(ruta);
    Intercambio intercambio(*dm);
    DialogosGuion dialogos;
    Ventas v(*dm, *preguntas, dialogos, *marco, intercambio);
    EXPECT_EQ(v.alMostrar(ruta), Ventas::Resultado::Cerrar);
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se encontró el archivo con los parámetros de operación!"));
}

TEST_F(AjustesTest, TheFileIsReadOncePerRun)
{
    // SetUp's alMostrar already read the file, so showing the screen again after deleting it still
    // returns Hecho and keeps port 5151.
    QFile::remove(ruta);
    EXPECT_EQ(ventas->alMostrar(ruta), Ventas::Resultado::Hecho);
    EXPECT_EQ(caja->intercambio->ajustes().puerto, 5151);
}

} // namespace vendaro
