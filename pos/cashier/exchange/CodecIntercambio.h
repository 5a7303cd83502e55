// The bytes of the head-office exchange, without sockets: the commands the
// point of sale sends (a leading byte K, then the command text in WIN1252, no
// terminator), the movement payload of six "name=value" lines, the framing of
// the head office's replies (a six-character code, then data for IDSDAT and
// for the first ACT_OK of a movement) and the checks every value from the
// head office passes before it is used. The head office is reached over an
// unauthenticated, clear-text link: nothing it sends is trusted.
#pragma once

#include "platform/Moneda.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vendaro {

// What a reply starts with.
enum class CodigoRespuesta {
    Espera,      // "ESPERA": the head office is busy, send the command again
    IdsDat,      // "IDSDAT": one item follows
    IdsFin,      // "IDSFIN": no more items
    ActOk,       // "ACT_OK": movement line applied (maybe a new movement number)
    ActEr,       // "ACT_ER": movement line refused
    InvFin,      // a code containing "INVF": the upload cycle is finished
    Desconocido, // anything else
};

// One reply taken off the connection.
struct Respuesta {
    CodigoRespuesta codigo = CodigoRespuesta::Desconocido;
    QByteArray datos; // what follows the code (IDSDAT, ACT_OK with a number)
};

// An item as the head office sends it, checked.
struct ArticuloOficina {
    int idProducto = 0;
    QString descripcion;
    int idGrupo = 0;
    int idTipo = 0;
    plat::Moneda precio1, precio2, precio3, costo;
    QString codigoBarras; // empty: none
    plat::Cantidad existencia;
};

// One stock-movement line to upload.
struct LineaMovimiento {
    int movto = 0; // 0 asks the head office for a new movement
    int sucursal = 0;
    int idArticulo = 0;
    plat::Cantidad cantidad;
    bool devolucion = false; // return (entry) instead of sale (exit)
    int folio = 0;
    plat::Moneda precio; // sale movements only
};

class CodecIntercambio {
public:
    // The most bytes a reply may take; more ends the exchange.
    static constexpr qsizetype kMaxRespuesta = 64 * 1024;
    static constexpr int kMaxDescripcion = 100;
    static constexpr int kMaxCodigoBarras = 40;

    // The command texts (without K).
    static QString idsIni(int sucursal);
    static QString idsSig();
    static QString actInv(const LineaMovimiento &linea);
    static QString actFin();
    // The six payload lines of a movement line, each ended by CR LF.
    static QString cargaMovimiento(const LineaMovimiento &linea);
    // The message on the wire: the byte K, then the command in WIN1252.
    static QByteArray mensaje(quint8 k, const QString &comando);

    // Framing of what has arrived for the command outstanding.
    enum class Armado {
        Incompleta, // wait for more bytes
        Completa,   // `respuesta` holds the reply; the rest of the buffer is dropped
        Excedida,   // more than kMaxRespuesta bytes: the exchange ends
    };
    // `conNumero`: an ACT_OK carries a new movement number (the request had
    // movto 0). `final`: no more bytes will be waited for (the short
    // assembly pause has passed), so whatever is there is the reply. A reply
    // with data is complete at once when its data is whole and ends with a
    // line break; otherwise at the end of the pause.
    static Armado arma(const QByteArray &buffer, bool conNumero, bool final, Respuesta &respuesta);
    static CodigoRespuesta codigo(const QByteArray &seisBytes);

    // The item of an IDSDAT reply, or empty with the reason in `motivo`:
    // every one of the ten names once, ids positive (group and unit not
    // negative), prices and cost plain non-negative decimals, stock a plain
    // decimal, description (1 to 100) and bar code (up to 40) without
    // control characters. Unknown names are ignored.
    static std::optional<ArticuloOficina> leeArticulo(const QByteArray &datos, QString *motivo = nullptr);
    // The movement number that follows ACT_OK: a positive 32-bit decimal
    // integer, blanks and line breaks around it allowed; empty otherwise.
    static std::optional<int> leeNumeroMovimiento(const QByteArray &datos);

    // A quantity or an amount as plain decimal text: no thousands
    // separators, no trailing zeros ("2", "1.5", "85.25").
    static QString textoPlano(plat::Cantidad c);
    static QString textoPlano(plat::Moneda m);
};

} // namespace vendaro
