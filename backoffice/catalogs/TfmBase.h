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

#include <memory>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTableWidget;

namespace vendaroad {

// Every back-office child window: frees itself when closed.
class TfmBase : public QWidget {
    Q_OBJECT
public:
    explicit TfmBase(QWidget *parent = nullptr);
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
    QStringList sugerencias;                            // a free list's values (upper case)
};

// One column of the list grid.
struct ColumnaLista {
    enum class Tipo { Texto, Check, Moneda, Oculta };
    QString columna;
    QString titulo;
    Tipo tipo = Tipo::Texto;
};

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
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void btAgregarClick();
    void btModificarClick();
    void btBorrarClick();
    void btGuardarClick();
    void btCancelarClick();
    void btSalirClick();
    void tsRegistroEnter();

private:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void aplica(Catalogo::Resultado r);
    void protege(const std::function<Catalogo::Resultado()> &accion);
    void muestraLista();
    void muestraCampos();
    void leeCampos();
    int filaActual() const;

    std::unique_ptr<Catalogo> logica_;
    std::vector<FilaRegistro> filas_;
    std::vector<ColumnaLista> columnas_;
    QLabel *plTitulo_;
    QStackedWidget *pcCatalogo_;
    QWidget *tsLista_, *tsRegistro_;
    QPushButton *btAgregar_, *btModificar_, *btBorrar_, *btSalir_, *btGuardar_, *btCancelar_;
    QTableView *grLista_;
    QStandardItemModel *modelo_;
    QTableWidget *vgRegistro_;
    std::vector<QWidget *> editores_;
    bool mostrado_ = false;
};

} // namespace vendaroad
