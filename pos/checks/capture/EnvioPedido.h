// "Enviar pedido": the order being captured becomes stored data and kitchen
// orders. A new check draws its number; lines, options, header and total
// are committed together; only then is a new table's name released and the
// kitchen orders printed, one per print location with lines of its own, on
// a 40- or a 31-column roll. A printer that fails never undoes the order:
// one message names the locations that failed and the lines that reached no
// kitchen.
#pragma once

#include "platform/Moneda.h"
#include "pos/checks/capture/DatosProd.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/shell/data/CuentaEnCurso.h"

#include <optional>
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QStringList>

#include <vector>

namespace vendaro {

class Marco;
class PreguntasFrente;
class Tdm;

// The operating date as the paper prints it: "dd/mmm/yy" with the Spanish
// month ("10/mar/26"); empty for no date.
QString fechaCorta(const QDate &d);
// A time as the paper prints it: "hh:mm am/pm".
QString horaCorta(const QTime &t);
// The printer's control bytes held by the working context, or the default
// ones written in escape notation when the context holds none.
QByteArray control(const QByteArray &delContexto, const char *notacion);
// A kitchen order's bytes as one printer job: the double-height string in
// front when the location prints that way, and the normal-print string
// after, so the job always leaves the printer in normal print and no type
// change travels as a job of its own.
QByteArray comandaConTipo(const QByteArray &texto, bool dobleAlto, const QByteArray &escDobleAlto,
                          const QByteArray &escNormal);

class EnvioPedido {
public:
    enum class Resultado {
        Enviado,  // stored and printed (failures shown)
        SinMesa,  // no table name: the error is shown; the caller cancels
        SinLineas, // nothing new: the caller cancels the capture
        Tomada,    // another terminal took the check over: nothing stored,
                   // the caller cancels the capture
        MesaOcupada // a new check's table name is open on another terminal:
                    // nothing stored, told; the capture stays with its lines
                    // (under the other name the user gave, when free)
    };

    // The window shows a working note while the order is stored.
    EnvioPedido(Tdm &dm, PreguntasFrente &preguntas, Marco &marco);

    // Sends the new lines of the capture of `cuenta`; a new check gets its
    // number there and its remarks are cleared once printed. Database
    // errors are thrown with nothing stored (a new check's number is then
    // skipped) and logged. A new check whose name another terminal opened
    // meanwhile is not stored: the user is told and asked for another name.
    Resultado envia(CuentaEnCurso &cuenta, std::vector<LineaCaptura> nuevas);

    // After a send: the check's number and total, the print locations that
    // failed and the lines that reached no kitchen.
    int folio = 0;
    plat::Moneda total;
    QStringList lugaresFallidos;
    QStringList lineasSinEnviar;
    // The text added to the take-away ticket (the delivery block and foot).
    QString textoEntrega;

private:
    // After a refused send of a new check: when an open check carries its
    // name now, says so, asks for another name and reserves it.
    bool mesaTomada(CuentaEnCurso &cuenta);
    // Takes a new check's number and stores the order in one commit; the
    // print locations read in it, or nothing when another terminal took the
    // check over (and then nothing is stored).
    std::optional<std::vector<LugarImpresion>> guarda(CuentaEnCurso &cuenta, const std::vector<LineaCaptura> &nuevas);
    QString encabezado(const CuentaEnCurso &cuenta) const;
    void imprime(const CuentaEnCurso &cuenta, const std::vector<LineaCaptura> &lineas,
                 const std::vector<LugarImpresion> &lugares);

    // The branch parameters of printing, read before the commit.
    struct Parametros {
        int lineasTicket = 0;
        bool precioComanda = false, comensalComanda = false, copia = false, datosCliente = false;
        int idImpSd = 0;
    };

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    ServicioCaptura servicio_;
    Parametros parametros_;
};

} // namespace vendaro
