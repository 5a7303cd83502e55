// Shared fixture of the front's window tests: a fresh copy of the demo
// databases, the per-PC settings pointing at it, a data module connected to
// it, scripted questions and a main window stand-in that records what the
// screens ask of it.
#pragma once

#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrenteGuion.h"
#include "pos/shell/app/Programa.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/data/Tdm.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

namespace vendaro {

// Readable texts in the failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

// Runs `accion` on the dialog of type T once it is the active modal widget.
// A command draws its working note before it opens its dialog, and drawing
// the note runs the timers already due: the dialog is looked for again
// every 10 ms until it is up (about five seconds at most).
template <typename T>
void alAbrirse(std::function<void(T *)> accion, int intentos = 500)
{
    QTimer::singleShot(intentos == 500 ? 0 : 10, [accion = std::move(accion), intentos]() mutable {
        if (auto *fm = qobject_cast<T *>(QApplication::activeModalWidget()))
            accion(fm);
        else if (intentos > 0)
            alAbrirse<T>(std::move(accion), intentos - 1);
    });
}

class MarcoGuion : public Marco {
public:
    explicit MarcoGuion(Preguntas &p) : preguntas(p) {}

    void cambiaPantalla(int pantalla) override { pantallas.push_back(pantalla); }
    void muestraMenuIzquierdo(bool visible) override { menuVisible = visible; }
    void fijaTitulo(const QString &t) override { titulo = t; }
    void cargaImagenLogo(const QString &archivo) override { logos << archivo; }
    void indicaTrabajo(const QString &texto) override { trabajos << texto; }
    // A database step runs at once, as the program runs it beside the
    // window; the working note up at that moment is noted (empty: none).
    void ejecutaEnEspera(const std::function<void()> &paso) override
    {
        notasDePasos << (trabajos.isEmpty() ? QString() : trabajos.last());
        paso();
    }
    void muestraMenuPrincipal() override {}
    void fijaArrastre(bool) override {}
    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override
    {
        return preguntas.muestraMensaje(tipo, texto, teclas);
    }
    void cierraPrograma() override { cerrado = true; }
    void creaAcceso() override {}
    void fijaBanderaInicio(bool) override {}
    void modoMesero() override
    {
        mesero = true;
        titulo = QStringLiteral("TERMINAL DE MESERO");
    }
    void ocultaCerrarAcceso() override {}
    void muestraAcceso(const QString &) override {}

    Preguntas &preguntas;
    std::vector<int> pantallas;
    bool menuVisible = true;
    bool cerrado = false;
    bool mesero = false;
    QString titulo;
    QStringList logos;
    QStringList trabajos; // the working notes shown, an empty one when taken away
    QStringList notasDePasos; // the note up at each database step
};

// Demo users of the security database.
struct Usuario {
    QString nombre, clave;
    int perfil;
};
extern const Usuario kAdmin;   // ADMIN/admin, profile 1
extern const Usuario kCajero;  // CAJERO/1111, profile 2
extern const Usuario kMesero;  // MESERO/2222, profile 3

class FrenteBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Per-PC settings of the test (key "Vendaro"); written by SetUp.
    virtual QMap<QString, QString> ajustes() const { return {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")}}; }

    // The data module's connections pointed at the test's databases.
    void conectaDm();

    // Statements on the test's own connections, committed at once.
    QVariant valor(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});
    void ejecuta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});
    QVariant valorSeg(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});
    void ejecutaSeg(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});

    // Sets a parameter (tipo 0 general, or the branch id).
    void parametro(int tipo, const QString &nombre, const QString &valor);
    // Grants or withdraws a process of a profile of system 9.
    void permiso(int perfil, int proceso, bool concedido);
    int idUsuario(const QString &nombre);

    // Texts of the activity log lines (the part after the user name).
    QStringList bitacora() const;
    QStringList mensajes() { return preguntas->guion().mensajes(); }

    // The printers' pauses asked for (ms), in order: recorded instead of
    // waited out.
    std::vector<int> pausas() const;

    testdb::Files files;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<PreguntasFrenteGuion> preguntas;
    std::unique_ptr<MarcoGuion> marco;

private:
    mutable std::mutex pausasCandado_;
    std::vector<int> pausas_;
    fb::Database db_;
    fb::Database seg_;
};

// The whole front program started on the fixture's databases, with scripted
// questions: the walk-throughs and the start-up tests drive its real windows.
class ProgramaBase : public FrenteBase {
protected:
    void TearDown() override;
    // Starts the front with the settings now on disk (ending a program
    // started before), at the given size when one is given.
    void arranca(const QSize &tamano = {});
    // The modules the program starts with (none: the stand-in screens).
    virtual ModulosFrente modulos() const { return {}; }

    std::unique_ptr<Programa> programa;
    PreguntasFrenteGuion *guion = nullptr;
    TfmPadre *padre = nullptr;
};

// Processes pending events, deferred deletes included.
void procesaEventos();

// With VENDARO_CAPTURAS set to a folder, saves the window there as a
// picture (for a look by eye under a real display).
void captura(QWidget *ventana, const QString &nombre);

} // namespace vendaro
