// The front in a process of its own, for the tests that end it with a
// signal or cut its server: the real program (main window, the checks
// module, the close on a signal) run as main() runs it, with scripted
// answers. The test drives it through its standard input, one command a
// line, and reads its standard output: "LISTO" once a command is done, or
// once the dialog it opened is up, and "MENSAJE: <text>" for every message
// the program asks to show.
//
// Commands: "firma USUARIO CLAVE"; "abre" (the start of operations opens the
// day); "mesa NOMBRE" (a new table through the header dialog, left in
// capture); "linea" (one product on the capture screen); "dialogo NOMBRE" (a
// new table whose header dialog is left open); "paga FOLIO" (the payment
// window of that check left open); "tick" (the open-checks timer);
// "pantalla" (prints "PANTALLA <number>" of the screen now shown).
// Argument: the working folder.
#include "pos/checks/DatosCuenta.h"
#include "pos/checks/ModuloCuentas.h"
#include "pos/checks/TfmCuentas.h"
#include "pos/checks/TfmDatosCta.h"
#include "pos/checks/capture/Captura.h"
#include "pos/checks/capture/TfmCaptura.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/checks/payment/TfmPagaCta.h"
#include "pos/shell/app/PreguntasFrenteGuion.h"
#include "pos/shell/app/Programa.h"
#include "pos/shell/app/TfmAcceso.h"
#include "pos/shell/app/TfmInicio.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "platform/Senales.h"
#include "platform/db/Firebird.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/print/Impresora.h"
#include "tests/support/Ordenes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace vendaro;

