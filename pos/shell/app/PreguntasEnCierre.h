// The front's questions as the program hands them to every screen: passed
// on to the real dialogs (or a script), until the program is ending on a
// termination signal. From then on nothing is shown: every question is
// answered as if its dialog had been closed, so that the commands on the
// way out run their cancel and no message comes up while the program ends.
#pragma once

#include "pos/shell/app/PreguntasFrente.h"

namespace vendaro {

class PreguntasEnCierre : public PreguntasFrente {
public:
    explicit PreguntasEnCierre(PreguntasFrente &preguntas) : preguntas_(preguntas) {}

    // True once the program is ending (plat::Senales::terminando).
    static bool callan();

    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override;
    QString pideTexto(bool oculto, const QString &mensaje, bool permiteVacio, bool numerico) override;
    Supervisor autoriza(int proceso) override;
    EleccionBusqueda busca(const PeticionBusqueda &peticion) override;
    bool datosCuenta(DatosCuenta &datos) override;
    QString pideTarjetaCliente() override;
    bool datosProducto(DatosProd &datos) override;

private:
    PreguntasFrente &preguntas_;
};

} // namespace vendaro
