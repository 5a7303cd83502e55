#include "pos/checks/ComandosMesa.h"

#include "pos/checks/BloqueoCuenta.h"
#include "pos/checks/DatosCuenta.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/ServiciosPadre.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <algorithm>

namespace vendaro {

namespace {

// A new table's reserved name, released when the command leaves by any other
// way than into capture (refusal, cancel or error).
class ReservaMesa {
public:
    ReservaMesa(ServicioCuentas &s, QString mesa) : s_(s), mesa_(std::move(mesa)) {}
    ~ReservaMesa()
    {
        if (mesa_.isEmpty())
            return;
        try {
            s_.liberaMesa(mesa_);
        } catch (...) {
            // The name stays reserved only when the database cannot be
            // reached; a cashier can release it.
        }
    }
    void conserva() { mesa_.clear(); }

private:
    ServicioCuentas &s_;
    QString mesa_;
};

} // namespace

Ocupado::Ocupado(Tdm &dm) : dm_(dm)
{
    dm_.ocupado = true;
}

Ocupado::~Ocupado()
{
    if (!conserva_)
        dm_.ocupado = false;
}

ComandosMesa::ComandosMesa(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista)
    : dm_(dm), servicio_(dm), preguntas_(preguntas), marco_(marco), lista_(lista)
{
}

ComandosMesa::Resultado ComandosMesa::aMesa()
{
    Ocupado ocupado(dm_);
    const QString mesa =
        preguntas_.pideTexto(false, QStringLiteral("Nombre o número de mesa..."), true, false).left(8).trimmed();
    if (mesa.isEmpty())
        return Resultado::Nada;
    dm_.mesa = mesa;
    dm_.escribeBitacora(QStringLiteral("buscar mesa ") + mesa);
    marco_.muestraMenuPrincipal();
    dm_.cuentaNueva = false;
    dm_.paraLlevar = false;

    auto encontrada = [&] {
        dm_.escribeBitacora(QStringLiteral("mesa ") + mesa + QStringLiteral(" encontrada - ok"));
        dm_.folio = lista_.cuentaActual()->folio;
        return Resultado::Encontrada;
    };
    auto deOtro = [&] {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La mesa ") + mesa + QStringLiteral(" ya existe para otro usuario!"),
                                  false);
        dm_.escribeBitacora(QStringLiteral("es mesa de otro usuario - error"));
        return Resultado::Detenido;
    };

    lista_.refresca();
    if (lista_.localizaMesa(mesa))
        return encontrada();
    if (lista_.filtrada() && lista_.buscaEnTodas(mesa))
        return deOtro();

    switch (servicio_.reservaMesa(mesa)) {
    case Reserva::EnCreacion:
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Se está capturando la mesa ") + mesa +
                                      QStringLiteral(" en otra terminal!"),
                                  false);
        dm_.escribeBitacora(QStringLiteral("la mesa se está creando en otra terminal - error"));
        return Resultado::Detenido;
    case Reserva::Existe:
        // Another terminal sent a check of that name since the list was read.
        lista_.refresca();
        if (lista_.localizaMesa(mesa))
            return encontrada();
        return deOtro();
    case Reserva::Libre:
        break;
    }
    ReservaMesa reserva(servicio_, mesa);
    // A new table that does not reach capture leaves no name, remarks or
    // new-check flag behind.
    struct FinNueva {
        Tdm &dm;
        bool conserva = false;
        ~FinNueva()
        {
            if (conserva)
                return;
            dm.cuentaNueva = false;
            dm.mesa.clear();
            dm.observaciones.clear();
        }
    } finNueva{dm_};
    dm_.observaciones.clear();

    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(proceso::kNuevaMesa)
                         .sinSupervisor()
                         .anotaDenegado(QStringLiteral("1111-sin acceso para crear nueva mesa - error")))) {
        const FilaCuenta *actual = lista_.cuentaActual();
        dm_.folio = actual ? actual->folio : 0;
        return Resultado::Detenido;
    }

    dm_.cuentaNueva = true;
    dm_.observaciones.clear();
    DatosCuenta datos(dm_, preguntas_);
    datos.preparaNueva(mesa);
    if (!preguntas_.datosCuenta(datos))
        datos.cancela();
    if (datos.cabecera().mesa.isEmpty()) {
        // The dialog released the name already.
        reserva.conserva();
        return Resultado::Detenido;
    }
    if (datos.aceptada()) {
        // Capture starts from the header the dialog answered.
        const CabeceraCuenta &c = datos.cabecera();
        dm_.idMesero = c.idMesero;
        dm_.nombreMesero = c.nombreMesero;
        dm_.comensales = quint8(c.comensales);
        dm_.idCliente = c.idCliente;
        dm_.nombreCliente = c.nombreCliente;
        dm_.idArea = c.idArea;
        dm_.observaciones = c.observaciones;
    }
    dm_.folio = 0;
    dm_.escribeBitacora(QStringLiteral("nueva mesa ") + mesa + QStringLiteral(" creada - ok"));
    // From here the capture command answers for the name.
    reserva.conserva();
    const Resultado r = aCaptura();
    if (r == Resultado::Captura) {
        ocupado.conserva();
        finNueva.conserva = true;
    }
    return r;
}

