#include "pos/cashier/functions/ModuloCaja.h"

#include "pos/cashier/functions/TfmFuncCaja.h"
#include "pos/checks/ModuloCuentas.h"
#include "pos/checks/TfmImprimeCta.h"
#include "pos/shell/app/Programa.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/data/Codigos.h"

#include <QCoreApplication>

namespace vendaro {

std::function<void(Programa &)> ModuloCaja::instala(ExtrasCaja extras, std::function<void(Programa &, FuncCaja &)> ajusta)
{
    return [extras = std::move(extras), ajusta = std::move(ajusta)](Programa &p) {
        p.fmPadre->registraPantalla(pantalla::kFuncionesCaja, [&p, extras, ajusta](TfmPadre &padre, QWidget *area) -> QWidget * {
            auto *fm = new TfmFuncCaja(*p.dm, p.preguntas(), padre, extras, area);
            FuncCaja &l = fm->logica();
            l.carpetaPrograma = QCoreApplication::applicationDirPath() + u'/';
            l.comando = [&p](const QString &nombre) {
                if (ModuloCuentas *m = ModuloCuentas::de(p))
                    m->ejecuta(nombre);
            };
            // The re-print of a paid check by folio, with its print-check
            // dialog shown over the main window.
            l.reimprimeFolio = [&p] {
                ModuloCuentas *m = ModuloCuentas::de(p);
                if (!m)
                    return;
                if (m->impresion().reimprimeFolio() != ComandosImpresion::Resultado::Dialogo || !m->impresion().dialogo)
                    return;
                std::unique_ptr<ImprimeCta> logica = std::move(m->impresion().dialogo);
                TfmImprimeCta dialogo(*logica, p.preguntas(), p.fmPadre);
                dialogo.exec();
                p.fmPadre->muestraMenuIzquierdo(false);
            };
            if (ajusta)
                ajusta(p, l);
            return fm;
        });
    };
}

} // namespace vendaro
