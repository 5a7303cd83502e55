// The front as a whole: the main window, the data module and the dialogs
// that live for the whole run, created in the program's fixed order.
#pragma once

#include <functional>
#include <memory>

namespace plat {
class Senales;
}

namespace vendaro {

class PreguntasEnCierre;
class PreguntasFrente;
class PreguntasFrenteTouch;
class Tdm;
class TfmAutoriza;
class TfmBuscar;
class TfmCancelaCta;
class TfmCancelaProd;
class TfmDatosCta;
class TfmDatosProd;
class TfmMsg;
class TfmPadre;
class TfmPagaCta;
class TfmPrecios;
class TfmTarjetaCte;
class TfrmTecladoAlfa;
class TfrmTecladoNum;

class Programa;

// What the front's modules add as the program starts: the checks module's
// two dialogs (created at their place in the program's order) and, once
// every dialog exists, its screens and commands. A program without a module
// runs with stand-ins.
struct ModulosFrente {
    std::function<void(Programa &)> dialogoDatosCta;   // sets fmDatosCta
    std::function<void(Programa &)> dialogoTarjetaCte; // sets fmTarjetaCte
    std::function<void(Programa &)> dialogoDatosProd;  // sets fmDatosProd
    std::function<void(Programa &)> dialogoPagaCta;    // sets fmPagaCta
    std::function<void(Programa &)> dialogoPrecios;    // sets fmPrecios (counter sales)
    std::function<void(Programa &)> instala;

    // Adds a further module's installer; it runs after the ones before it,
    // so a later module can find what an earlier one registered.
    ModulosFrente &agrega(std::function<void(Programa &)> otro)
    {
        instala = [previo = std::move(instala), otro = std::move(otro)](Programa &p) {
            if (previo)
                previo(p);
            if (otro)
                otro(p);
        };
        return *this;
    }
};

class Programa {
public:
    // Without questions of its own, the front asks through its touch dialogs.
    // With them (a script), the dialogs are still created but not asked.
    // Either way nothing is asked once the program is ending on a signal.
    explicit Programa(std::function<PreguntasFrente *(Tdm &)> preguntas = {}, ModulosFrente modulos = {});
    ~Programa();
    Programa(const Programa &) = delete;
    Programa &operator=(const Programa &) = delete;

    PreguntasFrente &preguntas();
    // The touch questions, which the modules hand their dialogs.
    PreguntasFrenteTouch &preguntasTouch() { return *touch_; }

    TfmPadre *fmPadre = nullptr;
    Tdm *dm = nullptr;
    TfrmTecladoAlfa *frmTecladoAlfa = nullptr;
    TfrmTecladoNum *frmTecladoNum = nullptr;
    TfmMsg *fmMsg = nullptr;
    TfmDatosCta *fmDatosCta = nullptr;
    TfmAutoriza *fmAutoriza = nullptr;
    TfmPagaCta *fmPagaCta = nullptr;
    TfmCancelaCta *fmCancelaCta = nullptr;
    TfmDatosProd *fmDatosProd = nullptr;
    TfmCancelaProd *fmCancelaProd = nullptr;
    TfmTarjetaCte *fmTarjetaCte = nullptr;
    TfmPrecios *fmPrecios = nullptr;
    TfmBuscar *fmBuscar = nullptr;

private:
    std::unique_ptr<TfmPadre> padre_;
    std::unique_ptr<Tdm> dm_;
    std::unique_ptr<PreguntasFrenteTouch> touch_;
    std::unique_ptr<PreguntasFrente> propias_;
    std::unique_ptr<PreguntasEnCierre> preguntas_;
};

// The printer backend (the spool folder of VENDARO_SPOOL_DIR, or CUPS), and
// the activity log that records printing failures and the database's own
// texts of the errors shown in other words.
void configuraImpresion(Tdm &dm);

// Shows the main window and runs the front until it closes; returns the exit
// code. On a termination signal every loop is left, so that the commands on
// the way out (a dialog that was open ends as cancelled) give back what
// they hold while the connections are still up; then the main window closes
// by its signal road (pending work rolled back, table names released, the
// log line written) and the process ends here with 128 plus the signal.
int ejecutaPrograma(Programa &programa, plat::Senales &senales);

} // namespace vendaro
