// The exchange's wire codec without sockets: the bytes of every command, the
// movement payload, the framing of replies and the checks on what the head
// office sends.
#include "pos/cashier/exchange/CodecIntercambio.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vendaro {

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"' << b.toStdString() << '"';
}

namespace {

const QByteArray kArticulo = "id_prod=15\r\ndescripcion=CAF\xc9 DE OLLA\r\nid_grupo=3\r\nid_tipo=2\r\n"
                             "precio_1=25.5\r\nprecio_2=24\r\nprecio_3=23.75\r\ncosto=8.1234\r\n"
                             "codigo_barras=7501234567890\r\nexistencia=-2.5\r\n";

// kArticulo with one line replaced (or removed when `nueva` is empty).
QByteArray cambia(const QByteArray &nombre, const QByteArray &nueva)
{
    QByteArray out;
    for (const QByteArray &l : kArticulo.split('\n')) {
        if (l.isEmpty())
            continue;
        if (l.startsWith(nombre + '=')) {
            if (!nueva.isEmpty())
                out += nueva + "\r\n";
        } else {
            out += l + '\n';
        }
    }
    return out;
}

} // namespace

TEST(CodecIntercambio, EveryCommandIsTheByteKThenItsTextWithNothingAfter)
{
    EXPECT_EQ(CodecIntercambio::mensaje(7, CodecIntercambio::idsIni(3)), QByteArray("\x07IDSINI3"));
    EXPECT_EQ(CodecIntercambio::mensaje(29, CodecIntercambio::idsSig()), QByteArray("\x1dIDSSIG"));
    EXPECT_EQ(CodecIntercambio::mensaje(1, CodecIntercambio::actFin()), QByteArray("\x01" "ACTFIN"));
}

TEST(CodecIntercambio, ASaleMovementCarriesSixLinesWithThePriceInItsReference)
{
    LineaMovimiento l;
    l.movto = 0;
    l.sucursal = 4;
    l.idArticulo = 15;
    l.cantidad = plat::Cantidad::desdeTexto(QStringLiteral("1.5")).value();
    l.folio = 120;
    l.precio = plat::Moneda::desdeTexto(QStringLiteral("85.50")).value();
    EXPECT_EQ(CodecIntercambio::mensaje(5, CodecIntercambio::actInv(l)),
              QByteArray("\x05" "ACTINVmovto=0\r\nid_sucursal=4\r\nid_articulo=15\r\ncantidad=1.5\r\ntipo_movto=2\r\n"
                         "referencia=Folio=120, Precio=85.5\r\n"));
}

TEST(CodecIntercambio, AReturnMovementIsAnEntryNamedDevolucionInWin1252)
{
    LineaMovimiento l;
    l.movto = 88;
    l.sucursal = 1;
    l.idArticulo = 3;
    l.cantidad = plat::Cantidad::entera(2);
    l.devolucion = true;
    l.folio = 7;
    EXPECT_EQ(CodecIntercambio::mensaje(9, CodecIntercambio::actInv(l)),
              QByteArray("\x09" "ACTINVmovto=88\r\nid_sucursal=1\r\nid_articulo=3\r\ncantidad=2\r\ntipo_movto=1\r\n"
                         "referencia=Folio=7, Devoluci\xf3n\r\n"));
}

