// Fixture of the counter-sales tests: the checks fixture's terminal signed
// in as the cashier of an open day, the settings file written beside the
// databases (local mode unless a test writes another), the payment and price
// dialogs answered by script, tickets in a spool folder, and two articles
// sold as products: a bottled drink and the salsa kit.
#pragma once

#include "pos/cashier/exchange/Intercambio.h"
#include "pos/cashier/sales/Precios.h"
#include "pos/cashier/sales/PreguntasVentas.h"
#include "pos/cashier/sales/Ventas.h"
#include "tests/checks/AyudaCuentas.h"

#include <QQueue>

#include <functional>
#include <memory>

namespace vendaro {

// Products the fixture adds: the drink (article 105, price 20, bar code
// "2001") and the kit (article 107, price 50, product id 107).
inline constexpr int kRefresco = 105;
inline constexpr int kSalsa = 107;

class DialogosGuion : public PreguntasVentas {
public:
    DialogosGuion &respondePrecios(std::function<bool(Precios &)> f)
    {
        precios_.enqueue(std::move(f));
        return *this;
    }
    DialogosGuion &respondePago(std::function<bool(PagoVenta &)> f)
    {
        pagos_.enqueue(std::move(f));
        return *this;
    }
    bool precios(Precios &p) override;
    bool pagaVenta(PagoVenta &p) override;

    int sinRespuesta = 0;
    PagoVenta ultimoPago; // what the last payment dialog was given

private:
    QQueue<std::function<bool(Precios &)>> precios_;
    QQueue<std::function<bool(PagoVenta &)>> pagos_;
};

// A payment dialog accepted with these national amounts by method id
// (rate 1 methods: tendered = national).
std::function<bool(PagoVenta &)> pagaCon(std::vector<std::pair<int, double>> importes);

// One counter-sales terminal: the data module and questions of a Terminal
// plus its exchange, dialogs and sale logic.
struct Mostrador {
    Mostrador(Tdm &dm, PreguntasFrenteGuion &preguntas, Marco &marco, const QString &ajustes);
    std::unique_ptr<Intercambio> intercambio;
    DialogosGuion dialogos;
    std::unique_ptr<Ventas> ventas;
};

class VentasBase : public CuentasBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the settings file; `servidor` selects local or remote mode.
    QString escribeAjustes(const QString &servidor = QStringLiteral("localhost"), const QString &extra = {});
    // A second counter-sales terminal on its own connections.
    std::unique_ptr<Terminal> segundaCaja();

    // Types a code (and Enter), as the cashier does.
    void teclea(Ventas &v, const QString &codigo);
    // A paid or saved sale of `cantidad` drinks on this terminal; its folio.
    int ventaPagada(double cantidad = 2, std::vector<std::pair<int, double>> pagos = {{1, 40}});
    int ventaGuardada(int idCliente = 1, double cantidad = 3);

    QVariant enc(int folio, const QString &columna);
    double existencia(int articulo);
    QList<QByteArray> tickets() const;
    void sinTransacciones(Tdm &d);

    QString ruta;
    QString spool;
    std::unique_ptr<Mostrador> caja;
    Ventas *ventas = nullptr;
};

} // namespace vendaro
