// One terminal of the load run: a cashier terminal of branch 1 signed in
// through the security library as its own user, working checks through
// the front's own logic (the table command and its header dialog, capture
// and the send with options to three print locations, the list refresh,
// moving, cancelling and merging lines, printing, paying with cash, card,
// dollars and credit) and counter sales with their returns. Every action is
// timed and written to the terminal's results file. Every third check it
// also sends an order to its neighbour's open check, so that two terminals
// meet on one check and the check lock decides.
#include "bench/Frente.h"
#include "bench/carga/Carga.h"

#include "platform/Clock.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "pos/cashier/exchange/Intercambio.h"
#include "pos/cashier/sales/PreguntasVentas.h"
#include "pos/cashier/sales/Ventas.h"
#include "pos/checks/ComandosMesa.h"
#include "pos/checks/DatosCuenta.h"
#include "pos/checks/ImprimeCuenta.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/cancel/CancelaCta.h"
#include "pos/checks/cancel/CancelaProd.h"
#include "pos/checks/cancel/ComandosCancela.h"
#include "pos/checks/capture/Captura.h"
#include "pos/checks/capture/DatosProd.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/checks/payment/ComandosPago.h"
#include "pos/checks/payment/PagaCta.h"
#include "pos/shell/app/PreguntasFrenteGuion.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/touch/Preguntas.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <utility>

namespace carga {

using namespace vendaro;

namespace {

// The scripted user of the front. Each action gives the answers it expects
// (a table name, the header dialog, the product dialog) and they are
// dropped when it ends, so that an answer never reaches a later action. The
// user declines to take over a check another terminal holds (the lock
// question), as a waiter does: the command is then refused by the lock
// rules; only an action that sets `toma` answers yes and has a supervisor
// unlock the check. A question nobody expected is recorded.
class PreguntasCarga : public PreguntasFrenteGuion {
public:
    using PreguntasFrenteGuion::PreguntasFrenteGuion;

    QStringList textos;
    std::function<bool(DatosCuenta &)> cuenta;
    std::function<bool(DatosProd &)> producto;
    QStringList sinRespuesta;
    int bloqueos = 0;
    bool toma = false; // a supervisor takes a blocked check over