namespace {

void escribe(const QString &linea)
{
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Scripted answers that also tell the test every message asked for.
class PreguntasHijo : public PreguntasFrenteGuion {
public:
    using PreguntasFrenteGuion::PreguntasFrenteGuion;
    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override
    {
        escribe(QStringLiteral("MENSAJE: ") + QString(texto).replace(QLatin1Char('\r'), QLatin1Char(' ')));
        return PreguntasFrenteGuion::muestraMensaje(tipo, texto, teclas);
    }
};

class Conductor : public QObject {
public:
    Conductor(Programa &programa, PreguntasHijo &guion) : programa_(programa), guion_(guion)
    {
        new testproc::LectorOrdenes(
            [this](const QString &linea) { ejecuta(linea.split(u' ', Qt::SkipEmptyParts)); }, this);
    }

private:
    // "LISTO" from the event loop, that is once a dialog opened on the way
    // is up, or once the command is over. The open-checks screen's own
    // timer is put out of the way: the test ticks it with "tick", so that
    // what each command printed is its own.
    void listoAlVolver()
    {
        QTimer::singleShot(0, this, [this] {
            if (ModuloCuentas *m = ModuloCuentas::de(programa_))
                if (TfmCuentas *s = m->pantalla())
                    s->tmActualiza->setInterval(24 * 3600 * 1000);
            escribe(QStringLiteral("LISTO"));
        });
    }

    // "LISTO" once the payment window is up: the command draws its working
    // note (which spins the event loop) before it opens the window.
    void listoConPago(const std::shared_ptr<bool> &hecho)
    {
        QTimer::singleShot(10, this, [this, hecho] {
            if (*hecho)
                return;
            if (qobject_cast<TfmPagaCta *>(QApplication::activeModalWidget())) {
                *hecho = true;
                listoAlVolver();
                return;
            }
            listoConPago(hecho);
        });
    }

    void ejecuta(const QStringList &orden)
    {
        const QString c = orden.at(0);
        TfmPadre *padre = programa_.fmPadre;
        ModuloCuentas *modulo = ModuloCuentas::de(programa_);
        if (c == QLatin1String("firma") && orden.size() >= 3 && padre->acceso()) {
            TfmAcceso *acceso = padre->acceso();
            QTest::keyClicks(acceso->edUsuario, orden.at(1));
            QTest::keyClick(acceso->edUsuario, Qt::Key_Return);
            QTest::keyClicks(acceso->edContrasena, orden.at(2));
            listoAlVolver();
            QTest::keyClick(acceso->edContrasena, Qt::Key_Return);
        } else if (c == QLatin1String("abre")) {
            listoAlVolver();
            if (auto *inicio = qobject_cast<TfmInicio *>(padre->pantalla()))
                QTest::mouseClick(inicio->fbtnIniciar, Qt::LeftButton);
        } else if ((c == QLatin1String("mesa") || c == QLatin1String("dialogo")) && orden.size() >= 2) {
            const bool abierto = c == QLatin1String("dialogo");
            guion_.guion().respondeTexto(orden.at(1));
            auto *fm = static_cast<TfmDatosCta *>(programa_.fmDatosCta);
            // The command may spin the event loop before its dialog (the
            // working note while the name is reserved): "LISTO" comes from
            // the dialog's own loop, or once the command is over.
            const auto mostrado = std::make_shared<bool>(false);
            guion_.respondeDatosCuenta([this, abierto, fm, mostrado](DatosCuenta &d) {
                *mostrado = true;
                if (!abierto)
                    return d.acepta() == DatosCuenta::Resultado::Aceptado;
                listoAlVolver();
                return fm->ejecuta(d);
            });
            modulo->ejecuta(QStringLiteral("aMesaExecute"));
            if (!abierto || !*mostrado)
                listoAlVolver();
        } else if (c == QLatin1String("linea")) {
            if (auto *captura = qobject_cast<TfmCaptura *>(padre->pantalla())) {
                try {
                    captura->logica().productos = {*ServicioCaptura(*programa_.dm).producto(1)};
                    guion_.respondeDatosProducto(
                        [](DatosProd &d) { return d.acepta() == DatosProd::Resultado::Aceptado; });
                    captura->logica().agregaProducto(0);
                } catch (const std::exception &e) {
                    escribe(QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
                }
            }
            listoAlVolver();
        } else if (c == QLatin1String("paga") && orden.size() >= 2) {
            modulo->lista().localizaFolio(orden.at(1).toInt());
            // From the payment window's own loop, or once the command is over.
            const auto hecho = std::make_shared<bool>(false);
            listoConPago(hecho);
            modulo->ejecuta(QStringLiteral("aPagarOpExecute"));
            if (!*hecho) {
                *hecho = true;
                listoAlVolver();
            }
        } else if (c == QLatin1String("tick")) {
            if (TfmCuentas *s = modulo->pantalla())
                QMetaObject::invokeMethod(s->tmActualiza, "timeout", Qt::DirectConnection);
            listoAlVolver();
        } else if (c == QLatin1String("pantalla")) {
            escribe(QStringLiteral("PANTALLA ") + QString::number(padre->numeroPantalla()));
            listoAlVolver();
        } else {
            escribe(QStringLiteral("ERROR: orden desconocida ") + orden.join(u' '));
        }
    }

    Programa &programa_;
    PreguntasHijo &guion_;
};

} // namespace

int main(int argc, char **argv)
{
    fb::initEnvironment();
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    plat::Senales senales;
    int resultado = 0;
    {
        PreguntasHijo *guion = nullptr;
        Programa programa(
            [&guion](Tdm &dm) {
                guion = new PreguntasHijo(dm);
                guion->guion().setAceptaAvisos(true);
                return guion;
            },
            ModuloCuentas::modulos());
        programa.dm->fijaCarpetaTrabajo(QString::fromLocal8Bit(argv[1]));
        configuraImpresion(*programa.dm);
        Conductor conductor(programa, *guion);
        resultado = ejecutaPrograma(programa, senales);
        plat::setBitacoraImpresion({});
        fb::fijaBitacoraMotor({});
    }
    return plat::Senales::codigoSalida(resultado);
}