TEST(CodecIntercambio, QuantitiesAndAmountsArePlainDecimals)
{
    struct Caso {
        const char *texto, *plano;
    } casos[] = {{"2", "2"}, {"1.5", "1.5"}, {"0.125", "0.125"}, {"1234567.25", "1234567.25"}, {"0", "0"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(CodecIntercambio::textoPlano(plat::Cantidad::desdeTexto(QString::fromLatin1(c.texto)).value()),
                  QString::fromLatin1(c.plano));
        EXPECT_EQ(CodecIntercambio::textoPlano(plat::Moneda::desdeTexto(QString::fromLatin1(c.texto)).value()),
                  QString::fromLatin1(c.plano));
    }
    EXPECT_EQ(CodecIntercambio::textoPlano(plat::Cantidad::desdeTexto(QStringLiteral("0.00000001")).value()),
              QStringLiteral("0.00000001"));
}

TEST(CodecIntercambio, RepliesAreFramedByTheirCodeAndTheirData)
{
    using A = CodecIntercambio::Armado;
    using C = CodigoRespuesta;
    struct Caso {
        const char *nombre;
        QByteArray buffer;
        bool conNumero, final;
        A armado;
        C codigo;
        QByteArray datos;
    } casos[] = {
        {"busy", "ESPERA", false, false, A::Completa, C::Espera, {}},
        {"code cut short", "ESP", false, false, A::Incompleta, C::Desconocido, {}},
        {"code cut short, nothing more comes", "ESP", false, true, A::Completa, C::Desconocido, "ESP"},
        {"no more items", "IDSFIN", false, false, A::Completa, C::IdsFin, {}},
        {"refused", "ACT_ER", false, false, A::Completa, C::ActEr, {}},
        {"accepted, no number asked, extra bytes dropped", "ACT_OK57", false, false, A::Completa, C::ActOk, {}},
        {"new number still coming", "ACT_OK5", true, false, A::Incompleta, C::Desconocido, {}},
        {"new number ended by a line break", "ACT_OK57\r\n", true, false, A::Completa, C::ActOk, "57\r\n"},
        {"new number without line break, after the pause", "ACT_OK57", true, true, A::Completa, C::ActOk, "57"},
        {"new number that is no number", "ACT_OK5x", true, false, A::Completa, C::ActOk, "5x"},
        {"end of cycle anywhere in the code", "XINVFX", false, false, A::Completa, C::InvFin, {}},
        {"unknown code", "HOLA!!", false, false, A::Completa, C::Desconocido, {}},
        {"item half way", "IDSDATid_prod=15\r\ndescripcion=X\r\n", false, false, A::Incompleta, C::Desconocido, {}},
        {"item whole", "IDSDAT" + kArticulo, false, false, A::Completa, C::IdsDat, kArticulo},
        {"item whole but its last value may go on", "IDSDAT" + kArticulo.chopped(2), false, false, A::Incompleta,
         C::Desconocido, {}},
        {"item taken after the pause", "IDSDAT" + kArticulo.chopped(2), false, true, A::Completa, C::IdsDat,
         kArticulo.chopped(2)},
        {"too long", "IDSDAT" + QByteArray(CodecIntercambio::kMaxRespuesta, 'x'), false, false, A::Excedida,
         C::Desconocido, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Respuesta r;
        EXPECT_EQ(CodecIntercambio::arma(c.buffer, c.conNumero, c.final, r), c.armado);
        if (c.armado == A::Completa) {
            EXPECT_EQ(r.codigo, c.codigo);
            EXPECT_EQ(r.datos, c.datos);
        }
    }
}

TEST(CodecIntercambio, AGoodItemIsReadInAnyOrderWithItsAccents)
{
    QByteArray desordenado = "existencia=3\ncodigo_barras=\nprecio_3=1\nprecio_2=2\nprecio_1=3\ncosto=0\n"
                             "id_tipo=0\nid_grupo=0\ndescripcion=PI\xd1" "A\nid_prod=2147483647\nnota=ignored";
    const auto a = CodecIntercambio::leeArticulo(desordenado);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->idProducto, 2147483647);
    EXPECT_EQ(a->descripcion, QStringLiteral("PIÑA"));
    EXPECT_TRUE(a->codigoBarras.isEmpty());

    const auto b = CodecIntercambio::leeArticulo(kArticulo);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->idProducto, 15);
    EXPECT_EQ(b->descripcion, QStringLiteral("CAFÉ DE OLLA"));
    EXPECT_EQ(b->idGrupo, 3);
    EXPECT_EQ(b->idTipo, 2);
    EXPECT_EQ(b->precio1, plat::Moneda::desdeTexto(QStringLiteral("25.5")).value());
    EXPECT_EQ(b->precio3, plat::Moneda::desdeTexto(QStringLiteral("23.75")).value());
    EXPECT_EQ(b->costo, plat::Moneda::desdeTexto(QStringLiteral("8.1234")).value());
    EXPECT_EQ(b->codigoBarras, QStringLiteral("7501234567890"));
    EXPECT_EQ(b->existencia, plat::Cantidad::desdeTexto(QStringLiteral("-2.5")).value());
}

TEST(CodecIntercambio, AMalformedOrHostileItemIsRefusedWithItsReason)
{
    struct Caso {
        const char *nombre;
        QByteArray datos;
    } casos[] = {
        {"missing field", cambia("costo", {})},
        {"field twice", kArticulo + "precio_1=1\r\n"},
        {"line without a value", kArticulo + "basura\r\n"},
        {"id zero", cambia("id_prod", "id_prod=0")},
        {"id negative", cambia("id_prod", "id_prod=-4")},
        {"id beyond 32 bits", cambia("id_prod", "id_prod=2147483648")},
        {"id with letters", cambia("id_prod", "id_prod=15 or 1=1")},
        {"group negative", cambia("id_grupo", "id_grupo=-1")},
        {"price negative", cambia("precio_1", "precio_1=-10")},
        {"price in exponent form", cambia("precio_1", "precio_1=1e5")},
        {"price with a comma", cambia("precio_2", "precio_2=12,5")},
        {"price not finite", cambia("precio_3", "precio_3=inf")},
        {"price beyond range", cambia("costo", "costo=99999999999")},
        {"stock not a number", cambia("existencia", "existencia=mucho")},
        {"description empty", cambia("descripcion", "descripcion=")},
        {"description of 101", cambia("descripcion", "descripcion=" + QByteArray(101, 'A'))},
        {"description with a control byte", cambia("descripcion", "descripcion=CAFE\x1b[2J")},
        {"description with an undefined WIN1252 byte", cambia("descripcion", "descripcion=CAFE\x81")},
        {"bar code of 41", cambia("codigo_barras", "codigo_barras=" + QByteArray(41, '7'))},
        {"bar code with a tab", cambia("codigo_barras", "codigo_barras=75\t01")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QString motivo;
        EXPECT_FALSE(CodecIntercambio::leeArticulo(c.datos, &motivo).has_value());
        EXPECT_FALSE(motivo.isEmpty());
    }
    // The limits themselves are accepted.
    EXPECT_TRUE(CodecIntercambio::leeArticulo(cambia("descripcion", "descripcion=" + QByteArray(100, 'A'))));
    EXPECT_TRUE(CodecIntercambio::leeArticulo(cambia("codigo_barras", "codigo_barras=" + QByteArray(40, '7'))));
}

TEST(CodecIntercambio, AMovementNumberIsAPositive32BitInteger)
{
    struct Caso {
        QByteArray datos;
        std::optional<int> numero;
    } casos[] = {{"57", 57},       {" 57\r\n", 57},  {"2147483647", 2147483647}, {"0", std::nullopt},
                 {"-3", std::nullopt}, {"2147483648", std::nullopt}, {"12a", std::nullopt},
                 {"", std::nullopt},   {"5 7", std::nullopt},        {"1.0", std::nullopt}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.datos.toStdString());
        EXPECT_EQ(CodecIntercambio::leeNumeroMovimiento(c.datos), c.numero);
    }
}

} // namespace vendaro