ComandosMesa::Resultado ComandosMesa::aLlevar()
{
    Ocupado ocupado(dm_);
    if (!reservaLlevar())
        return Resultado::Detenido;
    dm_.desglosaImpLlevar = false;
    dm_.imprimePropinaLlevar = false;
    dm_.descuentoLlevar = 0;
    dm_.cargoLlevar = 0;
    dm_.idCliente = 0;
    dm_.nombreCliente = QStringLiteral("PUBLICO GENERAL");
    const Resultado r = capturaLlevar();
    if (r == Resultado::Captura)
        ocupado.conserva();
    return r;
}

bool ComandosMesa::reservaLlevar()
{
    // No supervisor can authorise a take-away sale.
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kParaLlevar).sinSupervisor().conTeclas()))
        return false;
    marco_.muestraMenuIzquierdo(false);
    QString mesa;
    for (int intento = 0; intento < 99 && mesa.isEmpty(); ++intento) {
        dm_.numLlevar = quint8(dm_.numLlevar >= 99 ? 1 : dm_.numLlevar + 1);
        const QString nombre = QStringLiteral("LLEVAR") + QString::number(dm_.numLlevar);
        if (servicio_.reservaMesa(nombre) == Reserva::Libre)
            mesa = nombre;
    }
    if (mesa.isEmpty()) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("Los 99 nombres para llevar están ocupados por cuentas abiertas!"),
                                  true);
        return false;
    }
    dm_.mesa = mesa;
    dm_.cuentaNueva = true;
    dm_.paraLlevar = true;
    dm_.folio = 0;
    dm_.observaciones.clear();
    return true;
}

void ComandosMesa::liberaLlevar()
{
    if (!dm_.mesa.isEmpty())
        servicio_.liberaMesa(dm_.mesa);
    dm_.mesa.clear();
    dm_.cuentaNueva = false;
    dm_.paraLlevar = false;
}

ComandosMesa::Resultado ComandosMesa::capturaLlevar()
{
    ReservaMesa reserva(servicio_, dm_.mesa);
    dm_.idMesero = dm_.idUsuario;
    dm_.nombreMesero = dm_.nombreUsuario;
    const std::vector<ClaveTexto> areas = servicio_.areas();
    dm_.idArea = areas.empty() ? 0 : areas.front().clave;
    dm_.comensales = 1;
    dm_.escribeBitacora(QStringLiteral("nueva venta para llevar - ok"));
    // From here the capture command answers for the name.
    reserva.conserva();
    const Resultado r = aCaptura();
    if (r != Resultado::Captura) {
        dm_.paraLlevar = false;
        dm_.cuentaNueva = false;
    }
    return r;
}

ComandosMesa::Resultado ComandosMesa::aCaptura()
{
    if (lista_.filas().empty() && !dm_.cuentaNueva)
        return Resultado::Nada;
    Ocupado ocupado(dm_);
    const bool nueva = dm_.cuentaNueva;
    ReservaMesa reserva(servicio_, nueva ? dm_.mesa : QString());

    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(proceso::kCapturar)
                         .sinSupervisor()
                         .anotaDenegado(QStringLiteral("1201-sin acceso para capturar - error")))) {
        if (nueva) {
            dm_.mesa.clear();
            dm_.cuentaNueva = false;
        }
        return Resultado::Detenido;
    }

    int tomada = 0; // the check claimed here, given back on an error
    if (!nueva) {
        const FilaCuenta *fila = lista_.cuentaActual();
        if (!fila)
            return Resultado::Nada;
        dm_.folio = fila->folio;
        dm_.mesa = fila->mesa.left(8);
        dm_.comensales = quint8(std::clamp(fila->comensales, 0, 255));
        dm_.idCliente = fila->idCliente;
        dm_.nombreCliente = fila->cliente;
        // The remarks belong to the check's header, not to the next capture.
        dm_.observaciones.clear();
        dm_.escribeBitacora(QStringLiteral("capturar en la mesa ") + dm_.mesa + QStringLiteral(" folio:") +
                            QString::number(dm_.folio));
        if (BloqueoCuenta(dm_, preguntas_).toma(dm_.folio, ComandoCuenta::Captura) ==
            BloqueoCuenta::Resultado::Detenida)
            return Resultado::Detenido;
        tomada = dm_.folio;
    }
    try {
        cierraTransaccion(dm_, dm_.trConsultas);
        dm_.partida = 1;
        dm_.comanda = 0;
        dm_.cantidad = 1.0;
        dm_.comensal = 1;
        dm_.tiempo = 0;
        dm_.notaPartida.clear();
        // A cashier terminal follows a turn changed elsewhere.
        if (const auto dia = servicio_.diaOperacion()) {
            if (dia->first != dm_.fechaOperacion.date())
                dm_.fechaOperacion = QDateTime(dia->first, QTime(0, 0));
            if (dia->second != dm_.turno)
                dm_.turno = quint8(dia->second);
        }
        dm_.escribeBitacora(QStringLiteral("inicia captura - ok"));
    } catch (...) {
        if (tomada) {
            try {
                dm_.fijaEstadoCuenta(tomada, estado_cuenta::kAbierta);
            } catch (...) {
                // The first error is the one the user reads.
            }
        }
        if (nueva) {
            dm_.mesa.clear();
            dm_.cuentaNueva = false;
        }
        throw;
    }
    reserva.conserva();
    ocupado.conserva();
    marco_.cambiaPantalla(pantalla::kCaptura);
    return Resultado::Captura;
}

} // namespace vendaro
