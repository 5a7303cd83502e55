// The back office's base window and its catalog window (TfmCatBase): a child
// window of the main window with a black title panel, a list page (buttons
// "Agregar", "Modificar", "Borrar", "Salir" and the list grid grLista with
// incremental search) and a record page (buttons "Guardar", "Cancelar" and
// the vertical record grid vgRegistro). Widgets only: the rules are in the
// catalog's logic class (Catalogo).
#pragma once

#include "backoffice/catalogs/Catalogo.h"

#include <QVariant>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace vendaroad {

// A flat button with white letters for a button panel.
QPushButton *botonPanel(const QString &texto, const char *nombre, QWidget *parent);
// A button panel whose colour runs to a darker shade.
QWidget *panelBotones(const char *nombre, const QString &color, QWidget *parent);

// A date box "dd/mm/aaaa" (with the time "dd/mm/aaaa hh:mm") and its
// calendar. The date is typed as text: "15/03/1990" (or "15031990", "5/3/1990")
// typed into an empty box, or over the whole text selected, is the date the
// box holds; an empty box holds none. Text that is not a whole date leaves the
// box without a valid date (valida() false), for the window to refuse by the
// field's name rather than store something else. The calendar opens on the
// box's date, or on today when the box has none.
class CajaFecha : public QWidget {
    Q_OBJECT
public:
    explicit CajaFecha(QWidget *parent = nullptr, bool conHora = false);

    // The date typed; invalid when the box is empty or holds no whole date.
    QDate fecha() const;
    QDateTime fechaHora() const;
    // Shows the date (the date and time); an invalid one empties the box.
    void fijaFecha(const QDate &fecha);
    void fijaFechaHora(const QDateTime &fechaHora);
    // Nothing typed.
    bool vacia() const;
    // Empty, or a whole date (and time).
    bool valida() const;
    QString texto() const;
    void fijaSoloLectura(bool soloLectura);
    QLineEdit *editor() const { return texto_; }
    // "dd/mm/aaaa" or "dd/mm/aaaa hh:mm", for the messages.
    QString formato() const;

signals:
    // The box came to hold another whole date (typed, picked or set).
    void fechaCambiada(const QDate &fecha);

private:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void abreCalendario();
    void revisa();

    bool conHora_;
    QLineEdit *texto_;
    QToolButton *boton_;
    QDateTime ultima_; // the last whole date the box held
};

// A date box without time.
CajaFecha *cajaFecha(QWidget *parent = nullptr);
// The message that refuses the text of a date box captioned `campo` ("" when
// the box is empty or holds a whole date).
QString mensajeFechaInvalida(const QString &campo, const CajaFecha &caja);

// A figure in an editable grid cell, right-aligned. The texts of
// backoffice/data/Cifras.h show every decimal a figure holds, so the cell's
// text reads back as the figure shown.
QTableWidgetItem *celdaCifra(const QString &texto);
// The decimals a quantity or a percent keeps (an amount keeps
// plat::Moneda::kDecimales).
constexpr int kDecimalesCantidad = 8;
// The cells of these columns take a figure as the amount boxes do (digits,
// thousands commas, up to `decimales` decimals: every one the figures they
// show hold; `signo`: a leading '-' too), never letters that would be read
// as nothing.
void aceptaCifras(QAbstractItemView *grid, std::initializer_list<int> columnas, int decimales, bool signo = false);

// Posts what the grid's open cell editor holds (a button that does not take
// the focus leaves the editor open). True when an editor was open.
bool confirmaEdicion(QAbstractItemView *grid);

// Every back-office child window: frees itself when closed.
class TfmBase : public QWidget {
    Q_OBJECT
public:
    explicit TfmBase(QWidget *parent = nullptr);

protected:
    // What a window does the first time it is shown (it reads its data) and
    // once when it closes (it never refuses to close). Windows override these
    // two instead of the show and close events, and let an error of their
    // reading leave alMostrarse: it is shown in an error box and the window
    // then closes, since a window whose data could not be read would only
    // show empty lists and save nothing. An error that leaves alCerrarse is
    // shown too, unless the window is closing after one of its reading.
    virtual void alMostrarse() {}
    virtual void alCerrarse() {}

    // Closes the window and the frame the main window put around it.
    void cierraMarco();

private:
    void showEvent(QShowEvent *event) final;
    void closeEvent(QCloseEvent *event) final;

    bool mostrado_ = false;
    bool cerrado_ = false;
    bool sinDatos_ = false; // its reading failed: it closes
};

