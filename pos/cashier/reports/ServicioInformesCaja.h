// The rows of the cashier's reports of the running operating day, read from
// the live tables and the report procedures on trConsultas and returned as
// values: the checks with their payments, the cash movements, the tips per
// waiter and their pool, the products sold and the options sold. Amounts are
// converted once at the column; a null amount or percentage counts 0.
#pragma once

#include "platform/Moneda.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <utility>
#include <vector>

namespace vendaro {

class Tdm;

// One payment row of a check of the day (a check without payments gives one
// row with partida 0). The check's amounts come on the row of payment line 1
// only, 0 on the others.
struct FilaCuentaDia {
    int folio = 0;
    QString estado, mesa;
    int idCliente = 0;
    QString cliente;
    int idCajero = 0;
    QString cajero;
    int idMesero = 0;
    QString mesero;
    plat::Moneda total, propina, descto, cargo;
    int partida = 0;
    int idFp = 0;
    QString formaPago;
    plat::Moneda importe;
    QString referencia;
};

struct FilaMovCaja {
    int folio = 0;
    QTime hora;
    int idMov = 0;
    QString descripcion;
    plat::Moneda importe;
    QString cajero, autoriza, referencia;
};

struct FilaPropina {
    int idMesero = 0;
    QString mesero;
    int folio = 0;
    QString mesa;
    int comensales = 0;
    plat::Moneda total, propina;
};

struct FilaPool {
    int idMesero = 0;
    QString mesero;
    plat::Moneda total, pool;
};

struct FilaProductoVendido {
    int idProducto = 0;
    QString descripcion;
    int idGpo = 0; // the product's group
    QString gpo;
    int idArea = 0;
    QString area;
    plat::Cantidad cantidad;
    plat::Moneda importe;
};

struct FilaOpcion { // the options summary, and the options with their products
    int idOpcion = 0;
    QString opcion, producto;
    plat::Cantidad cantidad;
};

class ServicioInformesCaja {
public:
    explicit ServicioInformesCaja(Tdm &dm) : dm_(dm) {}

    std::vector<FilaCuentaDia> cuentasDia(int sucursal, const QDate &fecha, int turno);
    std::vector<FilaMovCaja> movimientosCaja(int sucursal, const QDate &fecha, int turno);
    // The lowest and highest waiter of the branch's live checks; nothing
    // when there is none.
    std::optional<std::pair<int, int>> rangoMeseros(int sucursal);
    std::vector<FilaPropina> propinas(int sucursal, int turno, int meseroIni, int meseroFin);
    std::vector<FilaPool> pool(int sucursal, int turno, int meseroIni, int meseroFin);
    std::vector<FilaProductoVendido> productosVendidos(int sucursal, const QDate &fecha, int turnoIni, int turnoFin);
    // The options (catalogue 5 with num_1 = 1) on the paid checks of the
    // day, summed by option, ordered by description (producto empty).
    std::vector<FilaOpcion> opcionesCorte(int sucursal, const QDate &fecha, int turnoIni, int turnoFin);
    // Options with the products they were ordered with (v_opciones_ctas),
    // by option and product.
    std::vector<FilaOpcion> opcionesCuentas(int sucursal, int turnoIni, int turnoFin, int opcionIni, int opcionFin);

private:
    Tdm &dm_;
};

} // namespace vendaro
