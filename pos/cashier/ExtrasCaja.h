// What the cashier screen is given by the parts that live beside it: the
// cashier reports behind its report links, and the invoicing tab.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vendaro {

// The choices of the cashier screen's report groups, as values.
struct FiltrosInformes {
    bool poolPropinas = false; // "Pool de propinas" instead of "Informe de cuentas y propinas"
    bool todosMeseros = true;
    int idMesero = 0;
    bool todosGrupos = true;
    int idGrupo = 0;
    bool soloTurnoActual = false;
    bool todasOpciones = true;
    int idOpcion = 0;
};

struct ExtrasCaja {
    // A report link by its control name ("lbCtas", "lbMovCaja", "lbImprimir",
    // "lbVentaProd", "lblOpciones", "lbOpcionesCta") with the screen's choices.
    std::function<void(const QString &enlace, const FiltrosInformes &filtros)> informe;
    // The page of the "Clientes y Facturación" tab, made when the screen is.
    std::function<QWidget *(QWidget *padre)> paginaFacturacion;
    // The tab is left: the page lets go of what it edits.
    std::function<void(QWidget *pagina)> dejaFacturacion;
    // The tab is entered (after its process code passed): the page starts.
    std::function<void(QWidget *pagina)> entraFacturacion;
    // What the page's "Finalizar" leads to: the screen's "<< Regresar".
    std::function<void(QWidget *pagina, std::function<void()> regresa)> alRegresar;
};

} // namespace vendaro