    void limpia()
    {
        textos.clear();
        cuenta = {};
        producto = {};
        toma = false;
    }
    QStringList fallas() const { return fallos() + sinRespuesta; }

    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override
    {
        if (tipo == mensaje::kPregunta) {
            if (texto.startsWith(QStringLiteral("La mesa está bloqueada!"))) {
                ++bloqueos;
                if (toma) {
                    respondeAutoriza(QStringLiteral("ADMIN"), QStringLiteral("admin"));
                    return respuesta::kSi;
                }
                return respuesta::kNo;
            }
            if (texto.startsWith(QStringLiteral("Se cancelará el folio")))
                return respuesta::kSi;
            if (texto.contains(QStringLiteral("desea unir las comandas")) ||
                texto.contains(QStringLiteral("Desea iniciar una nueva cuenta")))
                return respuesta::kSi;
        }
        return PreguntasFrenteGuion::muestraMensaje(tipo, texto, teclas);
    }
    QString pideTexto(bool, const QString &mensaje, bool, bool) override
    {
        if (!textos.isEmpty())
            return textos.takeFirst();
        sinRespuesta << QStringLiteral("teclado sin respuesta: ") + mensaje;
        return {};
    }
    bool datosCuenta(DatosCuenta &datos) override
    {
        if (!cuenta) {
            sinRespuesta << QStringLiteral("datos de la cuenta sin respuesta");
            return false;
        }
        return std::exchange(cuenta, {})(datos);
    }
    bool datosProducto(DatosProd &datos) override
    {
        if (!producto) {
            sinRespuesta << QStringLiteral("opciones del producto sin respuesta");
            return false;
        }
        return producto(datos);
    }
};

// The counter-sales dialogs: the whole amount in cash.
class DialogosCarga : public PreguntasVentas {
public:
    bool precios(Precios &) override { return false; }
    bool pagaVenta(PagoVenta &p) override
    {
        for (FormaPagoVenta &f : p.formas)
            if (f.idFp == 1) {
                f.importe = p.total;
                f.importeMn = p.total;
            }
        return true;
    }
};

QString texto(plat::Moneda m)
{
    return QString::number(m.redondeada().aDouble(), 'f', 2);
}

int fila(const PagaCta &p, int idFp)
{
    for (int i = 0; i < int(p.entradas().size()); ++i)
        if (p.entradas()[size_t(i)].forma.idFp == idFp)
            return i;
    return -1;
}

// Applies an amount of a method in the payment dialog.
void aplica(PagaCta &p, int idFp, const QString &importe, const QString &referencia = {})
{
    const int f = fila(p, idFp);
    if (f < 0)
        return;
    if (!referencia.isEmpty())
        p.escribeReferencia(f, referencia);
    p.escribeImporte(f, importe);
    p.actual = f;
    p.selFormaPago();
}

class Terminal {
public:
    explicit Terminal(const Ajustes &a);
    ~Terminal();
    bool entra();
    void trabaja();

private:
    // Times one action and writes its line.
    Desenlace mide(const char *accion, const std::function<Desenlace()> &f);
    void anota(const Muestra &m);
    void pausa();
    bool ciclo(int n);
    void venta(int n);
    std::optional<int> folioDeMesa(const QString &mesa);
    // The neighbour's printed open check, paid or cancelled here with a
    // supervisor's takeover while the neighbour may be paying it too.
    void disputa(int n);
    // Capture of an order of `lineas` products (some with an option), then
    // its send; false when either failed.
    bool pide(int lineas, int n);

