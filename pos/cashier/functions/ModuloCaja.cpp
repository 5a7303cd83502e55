#include "pos/cashier/functions/ModuloCaja.h"

#include "pos/cashier/functions/TfmFuncCaja.h"
#include "pos/checks/ModuloCuentas.h"
#include "pos/checks/TfmImprimeCta.h"
#include "pos/shell/app/Programa.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/data/Codigos.h"

#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"

#include <QCoreApplication>
#include <QTimer>

namespace vendaro {

std::function<void(Programa &)> ModuloCaja::instala(ExtrasCaja extras, std::function<void(Programa &, FuncCaja &)> ajusta)
{
    return [extras = std::move(extras), ajusta = std::move(ajusta)](Programa &p) {
        p.fmPadre->registraPantalla(pantalla::kFuncionesCaja, [&p, extras, ajusta](TfmPadre &padre, QWidget *area) -> QWidget * {
            auto *fm = new TfmFuncCaja(*p.dm, p.preguntas(), padre, extras, area);
            FuncCaja &l = fm->logica();
            l.carpetaPrograma = QCoreApplication::applicationDirPath() + u'/';
            // The commands run once the link's handler has returned: they may
            // switch screens, which closes this one.
            l.comando = [&p](const QString &nombre) {
                QTimer::singleShot(0, p.fmPadre, [&p, nombre] {
                    if (ModuloCuentas *m = ModuloCuentas::de(p))
                        m->ejecuta(nombre);
                });
            };
            // The re-print of a paid check by folio, with its print-check
            // dialog over the main window; its close leads to the open-checks
            // screen, and the cashier comes back here.
            l.reimprimeFolio = [&p] {
                QTimer::singleShot(0, p.fmPadre, [&p] {
                    ModuloCuentas *m = ModuloCuentas::de(p);
                    if (!m)
                        return;
                    const bool ok = protege(p.preguntas(), [&] {
                        if (m->impresion().reimprimeFolio() != ComandosImpresion::Resultado::Dialogo ||
                            !m->impresion().dialogo)
                            return;
                        std::unique_ptr<ImprimeCta> logica = std::move(m->impresion().dialogo);
                        TfmImprimeCta dialogo(*logica, p.preguntas(), p.fmPadre);
                        dialogo.exec();
                    });
                    Q_UNUSED(ok);
                    if (!p.fmPadre->cerrado() && p.fmPadre->numeroPantalla() != pantalla::kFuncionesCaja)
                        p.fmPadre->cambiaPantalla(pantalla::kFuncionesCaja);
                });
            };
            if (ajusta)
                ajusta(p, l);
            return fm;
        });
    };
}

} // namespace vendaro
