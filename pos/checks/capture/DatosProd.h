// The logic of the product-line dialog ("Opciones del producto"): the line
// being added to the order (quantity, course, seat, note), its CON/SIN
// options, the line amount under the two pricing modes (option prices added
// to the product's, or only the highest one counting), and the three
// guarded actions: a new price (1205), a courtesy (1204) and switching the
// product on or off in the menu (1207).
#pragma once

#include "platform/Moneda.h"

#include <QString>

#include <optional>
#include <vector>

namespace vendaro {

class PreguntasFrente;
class Tdm;

// An option offered for the product (its own first, then its group's).
struct OpcionOfrecida {
    int opGpoProd = 0;
    int idOpcion = 0;
    QString descripcion;
    int cantidad = 0;
    plat::Moneda precio;
};

// An option chosen for the line (or the courtesy mark).
struct OpcionElegida {
    int consecutivo = 0;
    int cantidad = 0;
    int idOpcion = 0;
    QString opcion; // "SIN " + name for a without option
    int conSin = 0; // 1 with, 2 without, 0 the courtesy mark
};

// The option id that marks a courtesy line.
inline constexpr int kOpcionCortesia = 10001;

// A line of the order being captured.
struct LineaCaptura {
    int comanda = 0;
    int partida = 0;
    int idProducto = 0;
    QString descripcion;
    int idGrupo = 0;
    plat::Moneda precio;
    plat::Cantidad cantidad;
    plat::Moneda importe;
    int tiempo = 0;
    int comensal = 0;
    QString nota;
    int idLugarImpresion = 0;
    int idAutoriza = 0; // the supervisor of a price change or courtesy, 0 none
    QString autoriza;
    std::vector<OpcionElegida> opciones;
};

class DatosProd {
public:
    enum class Resultado {
        Sigue,     // the dialog stays open
        Aceptado,  // closed by "Aceptar": the line joins the order
        Cancelado, // closed without a line
    };

    DatosProd(Tdm &dm, PreguntasFrente &preguntas);

    // Prepares the dialog for a line: the caller's title, whether the
    // product is active in the menu, whether it needs a note, the pricing
    // mode (true: option prices are added) and the offered options.
    void prepara(const LineaCaptura &linea, const QString &titulo, bool activo, bool requiereNota,
                 bool sumaPrecioOp, std::vector<OpcionOfrecida> ofrecidas);

    // A touch on an offered option; "SIN" applies to this one option.
    void agregaOpcion(int indiceOfrecida);
    // A double touch on a chosen option.
    void quitaOpcion(int indiceElegida);
    // The quantity from the numeric keyboard (an empty answer changes
    // nothing; not above 0 becomes 1), or typed into the field.
    void cantidadTeclado();
    void cantidadEscrita(plat::Cantidad cantidad);
    // The largest course and seat a line can hold (a course is one byte, a
    // seat a small integer).
    static constexpr int kMaxTiempo = 255;
    static constexpr int kMaxComensal = 32767;
    // Course, seat and note from the keyboards (only with on-screen keyboards).
    // A course or seat that is no whole number in its range is refused with
    // a message naming the field; the line keeps its value.
    void tiempoTeclado();
    void comensalTeclado();
    void notaTeclado();
    // The course and the seat typed in their boxes (keyboards off): the line
    // takes them, an empty box as 0. A number the line cannot hold is
    // refused with the keypad's message naming the field and the line keeps
    // its value. False when refused.
    bool tiempoEscrito(const QString &texto);
    bool comensalEscrito(const QString &texto);
    // The whole number 0..maximo typed for `campo`, or the refusal's message.
    std::optional<int> enRango(const QString &texto, const QString &campo, int maximo);
    // "Cambiar precio" (1205): the new price, never negative.
    Resultado cambiaPrecio();
    // "Cortesia" (1204): price 0, a courtesy mark, then "Aceptar".
    Resultado cortesia();
    // "Desactivar" / "Activar" (1207), committed at once.
    Resultado activa();
    // "Aceptar": the quantity must be above 0 and a required note given.
    Resultado acepta();

    // Fields the window shows and edits.
    LineaCaptura linea;
    QString titulo;
    bool productoActivo = true;
    bool requiereNota = false;
    bool sin = false; // "SIN" selected
    std::vector<OpcionOfrecida> ofrecidas;
    plat::Moneda importeLinea;
    plat::Moneda valorOpciones;
    bool aceptado = false;
    // The course typed on the keyboard in this dialog, which stays the
    // default of the capture's next lines (accepted or not).
    std::optional<int> tiempoTecleado;
    enum class Foco { Ninguno, Cantidad, Nota };
    Foco foco = Foco::Ninguno;

private:
    bool permitido(int proceso, bool registraSupervisor);
    void importePorModo();       // the option rule of the pricing mode
    void importeCantidadPorSuma(); // quantity × (price + options)
    void importeSumaDirecta();   // price × quantity + options

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    bool sumaPrecioOp_ = false;
    int consecutivoOpcion_ = 0;
};

} // namespace vendaro
