/*
 * Builds one shared ComandosCancela over the program's data module, questions, main frame and the
 * checks module's list. Its two dialog callbacks show TfmCancelaCta or TfmCancelaProd modally over
 * the main window. The five commands are registered by name in the checks module, and each named
 * button of the main window that exists is then wired to run its command through that module. Each
 * registered lambda holds a copy of the shared pointer, so the commands live as long as any
 * registration keeps them.
 */
#include "pos/checks/cancel/ModuloCancela.h"

#include "pos/checks/ModuloCuentas.h"
#include "pos/checks/cancel/CancelaCta.h"
#include "pos/checks/cancel/CancelaProd.h"
#include "pos/checks/cancel/ComandosCancela.h"
#include "pos/checks/cancel/TfmCancelaCta.h"
#include "pos/checks/cancel/TfmCancelaProd.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <memory>

namespace vendaro {

void instalaCancelaciones(ModuloCuentas &modulo, Programa &programa)
{
    // The dialog lambdas keep a pointer to the program rather than a copy, so they reach its
    // questions and main window as they are when a dialog opens; the program must outlive the
    // commands.
    Programa *p = &programa;
    auto comandos = std::make_shared<ComandosCancela>(
        *programa.dm, programa.preguntas(), *programa.fmPadre, modulo.lista(),
        [p](CancelaCta &logica) {
            TfmCancelaCta fm(logica, p->preguntas(), p->fmPadre);
            fm.exec();
        },
        [p](CancelaProd &logica) {
            TfmCancelaProd fm(logica, p->preguntas(), p->fmPadre);
            fm.exec();
        });
    modulo.agregaComando(QStringLiteral("aCtaCancelarExecute"), [comandos] { comandos->aCtaCancelar(); });
    modulo.agregaComando(QStringLiteral("arExecute"), [comandos] { comandos->ar(); });
    modulo.agregaComando(QStringLiteral("aProdMoverExecute"), [comandos] { comandos->aProdMover(); });
    modulo.agregaComando(QStringLiteral("aCtaCambiarExecute"), [comandos] { comandos->aCtaCambiar(); });
    modulo.agregaComando(QStringLiteral("aReImprimeExecute"), [comandos] { comandos->aReImprime(); });
    const std::pair<const char *, const char *> botones[] = {
        {"fbtnCancelar", "aCtaCancelarExecute"}, {"fbtnEliminar", "arExecute"},
        {"fbtnMover", "aProdMoverExecute"},      {"fbtnCambiarDatos", "aCtaCambiarExecute"},
        {"fbtnReimprimir", "aReImprimeExecute"},
    };
    ModuloCuentas *m = &modulo;
    for (const auto &[boton, comando] : botones) {
        TDsFancyButton *b = programa.fmPadre->boton(QString::fromLatin1(boton));
        // A button the main window does not have is skipped; its command stays registered and can
        // still be run by name.
        if (!b)
            continue;
        const QString nombre = QString::fromLatin1(comando);
        // The click goes through ejecuta by name, not straight to comandos, and m as the context
        // object means Qt drops the connection if the module is destroyed.
        QObject::connect(b, &TDsFancyButton::clicked, m, [m, nombre] { m->ejecuta(nombre); });
    }
}

} // namespace vendaro
