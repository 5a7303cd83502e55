// The eight simple catalog windows: their captions, titles, record rows and
// list columns over TfmCatBase. Their rules are in Simples.h.
#pragma once

#include "backoffice/app/TfmBase.h"

namespace vendaroad {

#define VENDAROAD_VENTANA(Clase)                                  \
    class Clase : public TfmCatBase {                             \
    public:                                                       \
        explicit Clase(TdmCat &dm, QWidget *parent = nullptr);    \
    };

VENDAROAD_VENTANA(TfmAreas)
VENDAROAD_VENTANA(TfmUnidades)
VENDAROAD_VENTANA(TfmMovCaja)
VENDAROAD_VENTANA(TfmLugaresImp)
VENDAROAD_VENTANA(TfmFormasPago)
VENDAROAD_VENTANA(TfmDatosGen)
VENDAROAD_VENTANA(TfmFactFolios)
VENDAROAD_VENTANA(TfmClientes)

#undef VENDAROAD_VENTANA

} // namespace vendaroad
