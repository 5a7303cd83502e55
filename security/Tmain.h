// Main window of the security program: users, profiles and processes, each
// a tab with a list page and an edit page. The rules live in `Seguridad`;
// this window only shows its lists and passes the edit rows to it.
#pragma once

#include "security/Seguridad.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace seguridad {

class Tmain : public QWidget {
    Q_OBJECT
public:
    Tmain(Seguridad &seg, bool muestraProcesos, QWidget *parent = nullptr);

    // One tab: its list page and its edit page.
    struct Pestana {
        QStackedWidget *paginas = nullptr;
        QTableView *lista = nullptr;
        QStandardItemModel *modelo = nullptr;
        QPushButton *btNuevo = nullptr;
        QPushButton *btModificar = nullptr;
        QPushButton *btEliminar = nullptr;
        QPushButton *btGuardar = nullptr;
        QPushButton *btCancelar = nullptr;
        bool nuevo = false; // the edit page holds a new record
    };

    QTabWidget *pcPrincipal() const { return pcPrincipal_; }
    const Pestana &usuarios() const { return usr_; }
    const Pestana &perfiles() const { return per_; }
    const Pestana &procesos() const { return pro_; }
    QPushButton *btSalir() const { return btSalir_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void btNuevoUsrClick();
    void btModificarUsrClick();
    void btEliminarUsrClick();
    void btGuardarUsrClick();
    void btNuevoPerClick();
    void btModificarPerClick();
    void btEliminarPerClick();
    void btGuardarPerClick();
    void btNuevoProClick();
    void btModificarProClick();
    void btEliminarProClick();
    void btGuardarProClick();
    void btCancelarClick();
    void btSalirClick();

private:
    Pestana construyePestana(const QString &titulo, const QString &nombreLista, const QStringList &columnas,
                             QWidget *editor);
    QWidget *editorUsuarios();
    QWidget *editorPerfiles();
    QWidget *editorProcesos();
    void llenaListas();
    void muestraEdicion(Pestana &p, bool nuevo, QWidget *foco);
    void muestraLista();
    int filaActual(const Pestana &p) const;
    void seleccionaCodigo(Pestana &p, const QString &codigo);
    void cargaPermisos(int idPerfil, bool nuevo);
    QVector<PermisoFila> permisosEditados() const;
    template <class F> void protegido(F &&accion);

    Seguridad &seg_;
    QTabWidget *pcPrincipal_;
    QPushButton *btSalir_;
    Pestana usr_, per_, pro_;
    int tabProcesos_ = 2;
    bool cerrado_ = false;

    QLineEdit *edCodigoUsr_, *edUsuario_, *edDescripcionUsr_, *edContrasena_;
    QComboBox *cbPerfil_;
    QLineEdit *edCodigoPer_, *edDescripcionPer_, *edObservaciones_;
    QTableView *grPermisos_;
    QStandardItemModel *mdPermisos_;
    QLineEdit *edCodigoPro_, *edProceso_, *edGrupo_;
};

} // namespace seguridad
