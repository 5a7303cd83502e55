// The cashier screen's six report links: each checks its process code (a
// supervisor may allow it), reads the day's rows, shows a page report in the
// modal preview or prints a ticket report on the default printer followed by
// the paper cut, and writes its activity-log line.
//
// The cashier screen holds one InformesCaja and calls
//     informes.ejecuta(QStringLiteral("lbCtas"), filtros);
// from its report links (ExtrasCaja::informe).
#pragma once

#include "pos/cashier/ExtrasCaja.h"
#include "pos/cashier/reports/ServicioInformesCaja.h"

#include <QString>

#include <functional>

namespace plat {
struct Informe;
}

namespace vendaro {

class PreguntasFrente;
class Tdm;

class InformesCaja {
public:
    enum class Resultado {
        Hecho,       // shown or printed
        SinAcceso,   // the code was refused: "<code> - Acceso denegado!"
        SinMesero,   // tips without a waiter and without "Todos": nothing at all
        SinRespuesta, // products sold: neither 'S' nor 'N' (only the cut went out)
        Desconocido, // not a report link
    };

    InformesCaja(Tdm &dm, PreguntasFrente &preguntas);

    // Runs the report of a link ("lbCtas", "lbMovCaja", "lbImprimir",
    // "lbVentaProd", "lblOpciones", "lbOpcionesCta") with the screen's
    // choices. Database errors propagate (the screen's protege shows them).
    Resultado ejecuta(const QString &enlace, const FiltrosInformes &filtros);

    // Where the page reports go; the cashier screen's maker sets the modal
    // preview (from which the user prints or writes a PDF), a window this
    // logic does not reach. Unset, a page report goes nowhere.
    std::function<void(const plat::Informe &)> muestra;
    // The pause before the paper cut after a ticket report, in milliseconds.
    int pausaCorteMs = 250;

private:
    Resultado cuentasDia();
    Resultado movimientosCaja();
    Resultado propinas(const FiltrosInformes &f);
    Resultado productosVendidos(const FiltrosInformes &f);
    Resultado opcionesResumen(const FiltrosInformes &f);
    Resultado opcionesCuentas(const FiltrosInformes &f);

    QString lineaSucursal() const;
    QString lineaFecha(const QString &rotulo) const;
    QString lineaTurno(const FiltrosInformes &f) const;
    std::pair<int, int> turnos(const FiltrosInformes &f) const;
    int columnas();
    void imprime(const QByteArray &datos, const QString &documento);
    void cortaPapel();

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    ServicioInformesCaja servicio_;
};

// "dd/mmm/yyyy" with the Spanish month ("10/mar/2026").
QString fechaLarga(const QDate &fecha);
// The page reports' identification: the program's name in double quotes,
// the layout's name and the moment ("dd/mmm/yyyy hh:mm am/pm").
QString identInforme(const QString &archivo, const QDateTime &momento);

} // namespace vendaro
