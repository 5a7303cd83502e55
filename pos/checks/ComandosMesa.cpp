#include "pos/checks/ComandosMesa.h"

#include "pos/checks/BloqueoCuenta.h"
#include "pos/checks/Guardas.h"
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

ComandosMesa::ComandosMesa(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista)
    : dm_(dm), servicio_(dm), preguntas_(preguntas), marco_(marco), lista_(lista)
{
}

ComandosMesa::Resultado ComandosMesa::aMesa()
{
    Ocupado ocupado(marco_.ocupacion);
    const QString mesa =
        preguntas_.pideTexto(false, QStringLiteral("Nombre o número de mesa..."), true, false).left(8).trimmed();
    if (mesa.isEmpty())
        return Resultado::Nada;
    dm_.escribeBitacora(QStringLiteral("buscar mesa ") + mesa);
    marco_.muestraMenuPrincipal();

    auto encontrada = [&] {
        dm_.escribeBitacora(QStringLiteral("mesa ") + mesa + QStringLiteral(" encontrada - ok"));
        lista_.seleccion.folio = lista_.cuentaActual()->folio;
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

    // A name that a terminal which died still held is only free once the
    // engine has found that terminal gone: the window says it is working.
    const Reserva reservada = [&] {
        NotaTrabajo nota(marco_, QStringLiteral("Reservando la mesa ") + mesa + QStringLiteral(", espere un momento..."));
        return servicio_.reservaMesa(mesa);
    }();
    switch (reservada) {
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

    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(proceso::kNuevaMesa)
                         .sinSupervisor()
                         .anotaDenegado(QStringLiteral("1111-sin acceso para crear nueva mesa - error")))) {
        const FilaCuenta *actual = lista_.cuentaActual();
        lista_.seleccion.folio = actual ? actual->folio : 0;
        return Resultado::Detenido;
    }

    DatosCuenta datos(dm_, preguntas_);
    datos.preparaNueva(mesa);
    if (!preguntas_.datosCuenta(datos))
        datos.cancela();
    if (datos.cabecera().mesa.isEmpty()) {
        // The dialog released the name already.
        reserva.conserva();
        return Resultado::Detenido;
    }
    // The reservation may have been released at the cash desk while the
    // dialog was open, and the name taken by another terminal: the name is
    // asked for again before capture starts.
    switch (servicio_.reservaMesa(mesa)) {
    case Reserva::EnCreacion:
        reserva.conserva(); // another terminal's now
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Se está capturando la mesa ") + mesa +
                                      QStringLiteral(" en otra terminal!"),
                                  false);
        dm_.escribeBitacora(QStringLiteral("la mesa se está creando en otra terminal - error"));
        return Resultado::Detenido;
    case Reserva::Existe:
        reserva.conserva(); // released already
        lista_.refresca();
        if (lista_.localizaMesa(mesa))
            return encontrada();
        return deOtro();
    case Reserva::Libre:
        break;
    }
    CuentaEnCurso cuenta;
    cuenta.mesa = mesa;
    cuenta.nueva = true;
    cuenta.idArea = dm_.idArea;
    if (datos.aceptada()) {
        // Capture starts from the header the dialog answered; the area
        // chosen stays the terminal's default for the next table.
        const CabeceraCuenta &c = datos.cabecera();
        cuenta.idMesero = c.idMesero;
        cuenta.nombreMesero = c.nombreMesero;
        cuenta.comensales = quint8(c.comensales);
        cuenta.idCliente = c.idCliente;
        cuenta.nombreCliente = c.nombreCliente;
        cuenta.idArea = c.idArea;
        cuenta.observaciones = c.observaciones;
        dm_.idArea = c.idArea;
    }
    dm_.escribeBitacora(QStringLiteral("nueva mesa ") + mesa + QStringLiteral(" creada - ok"));
    // From here the capture command answers for the name.
    reserva.conserva();
    const Resultado r = captura(cuenta);
    if (r == Resultado::Captura)
        ocupado.conserva();
    return r;
}

ComandosMesa::Resultado ComandosMesa::aLlevar()
{
    Ocupado ocupado(marco_.ocupacion);
    std::optional<CuentaEnCurso> cuenta = reservaLlevar();
    if (!cuenta)
        return Resultado::Detenido;
    cuenta->idCliente = 0;
    cuenta->nombreCliente = QStringLiteral("PUBLICO GENERAL");
    const Resultado r = capturaLlevar(*cuenta);
    if (r == Resultado::Captura)
        ocupado.conserva();
    return r;
}

