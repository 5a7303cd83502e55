// The questions of the front asked through its long-lived touch dialogs.
#pragma once

#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/PreguntasTouch.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace vendaro {

class TfmAutoriza;
class TfmBuscar;

class PreguntasFrenteTouch : public PreguntasFrente {
public:
    // The dialogs are created after this object (in the program's order)
    // and handed in as they appear; they stay owned by the program.
    void fijaMensajes(TfmMsg *msg, TfrmTecladoNum *num, TfrmTecladoAlfa *alfa);
    void fijaAutoriza(TfmAutoriza *fm) { autoriza_ = fm; }
    void fijaBuscar(TfmBuscar *fm) { buscar_ = fm; }
    // The check-header and customer-card dialogs of the checks module.
    void fijaDatosCuenta(std::function<bool(DatosCuenta &)> dialogo) { datosCuenta_ = std::move(dialogo); }
    void fijaTarjeta(std::function<QString()> dialogo) { tarjeta_ = std::move(dialogo); }
    void fijaDatosProducto(std::function<bool(DatosProd &)> dialogo) { datosProducto_ = std::move(dialogo); }

    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override;
    QString pideTexto(bool oculto, const QString &mensaje, bool permiteVacio, bool numerico) override;
    Supervisor autoriza(int proceso) override;
    EleccionBusqueda busca(const PeticionBusqueda &peticion) override;
    bool datosCuenta(DatosCuenta &datos) override;
    QString pideTarjetaCliente() override;
    bool datosProducto(DatosProd &datos) override;

private:
    std::unique_ptr<PreguntasTouch> touch_;
    QPointer<TfmAutoriza> autoriza_;
    QPointer<TfmBuscar> buscar_;
    std::function<bool(DatosCuenta &)> datosCuenta_;
    std::function<QString()> tarjeta_;
    std::function<bool(DatosProd &)> datosProducto_;
};

} // namespace vendaro
