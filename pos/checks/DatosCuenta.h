// The check-header dialog ("Datos de la cuenta") apart from its widgets:
// table name, diners, customer (by number, card, telephone or fax, or the
// search), waiter, work area and remarks, the keyboards of a touch terminal,
// and what "Aceptar" and "Cancelar" give back. The caller fills the fields
// and their enabled state (prepara... below), shows the dialog and reads the
// header it answered (cabecera()); an empty name there means it was
// cancelled.
#pragma once

#include "pos/checks/data/ServicioCuentas.h"

#include <QString>

#include <optional>
#include <vector>

namespace vendaro {

class PreguntasFrente;
class Tdm;

// The header a check is opened or changed with, as the dialog answers it.
struct CabeceraCuenta {
    QString mesa; // at most 8 characters; empty when the dialog was cancelled
    int comensales = 1;
    int idCliente = 0;
    QString nombreCliente;
    int idMesero = 0;
    QString nombreMesero;
    int idArea = 0;
    QString observaciones;
};

class DatosCuenta {
public:
    enum class Resultado {
        Listo,       // nothing more to do
        FocoCliente, // the customer number takes the focus
        FocoPersonas,
        FocoMesero,  // the waiter number was refused: it takes the focus
        FocoMesa,
        FocoObservaciones,
        Aceptado,    // "Aceptar" took the fields into the header: close
        Cancelado,   // "Cancelar": close
    };

    // The highest number of diners a check can hold.
    static constexpr int kMaxComensales = 255;
    // The most characters a table's name and the remarks can hold.
    static constexpr int kMaxMesa = 8;
    static constexpr int kMaxObservaciones = 255;

    DatosCuenta(Tdm &dm, PreguntasFrente &preguntas) : dm_(dm), servicio_(dm), preguntas_(preguntas) {}

    // Fields (texts as typed) and their state.
    QString mesa, personas, cliente, nomCliente, mesero, observaciones;
    std::optional<int> meseroLista, area;
    std::vector<ClaveTexto> meseros, areas;
    // The area list is enabled unless a waiter terminal's parameter locks it.
    bool mesaHabilitada = false, clienteHabilitado = false, meseroHabilitado = false, areaHabilitada = true;
    bool tarjetaVisible() const { return clienteHabilitado; }
    bool nomClienteHabilitado() const { return clienteHabilitado; }

    // The dialog filled for a new check named `mesa` (the table command):
    // customer 0, one diner, the signed-in user as waiter, the terminal's
    // area, and the enabling rules of the terminal kind.
    void preparaNueva(const QString &nombreMesa);
    // The dialog filled from an existing check (the change-data command).
    void preparaExistente(const FilaCuenta &fila);

    // Touch clicks: a keyboard when the terminal uses them (the diners' box
    // asks its number through the window's keyboards on fields).
    Resultado clicCliente();
    Resultado clicMesero();
    void clicMesa();
    void clicObservaciones();
    // The waiter chosen in the list.
    void cambiaMeseroLista(int idUsuario);
    // The waiter number typed in its box (left with Tab, Enter or a click):
    // the list follows it. A number that is no waiter of the list is
    // refused with a message, and the box goes back to the list's waiter.
    Resultado escribeMesero();
    // The customer number typed in its box, left with Enter, Tab or a
    // click: the name follows it. An empty box looks nothing up; a number
    // of no customer is refused with a message, and the box goes back to the
    // customer shown.
    Resultado enterCliente();
    // "Tarjeta": the card dialog, then the customer of that card code.
    Resultado tarjeta();
    // Click on the customer's name: the customer search. The customer chosen
    // there replaces the dialog's; a cancelled search keeps it.
    void clicNomCliente();

    // "Aceptar": the header takes the fields. Diners above 255, a waiter
    // number that is no waiter of the list and a customer number of no
    // customer are refused with a message; an empty customer number throws
    // ErrorConversion (the field starts at "0").
    Resultado acepta();
    // "Cancelar" (also Esc and any other close): a new check's name is
    // released; the header's name and remarks are emptied.
    Resultado cancela();

    // The header as the dialog left it: the prepared one until "Aceptar".
    const CabeceraCuenta &cabecera() const { return cabecera_; }
    // True once "Aceptar" took the fields.
    bool aceptada() const { return aceptada_; }

private:
    Resultado buscaPorNumero(const QString &texto, bool teclas);
    QString textoMesero(int id) const;
    bool esMesero(int id) const;

    Tdm &dm_;
    ServicioCuentas servicio_;
    PreguntasFrente &preguntas_;
    bool nueva_ = false; // a new check, whose name this terminal reserved
    int clienteMostrado_ = 0; // the customer whose name the dialog shows
    bool aceptada_ = false;
    CabeceraCuenta cabecera_;
};

} // namespace vendaro
