#include "pos/checks/Cuentas.h"

#include "pos/checks/ComandosMesa.h"
#include "pos/checks/ListaCuentas.h"
#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QLocale>

#include <algorithm>

namespace vendaro {

namespace {

// "dd/mmm/yyyy" with the Spanish month abbreviations.
QString fechaCorta(const QDate &d)
{
    static const char *const meses[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                        "jul", "ago", "sep", "oct", "nov", "dic"};
    if (!d.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(meses[d.month() - 1]))
        .arg(d.year());
}

QString horaAmPm(const QTime &t)
{
    return QLocale::c().toString(t, QStringLiteral("hh:mm ap")).toLower();
}

QString numero(Moneda m)
{
    return m.redondeada().texto(Moneda::Formato::Miles);
}

} // namespace

Cuentas::Resultado Cuentas::tick(bool focoCuentas)
{
    // A command is running (or a message of this screen is up): skip this
    // tick; the timer goes on and the next one refreshes.
    if (marco_.ocupacion.activa())
        return Resultado::Omitido;
    if (const FilaCuenta *c = lista_.cuentaActual()) {
        lista_.seleccion.folio = c->folio;
        const LineaVista *l = lista_.lineaSeleccionada();
        lista_.seleccion.comanda = l ? l->comanda : 0;
        lista_.seleccion.partida = l ? l->partida : 0;
    } else {
        lista_.seleccion.folio = 0;
        lista_.seleccion.comanda = 0;
    }
    return muestra(focoCuentas);
}

Cuentas::Resultado Cuentas::muestra(bool focoCuentas)
{
    Ocupado ocupado(marco_.ocupacion);
    // A server that had stopped answering is connected to again first,
    // under the working note: one try, whose failure (logged) ends this
    // showing with its message, so that the checks owed back and the list
    // do not each wait for it again.
    if (dm_.dbBDD_VD.lost()) {
        NotaTrabajo nota(marco_, QStringLiteral("Conectando con la base de datos, espere un momento..."));
        nota.corre([&] { dm_.conectaSiPerdida(); });
    }
    marco_.muestraMenuIzquierdo(true);
    textoFecha = fechaCorta(dm_.fechaOperacion.date());
    textoUsuario = QString::number(dm_.idUsuario) + QLatin1Char('-') + dm_.nombreUsuario;
    textoTurno = dm_.nombreTurno;

    if (!dm_.terminalCaja && !diaVigente()) {
        marco_.cierraPrograma();
        return Resultado::Terminado;
    }

    // On the first show the check grid takes the focus, so that the paging
    // buttons page the list that shows the selected check (coming back from
    // capture among them), not its few lines.
    if (primera_) {
        dm_.ticks = 0;
        focoCuentas = true;
    }
    // The waiter filter before the rows are read, so that the selection is
    // found among the rows shown.
    if (!dm_.terminalCaja) {
        const int perfilMesero = enteroDe(dm_.valorParametro(0, QStringLiteral("PERFIL_MESERO")));
        lista_.fijaFiltroMesero(perfilMesero == dm_.idPerfil ? std::optional<int>(dm_.idUsuario) : std::nullopt);
    } else {
        lista_.fijaFiltroMesero(std::nullopt);
    }
    // A later show starts from the row the list stands on.
    if (!primera_) {
        if (const FilaCuenta *c = lista_.cuentaActual()) {
            lista_.seleccion.folio = c->folio;
            const LineaVista *l = lista_.lineaSeleccionada();
            lista_.seleccion.comanda = l ? l->comanda : 0;
            lista_.seleccion.partida = l ? l->partida : 0;
        }
    }
    // A check this terminal could not give back after an error is given
    // back now, before the list is read.
    dm_.devuelvePendientes();
    lista_.refresca();
    if (lista_.seleccion.folio >= 1)
        restauraSeleccion();
    primera_ = false;

    if (dm_.terminalCaja) {
        refrescaCaja();
    } else if (refrescaMesero() == Resultado::Acceso) {
        return Resultado::Acceso;
    }

    // The commands use the selection as the screen leaves it.
    if (lista_.seleccion.folio < 1 || !lista_.cuentaActual() || lista_.cuentaActual()->folio != lista_.seleccion.folio) {
        const FilaCuenta *c = lista_.cuentaActual();
        lista_.seleccion.folio = c ? c->folio : 0;
        const LineaVista *l = lista_.lineaSeleccionada();
        lista_.seleccion.comanda = l ? l->comanda : 0;
        lista_.seleccion.partida = l ? l->partida : 0;
    }
    focoEnCuentas = focoCuentas;
    return Resultado::Listo;
}

void Cuentas::restauraSeleccion()
{
    if (lista_.localizaFolio(lista_.seleccion.folio) && lista_.seleccion.comanda > 0)
        lista_.localizaLinea(lista_.seleccion.comanda, lista_.seleccion.partida);
}

bool Cuentas::diaVigente()
{
    const std::optional<EstadoDia> dia = ServicioCuentas(dm_).estadoDia();
    if (!dia)
        return true;
    QString texto;
    if (dia->corteCaja == 1)
        texto = QStringLiteral("La caja ya realizó el corte del día (corte-z),\resta terminal se cerrará!");
    else if (dia->corteTurno == 1)
        texto = QStringLiteral("La caja ya realizó el corte de turno (corte-x),\resta terminal se cerrará!");
    else if (dia->fechaOperacion != dm_.fechaOperacion.date())
        texto = QStringLiteral("Se ha detectado una fecha diferente de operación,\resta terminal se cerrará!");
    else if (dia->turnoOperacion != dm_.turno)
        texto = QStringLiteral("Se ha detectado un turno diferente de operación,\resta terminal se cerrará!");
    if (texto.isEmpty()) {
        // The terminal follows a menu change made at the cash desk.
        if (dia->idCartaUso != dm_.idCarta)
            dm_.idCarta = dia->idCartaUso;
        return true;
    }
    preguntas_.muestraMensaje(mensaje::kInformacion, texto, true);
    return false;
}

void Cuentas::refrescaCaja()
{
    // The parameters and the summary in one short step, committed once.
    fb::UnidadTrabajo paso(dm_.trFlash);
    altoPanel = 72;
    leyendaVisible = true;
    contadorVisible = false;
    resumenVisible = dm_.valorParametro(dm_.idSucursal, QStringLiteral("RESUMEN_CTAS_A")) == QStringLiteral("1");
    if (resumenVisible) {
        const ResumenCuentas r = dm_.resumenCuentas(dm_.idSucursal);
        numCtas = QString::number(r.cuentas);
        importeCtas = numero(r.importe);
    }
    if (!lista_.hayVencidas()) {
        paso.confirma();
        return;
    }
    const bool repetir = dm_.valorParametro(dm_.idSucursal, QStringLiteral("MENSAJE_CTAS_R")) == QStringLiteral("1");
    paso.confirma();
    if (repetir && dm_.ticks >= 6) {
        preguntas_.muestraMensaje(
            mensaje::kInformacion,
            QStringLiteral("Existen cuentas impresas sin pagar que han excedido el tiempo permitido!!!"), true);
        dm_.ticks = 0;
    } else {
        ++dm_.ticks;
    }
}

Cuentas::Resultado Cuentas::refrescaMesero()
{
    resumenVisible = false;
    leyendaVisible = false;
    altoPanel = 55;
    contadorVisible = true;
    // TIEMPO_ESPERA_TM is in minutes: six ticks of 10 seconds each.
    const qint64 limite = qint64(dm_.tiempoEsperaTM) * 6;
    if (dm_.ticks >= limite) {
        marco_.cambiaPantalla(pantalla::kAcceso);
        return Resultado::Acceso;
    }
    ++dm_.ticks;
    textoContador = QLatin1Char('[') + QString::number(limite - dm_.ticks) + QLatin1Char(']');
    return Resultado::Listo;
}

void Cuentas::clicCuentas(int fila)
{
    dm_.ticks = 0;
    if (fila != lista_.actual())
        lista_.fijaActual(fila);
    if (const FilaCuenta *c = lista_.cuentaActual())
        lista_.seleccion.folio = c->folio;
}

void Cuentas::clicLineas(int fila)
{
    dm_.ticks = 0;
    lista_.fijaLineaActual(fila);
    if (const LineaVista *l = lista_.lineaSeleccionada()) {
        lista_.seleccion.comanda = l->comanda;
        lista_.seleccion.partida = quint8(l->partida);
    }
}

QString Cuentas::hintCuenta() const
{
    const FilaCuenta *c = lista_.cuentaActual();
    if (!c)
        return {};
    const QString cr = QStringLiteral("\r");
    QString h = QStringLiteral(" Folio: ") + QString::number(c->folio) + QStringLiteral(" Subtotal:  $ ") +
                numero(c->total) + cr + QStringLiteral(" Num. de personas: ") + QString::number(c->comensales) + cr;
    if (c->impresa > 0)
        h += QStringLiteral(" Hora de impresión: ") + horaAmPm(c->horaImpresion) + cr;
    h += QStringLiteral(" --- ") + cr;
    if (c->porcentDescto > 0)
        h += QStringLiteral(" Descuento: ") + QString::number(c->porcentDescto) + QStringLiteral("%") + cr;
    if (c->porcentCargo > 0)
        h += QStringLiteral(" Cargo: ") + QString::number(c->porcentCargo) + QStringLiteral("%") + cr;
    if (c->propina > Moneda())
        h += QStringLiteral(" Propina: ") + numero(c->propina) + cr;
    return h;
}

QString Cuentas::hintLinea()
{
    const LineaVista *l = lista_.lineaSeleccionada();
    if (!l)
        return {};
    const QString cr = QStringLiteral("\r");
    QString h = QStringLiteral(" Comanda: ") + QString::number(l->comanda) + cr + QStringLiteral(" Comensal: ") +
                QString::number(l->comensal) + cr + QStringLiteral(" Enviado por: ") + l->mesero + cr +
                QStringLiteral(" --- ") + cr;
    const QString nota = l->nota;
    for (const QString &op : lista_.opcionesLinea())
        h += QStringLiteral(" -") + op + cr;
    if (!nota.isEmpty())
        h += QStringLiteral(" NOTA: ") + cr + nota;
    return h;
}

void Cuentas::pagina(bool cuentas, bool abajo, int enVista)
{
    const auto paso = [enVista](int pagina) { return enVista > 0 ? std::min(pagina, enVista) : pagina; };
    if (cuentas) {
        const int n = int(lista_.filas().size());
        if (n == 0)
            return;
        lista_.fijaActual(std::clamp(lista_.actual() + (abajo ? paso(kPaginaCuentas) : -paso(kPaginaCuentas)), 0, n - 1));
        if (const FilaCuenta *c = lista_.cuentaActual())
            lista_.seleccion.folio = c->folio;
    } else {
        const int n = int(lista_.lineas().size());
        if (n == 0)
            return;
        lista_.fijaLineaActual(std::clamp(lista_.lineaActual() + (abajo ? paso(kPaginaLineas) : -paso(kPaginaLineas)), 0, n - 1));
    }
}

} // namespace vendaro