std::optional<CuentaEnCurso> ComandosMesa::reservaLlevar()
{
    // No supervisor can authorise a take-away sale.
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kParaLlevar).sinSupervisor().conTeclas()))
        return std::nullopt;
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
        return std::nullopt;
    }
    CuentaEnCurso cuenta;
    cuenta.mesa = mesa;
    cuenta.nueva = true;
    cuenta.paraLlevar = true;
    return cuenta;
}

void ComandosMesa::liberaLlevar(CuentaEnCurso &cuenta)
{
    if (!cuenta.mesa.isEmpty())
        servicio_.liberaMesa(cuenta.mesa);
    cuenta.mesa.clear();
    cuenta.nueva = false;
    cuenta.paraLlevar = false;
}

ComandosMesa::Resultado ComandosMesa::capturaLlevar(CuentaEnCurso &cuenta)
{
    ReservaMesa reserva(servicio_, cuenta.mesa);
    cuenta.idMesero = dm_.idUsuario;
    cuenta.nombreMesero = dm_.nombreUsuario;
    const std::vector<ClaveTexto> areas = servicio_.areas();
    dm_.idArea = areas.empty() ? 0 : areas.front().clave;
    cuenta.idArea = dm_.idArea;
    cuenta.comensales = 1;
    dm_.escribeBitacora(QStringLiteral("nueva venta para llevar - ok"));
    // From here the capture command answers for the name.
    reserva.conserva();
    const Resultado r = captura(cuenta);
    if (r != Resultado::Captura) {
        cuenta.paraLlevar = false;
        cuenta.nueva = false;
    }
    return r;
}

CuentaEnCurso ComandosMesa::tomaParaCaptura()
{
    CuentaEnCurso c = paraCaptura_.value_or(CuentaEnCurso{});
    paraCaptura_.reset();
    return c;
}

ComandosMesa::Resultado ComandosMesa::aCaptura()
{
    if (lista_.filas().empty())
        return Resultado::Nada;
    CuentaEnCurso cuenta;
    return captura(cuenta);
}

ComandosMesa::Resultado ComandosMesa::captura(CuentaEnCurso &cuenta)
{
    Ocupado ocupado(marco_.ocupacion);
    const bool nueva = cuenta.nueva;
    ReservaMesa reserva(servicio_, nueva ? cuenta.mesa : QString());

    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(proceso::kCapturar)
                         .sinSupervisor()
                         .anotaDenegado(QStringLiteral("1201-sin acceso para capturar - error")))) {
        if (nueva) {
            cuenta.mesa.clear();
            cuenta.nueva = false;
        }
        return Resultado::Detenido;
    }

    int tomada = 0; // the check claimed here, given back on an error
    if (!nueva) {
        const FilaCuenta *fila = lista_.cuentaActual();
        if (!fila)
            return Resultado::Nada;
        cuenta.folio = fila->folio;
        cuenta.mesa = fila->mesa.left(8);
        cuenta.comensales = quint8(std::clamp(fila->comensales, 0, 255));
        cuenta.idCliente = fila->idCliente;
        cuenta.nombreCliente = fila->cliente;
        lista_.seleccion.folio = cuenta.folio;
        dm_.escribeBitacora(QStringLiteral("capturar en la mesa ") + cuenta.mesa + QStringLiteral(" folio:") +
                            QString::number(cuenta.folio));
        if (BloqueoCuenta(dm_, preguntas_, marco_).toma(cuenta.folio, ComandoCuenta::Captura) ==
            BloqueoCuenta::Resultado::Detenida)
            return Resultado::Detenido;
        tomada = cuenta.folio;
    }
    try {
        cierraTransaccion(dm_, dm_.trConsultas);
        cuenta.linea = DefectosLinea{};
        // A cashier terminal follows a turn changed elsewhere.
        if (const auto dia = servicio_.diaOperacion()) {
            if (dia->first != dm_.fechaOperacion.date())
                dm_.fechaOperacion = QDateTime(dia->first, QTime(0, 0));
            if (dia->second != dm_.turno)
                dm_.turno = quint8(dia->second);
        }
        dm_.escribeBitacora(QStringLiteral("inicia captura - ok"));
    } catch (...) {
        // The first error is the one the user reads; a give-back that
        // cannot be written now is left to the data module.
        if (tomada)
            liberaCuenta(dm_, tomada);
        if (nueva) {
            cuenta.mesa.clear();
            cuenta.nueva = false;
        }
        throw;
    }
    reserva.conserva();
    ocupado.conserva();
    paraCaptura_ = cuenta;
    marco_.cambiaPantalla(pantalla::kCaptura);
    return Resultado::Captura;
}

} // namespace vendaro
