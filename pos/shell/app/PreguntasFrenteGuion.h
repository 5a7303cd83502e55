// The front's questions answered by a script, so that screen logic runs in
// tests without a person: messages and keyboards as PreguntasGuion answers
// them, the supervisor authorisation with a queued user and password (or a
// closed dialog), and the search with a queued text and a chosen row.
#pragma once

#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/PreguntasGuion.h"

#include <QQueue>

#include <functional>
#include <memory>

namespace vendaro {

class Autorizacion;
class Busqueda;
class Tdm;

class PreguntasFrenteGuion : public PreguntasFrente {
public:
    explicit PreguntasFrenteGuion(Tdm &dm);
    ~PreguntasFrenteGuion() override;

    PreguntasGuion &guion() { return guion_; }

    // Queues the next authorisation: the supervisor's user and password
    // typed and "Autorizar" pressed, or the dialog closed by its close box.
    PreguntasFrenteGuion &respondeAutoriza(const QString &usuario, const QString &contrasena);
    PreguntasFrenteGuion &cierraAutoriza();
    // Queues the next search: the text searched (none: only the initial
    // text), then the row accepted, or -1 for "Cancelar".
    PreguntasFrenteGuion &respondeBusca(const QString &texto, int fila);
    PreguntasFrenteGuion &respondeBuscaInicial(int fila);
    // Queues what the user does in the next check-header dialog: the
    // function edits the prepared logic and answers whether "Aceptar"
    // closed it (it calls acepta() itself).
    PreguntasFrenteGuion &respondeDatosCuenta(std::function<bool(DatosCuenta &)> usuario);
    // Queues the code read by the next customer-card dialog.
    PreguntasFrenteGuion &respondeTarjeta(const QString &codigo);
    // Queues what the user does in the next product-line dialog: the
    // function works the prepared logic and answers whether "Aceptar"
    // closed it.
    PreguntasFrenteGuion &respondeDatosProducto(std::function<bool(DatosProd &)> usuario);

    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override;
    QString pideTexto(bool oculto, const QString &mensaje, bool permiteVacio, bool numerico) override;
    Supervisor autoriza(int proceso) override;
    EleccionBusqueda busca(const PeticionBusqueda &peticion) override;
    bool datosCuenta(DatosCuenta &datos) override;
    QString pideTarjetaCliente() override;
    bool datosProducto(DatosProd &datos) override;

    // Rows the last scripted search listed.
    int filasUltimaBusqueda() const { return filasUltimaBusqueda_; }
    // Questions asked without a queued answer, of every kind.
    QStringList fallos() const;

private:
    struct Autoriza {
        bool cierra;
        QString usuario, contrasena;
    };
    struct Busca {
        bool conTexto;
        QString texto;
        int fila;
    };
    PreguntasGuion guion_;
    std::unique_ptr<Autorizacion> autorizacion_;
    std::unique_ptr<Busqueda> busqueda_;
    QQueue<Autoriza> autorizaciones_;
    QQueue<Busca> busquedas_;
    QQueue<std::function<bool(DatosCuenta &)>> datosCuenta_;
    QQueue<QString> tarjetas_;
    QQueue<std::function<bool(DatosProd &)>> datosProducto_;
    QStringList fallos_;
    int filasUltimaBusqueda_ = 0;
};

} // namespace vendaro