// One row of the record grid.
struct FilaRegistro {
    enum class Tipo { Texto, Entero, Memo, Check, Lista, ListaLibre, Moneda, Fecha, FechaHora, Imagen };
    QString columna;
    QString titulo;
    Tipo tipo = Tipo::Texto;
    bool soloLectura = false;
    QVariant marcado = 1, desmarcado = 0;              // a check box's values
    std::vector<std::pair<QVariant, QString>> opciones; // a pick list's values and texts
    // A pick list read again each time the record page shows (a record saved
    // meanwhile is offered at once); empty: the list is fixed.
    std::function<std::vector<std::pair<QVariant, QString>>()> leeOpciones;
    QStringList sugerencias;                            // a free list's values (upper case)
    int largo = 0; // the characters a text's column holds (its box takes no more); 0: no limit
};

// One column of the list grid.
struct ColumnaLista {
    enum class Tipo { Texto, Check, Moneda, Oculta };
    QString columna;
    QString titulo;
    Tipo tipo = Tipo::Texto;
    std::vector<std::pair<QVariant, QString>> textos; // a value shown by its name (a turn, a company)
    int anchoMaximo = 0; // pixels the column keeps to when the list is wider than its grid (0: none)
    int anchoMinimo = 0; // pixels down to which it gives way further when the list still is (0: none)
};

// A row of the record grid over `columna`, captioned `titulo`.
FilaRegistro fila(const char *columna, const char *titulo, FilaRegistro::Tipo tipo = FilaRegistro::Tipo::Texto,
                  bool soloLectura = false);
// A column of the list over `columna`, titled `titulo`.
ColumnaLista col(const char *columna, const char *titulo, ColumnaLista::Tipo tipo = ColumnaLista::Tipo::Texto);

class TfmCatBase : public TfmBase {
    Q_OBJECT
public:
    TfmCatBase(std::unique_ptr<Catalogo> logica, const QString &caption, const QString &titulo,
               std::vector<FilaRegistro> filas, std::vector<ColumnaLista> columnas, QWidget *parent = nullptr);
    ~TfmCatBase() override;

    Catalogo &logica() const { return *logica_; }
    QTableView *grLista() const { return grLista_; }
    QTableWidget *vgRegistro() const { return vgRegistro_; }
    bool enRegistro() const;
    // The record row's editor of a column (nullptr when the window has none).
    QWidget *editor(const QString &columna) const;

protected:
    void alMostrarse() override;
    void alCerrarse() override;

    // What a window adds: a button of the list page (before "Salir"), a page
    // of its own, showing a page or the list again (read anew).
    QPushButton *agregaBotonLista(const QString &texto, const char *nombre);
    QWidget *agregaPagina(const char *nombre);
    void muestraPagina(QWidget *pagina);
    void regresaALista();
    // The focused row of the list grid (-1 none).
    int filaActual() const;
    // The record grid's editors shown from the record (a window that changes
    // a value behind the editors calls it).
    void refrescaCampos() { muestraCampos(); }
    // The frame around a child window closes with it.
    void cierraVentana() { cierraMarco(); }

private slots:
    void btAgregarClick();
    void btModificarClick();
    void btBorrarClick();
    void btGuardarClick();
    void btCancelarClick();
    void btSalirClick();
    void tsRegistroEnter();

private:
    // The constructor's parts: the list page with its buttons and grid, the
    // record page with one editor per row of the record (creaEditor makes
    // the editor of row `fila`), and the handlers' connections.
    void creaPaginaLista();
    void creaPaginaRegistro();
    QWidget *creaEditor(const FilaRegistro &f, int fila);
    void conecta();
    bool eventFilter(QObject *obj, QEvent *event) override;
    void aplica(Catalogo::Resultado r);
    void protege(const std::function<Catalogo::Resultado()> &accion);
    void muestraLista();
    void ajustaColumnas();
    void muestraCampos();
    void leeCampos();
    // What the editor of row `i` holds, as leeCampos copies it.
    QVariant valorEditor(size_t i) const;
    // The pick lists that are read again (FilaRegistro::leeOpciones).
    void releeOpciones();

    std::unique_ptr<Catalogo> logica_;
    std::vector<FilaRegistro> filas_;
    std::vector<ColumnaLista> columnas_;
    QLabel *plTitulo_;
    QStackedWidget *pcCatalogo_;
    QWidget *tsLista_, *tsRegistro_;
    QPushButton *btAgregar_, *btModificar_, *btBorrar_, *btSalir_, *btGuardar_, *btCancelar_;
    QWidget *pbLista_;
    QTableView *grLista_;
    QStandardItemModel *modelo_;
    QTableWidget *vgRegistro_;
    std::vector<QWidget *> editores_;
    // What each editor held when the record was shown, and the record's
    // value it showed: an amount or a date the user did not touch keeps the
    // value read, decimals beyond the box's included.
    std::vector<QVariant> mostrados_, leidos_;
    int anchoAjustado_ = -1; // the list grid's width the columns were last laid out for
};

} // namespace vendaroad
