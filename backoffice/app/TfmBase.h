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
#include <memory>
#include <utility>
#include <vector>

class QAbstractItemView;
class QDateEdit;
class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTableWidget;

namespace vendaroad {

// A flat button with white letters for a button panel.
QPushButton *botonPanel(const QString &texto, const char *nombre, QWidget *parent);
// A button panel whose colour runs to a darker shade.
QWidget *panelBotones(const char *nombre, const QString &color, QWidget *parent);

// A date box "dd/MM/yyyy" with its calendar. A click selects the part under
// the pointer (day, month or year), so that the digits typed replace it;
// Qt's own box would put the cursor there and refuse every digit typed into
// a part that is already full.
QDateEdit *cajaFecha(QWidget *parent = nullptr);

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
    int anchoAjustado_ = -1; // the list grid's width the columns were last laid out for
};

} // namespace vendaroad
