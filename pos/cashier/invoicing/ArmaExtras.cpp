// The cashier screen's seam filled in with the reports and invoicing.
#include "pos/cashier/invoicing/ArmaExtras.h"

#include "pos/cashier/invoicing/TfmFacturacion.h"
#include "pos/cashier/reports/InformesCaja.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/TecladoEnImpresion.h"
#include "platform/report/VistaPrevia.h"

#include <memory>

namespace vendaro {

ExtrasCaja armaExtrasCaja(Tdm &dm, PreguntasFrente &preguntas)
{
    ExtrasCaja extras;
    // The reports object sits behind a shared pointer because the `informe` lambda captures it by
    // value, so it lives as long as any copy of the returned extras; `dm` and `preguntas` are
    // captured by reference and must outlive those extras.
    auto informes = std::make_shared<InformesCaja>(dm, preguntas);
    // The print dialog's number boxes take the front's numeric keypad.
    informes->muestra = [&dm, &preguntas](const plat::Informe &inf) {
        plat::muestraVistaPrevia(inf, nullptr, [&dm, &preguntas](QDialog &d) { tecladoEnImpresion(d, dm, preguntas); });
    };
    extras.informe = [informes, &preguntas](const QString &enlace, const FiltrosInformes &filtros) {
        protege(preguntas, [&] { informes->ejecuta(enlace, filtros); });
    };
    extras.paginaFacturacion = [&dm, &preguntas](QWidget *padre) {
        return creaPaginaFacturacion(dm, preguntas, padre);
    };
    extras.dejaFacturacion = [](QWidget *pagina) { dejaFacturacion(pagina); };
    extras.entraFacturacion = [&preguntas](QWidget *pagina) {
        // qobject_cast gives null for any page that is not a TfmFacturacion, so only the invoicing
        // page gets the entry call.
        if (auto *f = qobject_cast<TfmFacturacion *>(pagina))
            protege(preguntas, [&] { f->alEntrarTab(); });
    };
    extras.alRegresar = [](QWidget *pagina, std::function<void()> regresa) {
        if (auto *f = qobject_cast<TfmFacturacion *>(pagina))
            QObject::connect(f, &TfmFacturacion::regresa, f, std::move(regresa));
    };
    return extras;
}

} // namespace vendaro