    Ajustes a_;
    std::mt19937 azar_;
    QFile salida_;
    QTextStream out_;
    Tdm dm_;
    PreguntasCarga preguntas_{dm_};
    bench::MarcoNulo marco_;
    std::unique_ptr<ListaCuentas> lista_;
    std::unique_ptr<ComandosMesa> mesas_;
    std::unique_ptr<ComandosImpresion> impresion_;
    std::unique_ptr<ComandosPago> pago_;
    std::unique_ptr<ComandosCancela> cancela_;
    std::unique_ptr<Intercambio> intercambio_;
    DialogosCarga dialogosVentas_;
    std::function<bool(PagaCta &)> cajero_;
    std::function<void(CancelaProd &)> dialogoProd_;
    std::function<void(CancelaCta &)> dialogoCta_;
    QString ajustesVentas_;
    double pausasImpresora_ = 0;
};

Terminal::Terminal(const Ajustes &a) : a_(a), azar_(std::mt19937::result_type(1000 + a.numero))
{
    QDir().mkpath(a.carpetaTerminal());
    salida_.setFileName(a.carpetaTerminal() + QStringLiteral("resultados.tsv"));
    salida_.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out_.setDevice(&salida_);
    plat::setBackend(
        std::make_unique<plat::ImpresoraCarpeta>(a.carpetaTerminal() + QStringLiteral("spool"), QStringLiteral("CAJA")));
    // The printer's fixed pauses between jobs are counted, not waited: they
    // keep the terminal, not the server, busy, and are reported apart.
    plat::setPausaImpresion([this](int ms) { pausasImpresora_ += ms; });

    for (fb::Database *db : {&dm_.dbBDD_VD, &dm_.dbBDD_SEG}) {
        db->setServer(a.servidor);
        db->setUser(a.usuarioBd);
        db->setPassword(a.claveBd);
    }
    dm_.dbBDD_VD.setPath(a.carpeta + QStringLiteral("BDD_VD.FDB"));
    dm_.dbBDD_SEG.setPath(a.carpeta + QStringLiteral("BDD_SEG.FDB"));
    dm_.dbBDD_VD.connect();
    dm_.dbBDD_SEG.connect();
    dm_.fijaCarpetaTrabajo(a.carpetaTerminal());
    dm_.nombreTerminal = QStringLiteral("CARGA%1").arg(a.numero, 2, 10, QLatin1Char('0'));
    preguntas_.guion().setAceptaAvisos(true);

    // Counter sales in local mode, as a cashier's settings file says.
    ajustesVentas_ = a.carpetaTerminal() + QStringLiteral("vendixPDV.ini");
    QFile ini(ajustesVentas_);
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
    ini.write("[vendixPDV]\nsucursal=1\nservidor=localhost\npuerto=5151\nutiliza_timer=0\ntiempo_timer=60\n"
              "tiempo_espera=9\ntexto_precio1=Publico\ntexto_precio2=Mayoreo\ntexto_precio3=Especial\n");
}

Terminal::~Terminal()
{
    cancela_.reset();
    pago_.reset();
    impresion_.reset();
    mesas_.reset();
    lista_.reset();
    intercambio_.reset();
    for (fb::Transaction *tr : {&dm_.trCaptura, &dm_.trConsultas, &dm_.trFlash, &dm_.trSeg})
        if (tr->active())
            tr->rollback();
    dm_.dbBDD_VD.disconnect();
    dm_.dbBDD_SEG.disconnect();
    ondoseg::cierraConexion();
    plat::setPausaImpresion(nullptr);
    plat::setBackend(nullptr);
}

// Signs in as the terminal's user, through the security library.
bool Terminal::entra()
{
    const QString registro = ondoseg::validaUsuario(9, usuarioTerminal(a_.numero),
                                                    ondoseg::encripta(claveTerminal(a_.numero).toUpper()));
    if (ondoseg::clasificaFirma(registro) != ondoseg::Firma::Registro) {
        anota({QStringLiteral("firma"), 0, Desenlace::Falla, registro});
        return false;
    }
    dm_.idUsuario = ondoseg::extraer(registro, 1).toInt();
    dm_.nombreUsuario = ondoseg::extraer(registro, 2);
    dm_.idPerfil = ondoseg::extraer(registro, 3).toInt();
    if (!ondoseg::permitido(9, dm_.idPerfil, 1001)) {
        anota({QStringLiteral("firma"), 0, Desenlace::Falla, QStringLiteral("sin 1001")});
        return false;
    }
    dm_.idSucursal = 1;
    dm_.fechaOperacion = QDateTime(QDate::currentDate(), QTime(0, 0));
    dm_.turno = 1;
    dm_.nombreTurno = QStringLiteral("Matutino");
    dm_.idCarta = 1;
    dm_.idArea = 1;
    dm_.terminalCaja = true;
    dm_.idCajero = dm_.idUsuario;
    dm_.nombreCajero = dm_.nombreUsuario;
    dm_.tiempoEsperaTM = 5;
    dm_.fijaListasDelDia();

    lista_ = std::make_unique<ListaCuentas>(dm_);
    mesas_ = std::make_unique<ComandosMesa>(dm_, preguntas_, marco_, *lista_);
    impresion_ = std::make_unique<ComandosImpresion>(dm_, preguntas_, marco_, *lista_);
    pago_ = std::make_unique<ComandosPago>(dm_, preguntas_, marco_, *lista_,
                                           [this](PagaCta &p) { return cajero_ && cajero_(p); });
    cancela_ = std::make_unique<ComandosCancela>(
        dm_, preguntas_, marco_, *lista_,
        [this](CancelaCta &c) {
            if (dialogoCta_)
                dialogoCta_(c);
        },
        [this](CancelaProd &p) {
            if (dialogoProd_)
                dialogoProd_(p);
        });
    intercambio_ = std::make_unique<Intercambio>(dm_);
    return true;
}

void Terminal::anota(const Muestra &m)
{
    const char *d = m.desenlace == Desenlace::Bien ? "bien" : m.desenlace == Desenlace::Rechazo ? "rechazo" : "falla";
    QString nota = m.nota;
    nota.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
    out_ << m.accion << '\t' << QString::number(m.ms, 'f', 3) << '\t' << d << '\t' << nota << '\t'
         << QString::number(m.pausaMs, 'f', 0) << '\n';
    out_.flush();
}

Desenlace Terminal::mide(const char *accion, const std::function<Desenlace()> &f)
{
    const qsizetype fallosAntes = preguntas_.fallas().size();
    const int bloqueosAntes = preguntas_.bloqueos;
    const qsizetype mensajesAntes = preguntas_.guion().mensajes().size();
    Desenlace d = Desenlace::Falla;
    QString nota;
    const double pausasAntes = pausasImpresora_;
    const auto t0 = std::chrono::steady_clock::now();
    try {
        d = f();
    } catch (const std::exception &e) {
        d = Desenlace::Falla;
        nota = QString::fromUtf8(e.what());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // A question nobody expected is a fault; one about a check another
    // terminal holds is the lock at work.
    preguntas_.limpia();
    const QStringList fallos = preguntas_.fallas().mid(fallosAntes);
    if (!fallos.isEmpty()) {
        d = Desenlace::Falla;
        nota += fallos.join(QStringLiteral("; "));
    }
    if (d == Desenlace::Rechazo && nota.isEmpty()) {
        const QStringList m = preguntas_.guion().mensajes().mid(mensajesAntes);
        nota = preguntas_.bloqueos > bloqueosAntes ? QStringLiteral("cuenta en otra terminal")
                                                   : m.isEmpty() ? QString() : m.last();
    }
    anota({QString::fromLatin1(accion), ms, d, nota, pausasImpresora_ - pausasAntes});
    return d;
}

// Between two actions of a paced terminal, a moment of the user's own: up
// to 250 ms, less where the terminal's share of the pace leaves less time
// for a check's dozen actions.
void Terminal::pausa()
{
    if (a_.ritmo <= 0 || !a_.pausas)
        return;
    const int hasta = std::clamp(int(a_.terminales / a_.ritmo * 1000.0 / 24.0), 10, 250);
    QThread::msleep(std::uniform_int_distribution<int>(hasta / 5, hasta)(azar_));
}

std::optional<int> Terminal::folioDeMesa(const QString &mesa)
{
    lista_->refresca();
    if (const FilaCuenta *f = lista_->buscaEnTodas(mesa))
        return f->folio;
    return std::nullopt;
}

bool Terminal::pide(int lineas, int n)
{
    // Starters and mains at the kitchen (mains offer options), desserts at
    // their own location, drinks at the bar.
    static const int productos[] = {1, 5, 14, 12, 6, 21, 2, 8, 16, 11, 9, 19, 3, 10, 23, 13};
    auto captura = std::make_unique<Captura>(dm_, preguntas_, marco_, mesas_->tomaParaCaptura());
    bool bien = mide("captura", [&] {
                    captura->alMostrar();
                    ServicioCaptura servicio(dm_);
                    for (int i = 0; i < lineas; ++i) {
                        const auto p = servicio.producto(productos[size_t(n * 3 + i) % std::size(productos)]);
                        if (!p)
                            return Desenlace::Falla;
                        captura->productos = {*p};
                        preguntas_.producto = [i](DatosProd &d) {
                            if (i % 2 == 0 && !d.ofrecidas.empty())
                                d.agregaOpcion(0);
                            return d.acepta() == DatosProd::Resultado::Aceptado;
                        };
                        captura->agregaProducto(0);
                    }
                    return captura->nuevas().size() == size_t(lineas) ? Desenlace::Bien : Desenlace::Falla;
                }) == Desenlace::Bien;
    if (bien)
        bien = mide("envio", [&] {
                   return captura->envia() == Captura::Resultado::Salida ? Desenlace::Bien : Desenlace::Falla;
               }) == Desenlace::Bien;
    if (!captura->terminada())
        captura->abandona();
    return bien;
}

// One check from the table to the payment.
bool Terminal::ciclo(int n)
{
    const QString mesa = QStringLiteral("T%1-%2").arg(a_.numero).arg(QString::number(n, 36).toUpper());
    const int metodo = n % 4; // cash, card, dollars, credit and cash
    const bool credito = metodo == 3;

    if (mide("mesa", [&] {
            preguntas_.textos = {mesa};
            preguntas_.cuenta = [credito](DatosCuenta &d) {
                d.personas = QStringLiteral("2");
                if (credito) {
                    d.cliente = QStringLiteral("1");
                    d.enterCliente();
                }
                return d.acepta() == DatosCuenta::Resultado::Aceptado;
            };
            return mesas_->aMesa() == ComandosMesa::Resultado::Captura ? Desenlace::Bien : Desenlace::Falla;
        }) != Desenlace::Bien)
        return false;
    pausa();
    if (!pide(6, n))
        return false;
    pausa();
    std::optional<int> folio;
    mide("refresco", [&] {
        // The neighbour may have paid or cancelled it meanwhile (disputa).
        folio = folioDeMesa(mesa);
        return folio ? Desenlace::Bien : Desenlace::Rechazo;
    });
    if (!folio)
        return false;
    pausa();

    // A second order on the check.
    lista_->localizaFolio(*folio);
    if (mide("abre_cuenta", [&] {
            return mesas_->aCaptura() == ComandosMesa::Resultado::Captura ? Desenlace::Bien : Desenlace::Rechazo;
        }) == Desenlace::Bien)
        pide(3, n + 1);
    pausa();

    // The neighbour's open check gets an order too; whoever holds it first
    // has it, the other is refused by the lock.
    if (a_.terminales > 1 && n % 3 == 0) {
        const int vecino = a_.numero % a_.terminales + 1;
        lista_->refresca();
        const QString prefijo = QStringLiteral("T%1-").arg(vecino);
        for (const FilaCuenta &f : lista_->filas()) {
            if (!f.mesa.startsWith(prefijo))
                continue;
            lista_->localizaFolio(f.folio);
            if (mide("abre_cuenta", [&] {
                    return mesas_->aCaptura() == ComandosMesa::Resultado::Captura ? Desenlace::Bien
                                                                                   : Desenlace::Rechazo;
                }) == Desenlace::Bien)
                pide(2, n + 2);
            break;
        }
        pausa();
    }

    if (n % 3 == 1) {
        // A line cancelled with the first reason.
        lista_->localizaFolio(*folio);
        lista_->fijaLineaActual(0);
        dialogoProd_ = [](CancelaProd &p) {
            p.cantidad = QStringLiteral("1");
            if (!p.motivos.empty())
                p.cambiaMotivo(p.motivos.front().id);
            p.acepta();
        };
        mide("cancela_linea", [&] {
            return cancela_->ar() == ComandosCancela::Resultado::Hecho ? Desenlace::Bien : Desenlace::Rechazo;
        });
        pausa();
    } else if (n % 3 == 2) {
        // A line moved to a new table, and that table merged back.
        const QString otra = QStringLiteral("M%1-%2").arg(a_.numero).arg(QString::number(n, 36).toUpper());
        lista_->localizaFolio(*folio);
        lista_->fijaLineaActual(0);
        dialogoProd_ = [otra](CancelaProd &p) {
            p.cantidad = QStringLiteral("1");
            p.mesa = otra;
            p.acepta();
        };
        const bool movida = mide("mueve_linea", [&] {
                                return cancela_->aProdMover() == ComandosCancela::Resultado::Hecho ? Desenlace::Bien
                                                                                                   : Desenlace::Rechazo;
                            }) == Desenlace::Bien;
        pausa();
        if (movida && folioDeMesa(otra)) {
            lista_->localizaMesa(otra);
            mide("une", [&] {
                // Renamed to the first table: both tables' orders join.
                preguntas_.cuenta = [mesa](DatosCuenta &d) {
                    d.mesa = mesa;
                    return d.acepta() == DatosCuenta::Resultado::Aceptado;
                };
                return cancela_->aCtaCambiar() == ComandosCancela::Resultado::Hecho ? Desenlace::Bien
                                                                                     : Desenlace::Rechazo;
            });
            pausa();
        }
    }

    // A check another terminal holds is tried again a moment later, as a
    // cashier would, up to three times.
    const auto conReintentos = [&](const char *accion, const std::function<Desenlace()> &f) {
        for (int intento = 0; intento < 3; ++intento) {
            lista_->refresca();
            lista_->localizaFolio(*folio);
            const Desenlace d = mide(accion, f);
            if (d != Desenlace::Rechazo)
                return d == Desenlace::Bien;
            QThread::msleep(300);
        }
        return false;
    };
    const auto imprime = [&] {
        return conReintentos("imprime", [&] {
            return impresion_->aImprime() == ComandosImpresion::Resultado::Impreso ? Desenlace::Bien
                                                                                 : Desenlace::Rechazo;
        });
    };
    if (!imprime())
        return false;
    pausa();
    if (a_.terminales > 1 && n % 2 == 0) {
        disputa(n);
        pausa();
    }

    cajero_ = [metodo](PagaCta &p) {
        p.alMostrar();
        const plat::Moneda total = p.totalPagar();
        switch (metodo) {
        case 0: // cash, a round note with change
            aplica(p, 1, QString::number(std::ceil(total.aDouble() / 100.0) * 100.0, 'f', 2));
            break;
        case 1:
            aplica(p, 2, texto(total), QStringLiteral("VOUCHER"));
            break;
        case 2: // dollars at the method's rate, rounded up
            aplica(p, 3, QString::number(std::ceil(total.aDouble() / 17.5), 'f', 2));
            break;
        default: { // half on the customer's credit, the rest in cash
            const plat::Moneda mitad = plat::Moneda::desdeCentavos(total.centavos() / 2);
            aplica(p, 4, texto(mitad));
            aplica(p, 1, texto(total - mitad));
        }
        }
        return p.paga() == PagaCta::Resultado::Cerrar;
    };
    // An order the neighbour sent meanwhile leaves the check unprinted: it
    // is printed again before the next try.
    for (int intento = 0; intento < 3; ++intento) {
        if (conReintentos("paga", [&] {
                return pago_->aPagarOp() == ComandosPago::Resultado::Pagado ? Desenlace::Bien : Desenlace::Rechazo;
            }))
            return true;
        if (!imprime())
            return false;
    }
    return false;
}

void Terminal::disputa(int n)
{
    const int vecino = a_.numero % a_.terminales + 1;
    lista_->refresca();
    const QString prefijo = QStringLiteral("T%1-").arg(vecino);
    std::optional<int> elegido;
    bool impresa = false;
    for (const FilaCuenta &f : lista_->filas())
        if (f.mesa.startsWith(prefijo)) {
            elegido = f.folio;
            impresa = f.impresa != 0;
        }
    if (!elegido)
        return;
    const int folio = *elegido;
    lista_->localizaFolio(folio);
    // Printed first where the neighbour has not printed it yet, taking it
    // over from the neighbour's capture or print when it holds it.
    if (!impresa && mide("imprime_ajena", [&] {
                        preguntas_.toma = true;
                        return impresion_->aImprime() == ComandosImpresion::Resultado::Impreso ? Desenlace::Bien
                                                                                             : Desenlace::Rechazo;
                    }) != Desenlace::Bien)
        return;
    lista_->refresca();
    if (!lista_->localizaFolio(folio))
        return;
    if (n % 4 == 0) {
        cajero_ = [](PagaCta &p) {
            p.alMostrar();
            aplica(p, 1, texto(p.totalPagar()));
            return p.paga() == PagaCta::Resultado::Cerrar;
        };
        mide("paga_ajena", [&] {
            preguntas_.toma = true;
            return pago_->aPagarOp() == ComandosPago::Resultado::Pagado ? Desenlace::Bien : Desenlace::Rechazo;
        });
    } else {
        dialogoCta_ = [](CancelaCta &c) { c.acepta(); };
        mide("cancela_ajena", [&] {
            preguntas_.toma = true;
            const bool hecha = cancela_->aCtaCancelar() == ComandosCancela::Resultado::Hecho &&
                               dm_.estadoCuenta(folio) == QStringLiteral("X");
            return hecha ? Desenlace::Bien : Desenlace::Rechazo;
        });
        dialogoCta_ = nullptr;
    }
}

// A counter sale paid in cash, and every other time a return of one piece
// paid again.
void Terminal::venta(int n)
{
    int folio = 0;
    mide("venta", [&] {
        Ventas v(dm_, preguntas_, dialogosVentas_, marco_, *intercambio_);
        v.alMostrar(ajustesVentas_);
        v.codigoTexto = QStringLiteral("2");
        v.teclaCantidad();
        v.codigoTexto = QStringLiteral("7501055300075");
        v.enter();
        if (v.lineas().empty())
            return Desenlace::Falla;
        v.pagar();
        if (v.enVenta())
            return Desenlace::Falla;
        fb::Transaction &tr = dm_.trConsultas;
        folio = fb::selectOne(tr, QStringLiteral("select max(folio) from t_cuentas_enc where id_sucursal = 1 "
                                                 "and id_cajero = :c and estado_actual = 'C'"),
                              {{QStringLiteral("c"), dm_.idUsuario}})
                    .value(0)
                    .toInt();
        tr.commit();
        return folio > 0 ? Desenlace::Bien : Desenlace::Falla;
    });
    if (folio == 0 || n % 2 == 1)
        return;
    pausa();
    mide("devolucion", [&] {
        Ventas v(dm_, preguntas_, dialogosVentas_, marco_, *intercambio_);
        v.alMostrar(ajustesVentas_);
        preguntas_.textos = {QString::number(folio)};
        v.devolucion();
        if (!v.modoDevolucion())
            return Desenlace::Falla;
        preguntas_.textos = {QStringLiteral("1")};
        v.dobleClic(0);
        v.pagar();
        return v.modoDevolucion() ? Desenlace::Falla : Desenlace::Bien;
    });
}

void Terminal::trabaja()
{
    using namespace std::chrono;
    const auto relojInicio = system_clock::time_point(milliseconds(a_.inicioMs));
    std::this_thread::sleep_until(relojInicio);
    const auto inicio = steady_clock::now();
    const auto fin = inicio + seconds(a_.segundos);
    // Paced: each terminal starts a check every terminales / ritmo seconds,
    // the terminals spread evenly over that interval.
    const double intervalo = a_.ritmo > 0 ? a_.terminales / a_.ritmo : 0;
    const auto desfase = duration<double>(intervalo * (a_.numero - 1) / a_.terminales);
    int pagadas = 0;
    for (int n = 0;; ++n) {
        const auto turno = inicio + duration_cast<steady_clock::duration>(desfase + duration<double>(intervalo * n));
        if (turno >= fin || (intervalo == 0 && steady_clock::now() >= fin))
            break;
        std::this_thread::sleep_until(turno);
        if (ciclo(n))
            ++pagadas;
        if (n % 4 == 3)
            venta(n / 4);
    }
    const double segundos = duration<double>(steady_clock::now() - inicio).count();
    anota({QStringLiteral("fin"), segundos * 1000.0, Desenlace::Bien, QString::number(pagadas)});
}

} // namespace

int corre(const Ajustes &a)
{
    fb::initEnvironment();
    Terminal t(a);
    if (!t.entra())
        return 1;
    t.trabaja();
    return 0;
}

} // namespace carga
