// The back office in a process of its own, for the tests that end it with a
// signal: the real program (data modules, main window, the end on a signal)
// run as main() runs it, signed in from the command line with the ticket the
// test put in the environment. The test drives it through its standard
// input, one command a line, and reads "LISTO" on its standard output once a
// command is done; every message box is printed as "MENSAJE: <text>" and
// answered with its default button.
//
// Commands: "abre ACCION" (a main-window action, such as catAreas);
// "guarda TEXTO" ("Agregar" in the open catalog, TEXTO as its description,
// "Guardar"); "escribe TEXTO" ("Agregar" and TEXTO typed, left unsaved).
// Arguments: those of the program (user id, name, profile id).
#include "backoffice/app/Programa.h"
#include "backoffice/app/TfmBase.h"
#include "backoffice/app/Tppal.h"
#include "common/Dialogos.h"
#include "platform/Senales.h"
#include "platform/ondoseguridad/Boletos.h"
#include "tests/support/Ordenes.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

using namespace vendaroad;

namespace {

void escribe(const QString &linea)
{
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

class AvisosHijo : public comun::AvisosGuion {
public:
    int muestra(const comun::Aviso &aviso) override
    {
        escribe(QStringLiteral("MENSAJE: ") + aviso.texto);
        return comun::AvisosGuion::muestra(aviso);
    }
};

class Conductor : public QObject {
public:
    explicit Conductor(Tppal &ppal) : ppal_(ppal)
    {
        new testproc::LectorOrdenes(
            [this](const QString &linea) { ejecuta(linea.section(u' ', 0, 0), linea.section(u' ', 1)); }, this);
    }

private:
    TfmCatBase *catalogo() const
    {
        QMdiSubWindow *s = ppal_.area()->activeSubWindow();
        return s ? qobject_cast<TfmCatBase *>(s->widget()) : nullptr;
    }

    void ejecuta(const QString &orden, const QString &texto)
    {
        if (orden == QLatin1String("abre") && ppal_.accion(texto)) {
            ppal_.accion(texto)->trigger();
        } else if ((orden == QLatin1String("guarda") || orden == QLatin1String("escribe")) && catalogo()) {
            TfmCatBase *c = catalogo();
            c->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
            if (auto *e = qobject_cast<QLineEdit *>(c->editor(QStringLiteral("descripcion"))))
                e->setText(texto);
            if (orden == QLatin1String("guarda"))
                c->findChild<QPushButton *>(QStringLiteral("btGuardar"))->click();
        } else {
            escribe(QStringLiteral("ERROR: orden desconocida ") + orden);
        }
        QTimer::singleShot(0, this, [] { escribe(QStringLiteral("LISTO")); });
    }

    Tppal &ppal_;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AvisosHijo avisos;
    comun::fijaAvisos(&avisos);
    const QString boleto = qEnvironmentVariable(ondoseg::kVariableBoleto);
    qunsetenv(ondoseg::kVariableBoleto);
    fb::initEnvironment();
    plat::Senales senales;
    Tdm dm;
    TdmCat cat(dm);
    Tppal ppal(dm, cat, QApplication::arguments().mid(1), boleto);
    Conductor conductor(ppal);
    return ejecutaPrograma(ppal, senales);
}
