/*
 * Builds the security program's main window as three tabs, for users, profiles and processes. Each
 * tab stacks a list page over an edit page. The list models are refilled from Seguridad's vectors
 * in their order, so a row number of a list is also the index into the matching vector. The click
 * handlers rely on this. Nuevo and Modificar fill the editor and open the edit page with the other
 * tabs disabled. Guardar packs the fields into an Edicion struct for Seguridad, and Cancelar rolls
 * back. protegido wraps every database call so that an error becomes a message box instead of
 * ending the program.
 */
#include "security/Tmain.h"

#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#ifndef VENDARO_VERSION
// Used only in the window title when the build does not define it.
#define VENDARO_VERSION "0.0.0"
#endif

namespace seguridad {

namespace {

// A fixed caption width makes the fields of all three editors start at the same position.
constexpr int kAnchoEtiquetas = 165;

// Upper-cases what is typed, keeping the cursor where it was.
class Mayusculas : public QValidator {
public:
    using QValidator::QValidator;
    // Every text is Acceptable after being upper-cased in place, so typing "abc" leaves "ABC" in
    // the field.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// largo becomes the field's maximum length. The upper-casing validator is parented to the field
// and is destroyed with it.
QLineEdit *campo(QWidget *padre, const char *nombre, int largo, bool mayusculas = false)
{
    auto *ed = new QLineEdit(padre);
    ed->setObjectName(QString::fromLatin1(nombre));
    ed->setMaxLength(largo);
    if (mayusculas)
        ed->setValidator(new Mayusculas(ed));
    return ed;
}

// The validator refuses text that cannot become a number from 1 to 2147483647. An empty or partial
// entry can still remain, so the save handlers receive the text exactly as typed.
QLineEdit *campoCodigo(QWidget *padre, const char *nombre)
{
    auto *ed = new QLineEdit(padre);
    ed->setObjectName(QString::fromLatin1(nombre));
    ed->setValidator(new QIntValidator(1, 2147483647, ed));
    ed->setMaximumWidth(140);
    return ed;
}

void fila(QFormLayout *form, const QString &titulo, QWidget *w)
{
    auto *lb = new QLabel(titulo);
    lb->setFixedWidth(kAnchoEtiquetas);
    lb->setBuddy(w);
    form->addRow(lb, w);
}

QPushButton *boton(const QString &texto, const QString &pista, const char *nombre)
{
    auto *b = new QPushButton(texto);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(pista);
    b->setMinimumWidth(110);
    return b;
}

// The value is kept as a QVariant, so the code column holds an int that seleccionaCodigo and
// permisosEditados read back with toInt.
QStandardItem *celda(const QVariant &v)
{
    auto *it = new QStandardItem;
    it->setData(v, Qt::DisplayRole);
    it->setEditable(false);
    return it;
}

// Old rows are removed first. Each inner list becomes one row, in the order given.
void llena(QStandardItemModel *m, const QList<QList<QVariant>> &filas)
{
    m->removeRows(0, m->rowCount());
    for (const auto &f : filas) {
        QList<QStandardItem *> items;
        for (const QVariant &v : f)
            items << celda(v);
        m->appendRow(items);
    }
}

} // namespace

// The tabs are built in the order users, profiles, processes. Tab indices 0, 1 and 2 therefore
// match usr_, per_ and pro_, which muestraLista relies on.
Tmain::Tmain(Seguridad &seg, bool muestraProcesos, QWidget *parent)
    : QWidget(parent), seg_(seg)
{
    setObjectName(QStringLiteral("Tmain"));
    setWindowTitle(QStringLiteral("Seguridad de Usuarios - versión ") + QStringLiteral(VENDARO_VERSION));

    pcPrincipal_ = new QTabWidget(this);
    pcPrincipal_->setObjectName(QStringLiteral("pcPrincipal"));
    usr_ = construyePestana(QStringLiteral("&Usuarios"), QStringLiteral("grUsuarios"),
                            {QStringLiteral("Código"), QStringLiteral("Usuario"), QStringLiteral("Descripción"),
                             QStringLiteral("Perfil")},
                            editorUsuarios());
    per_ = construyePestana(QStringLiteral("&Perfiles"), QStringLiteral("grPerfiles"),
                            {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Observaciones")},
                            editorPerfiles());
    pro_ = construyePestana(QStringLiteral("P&rocesos"), QStringLiteral("grProcesos"), {QStringLiteral("Código"), QStringLiteral("Descripción")},
                            editorProcesos());
    pcPrincipal_->setTabVisible(tabProcesos_, muestraProcesos);

    btSalir_ = boton(QStringLiteral("&Salir"), QStringLiteral("Salir"), "btSalir");
    auto *abajo = new QHBoxLayout;
    abajo->addStretch();
    abajo->addWidget(btSalir_);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(pcPrincipal_);
    lay->addLayout(abajo);

    connect(usr_.btNuevo, &QPushButton::clicked, this, &Tmain::btNuevoUsrClick);
    connect(usr_.btModificar, &QPushButton::clicked, this, &Tmain::btModificarUsrClick);
    connect(usr_.lista, &QTableView::doubleClicked, this, &Tmain::btModificarUsrClick);
    connect(usr_.btEliminar, &QPushButton::clicked, this, &Tmain::btEliminarUsrClick);
    connect(usr_.btGuardar, &QPushButton::clicked, this, &Tmain::btGuardarUsrClick);
    connect(per_.btNuevo, &QPushButton::clicked, this, &Tmain::btNuevoPerClick);
    connect(per_.btModificar, &QPushButton::clicked, this, &Tmain::btModificarPerClick);
    connect(per_.lista, &QTableView::doubleClicked, this, &Tmain::btModificarPerClick);
    connect(per_.btEliminar, &QPushButton::clicked, this, &Tmain::btEliminarPerClick);
    connect(per_.btGuardar, &QPushButton::clicked, this, &Tmain::btGuardarPerClick);
    connect(pro_.btNuevo, &QPushButton::clicked, this, &Tmain::btNuevoProClick);
    connect(pro_.btModificar, &QPushButton::clicked, this, &Tmain::btModificarProClick);
    connect(pro_.lista, &QTableView::doubleClicked, this, &Tmain::btModificarProClick);
    connect(pro_.btEliminar, &QPushButton::clicked, this, &Tmain::btEliminarProClick);
    connect(pro_.btGuardar, &QPushButton::clicked, this, &Tmain::btGuardarProClick);
    for (Pestana *p : {&usr_, &per_, &pro_})
        connect(p->btCancelar, &QPushButton::clicked, this, &Tmain::btCancelarClick);
    connect(btSalir_, &QPushButton::clicked, this, &Tmain::btSalirClick);

    // The lists are filled before the first tab is chosen, so muestraLista can focus a list that
    // already holds rows.
    llenaListas();
    pcPrincipal_->setCurrentIndex(0);
    muestraLista();
}

// Page 0 of the stack is the list and page 1 is the editor. muestraLista and muestraEdicion switch
// between them by these indices.
Tmain::Pestana Tmain::construyePestana(const QString &titulo, const QString &nombreLista, const QStringList &columnas,
                                       QWidget *editor)
{
    Pestana p;
    auto *pagina = new QWidget;
    p.paginas = new QStackedWidget(pagina);

    // List page "Vista".
    auto *vista = new QWidget;
    vista->setObjectName(QStringLiteral("Vista"));
    // The model is parented to the window rather than to the view, so it lives as long as the
    // window does.
    p.modelo = new QStandardItemModel(0, int(columnas.size()), this);
    p.modelo->setHorizontalHeaderLabels(columnas);
    p.lista = new QTableView(vista);
    p.lista->setObjectName(nombreLista);
    p.lista->setModel(p.modelo);
    p.lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.lista->setSelectionMode(QAbstractItemView::SingleSelection);
    p.lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.lista->setAlternatingRowColors(true);
    p.lista->verticalHeader()->hide();
    p.lista->verticalHeader()->setDefaultSectionSize(p.lista->fontMetrics().height() + 10);
    p.lista->horizontalHeader()->setStretchLastSection(true);
    p.lista->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Each column as wide as its longest text; the last one takes the rest
    // (a long remark is shortened there).
    p.lista->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    p.btNuevo = boton(QStringLiteral("Nuevo"), QStringLiteral("Nuevo registro"), "btNuevo");
    p.btModificar = boton(QStringLiteral("Modificar"), QStringLiteral("Modificar registro"), "btModificar");
    p.btEliminar = boton(QStringLiteral("Eliminar"), QStringLiteral("Eliminar registro"), "btEliminar");
    auto *botonesVista = new QHBoxLayout;
    botonesVista->addWidget(p.btNuevo);
    botonesVista->addWidget(p.btModificar);
    botonesVista->addWidget(p.btEliminar);
    botonesVista->addStretch();
    auto *layVista = new QVBoxLayout(vista);
    layVista->addWidget(p.lista);
    layVista->addLayout(botonesVista);

    // Edit page "Edicion".
    auto *edicion = new QWidget;
    edicion->setObjectName(QStringLiteral("Edicion"));
    p.btGuardar = boton(QStringLiteral("Guardar"), QStringLiteral("Aceptar"), "btGuardar");
    p.btCancelar = boton(QStringLiteral("Cancelar"), QStringLiteral("Cancelar"), "btCancelar");
    auto *botonesEdicion = new QHBoxLayout;
    botonesEdicion->addWidget(p.btGuardar);
    botonesEdicion->addWidget(p.btCancelar);
    botonesEdicion->addStretch();
    auto *layEdicion = new QVBoxLayout(edicion);
    // A stretch factor of 1 gives the editor the spare height above the buttons, which matters for
    // the profile's permission grid.
    layEdicion->addWidget(editor, 1);
    layEdicion->addLayout(botonesEdicion);

    p.paginas->addWidget(vista);
    p.paginas->addWidget(edicion);
    auto *layPagina = new QVBoxLayout(pagina);
    layPagina->addWidget(p.paginas);
    pcPrincipal_->addTab(pagina, titulo);
    return p;
}

QWidget *Tmain::editorUsuarios()
{
    auto *w = new QWidget;
    auto *form = new QFormLayout;
    edCodigoUsr_ = campoCodigo(w, "edCodigoUsr");
    edUsuario_ = campo(w, "edUsuario", 15, true);
    edDescripcionUsr_ = campo(w, "edDescripcionUsr", 80);
    cbPerfil_ = new QComboBox(w);
    cbPerfil_->setObjectName(QStringLiteral("cbPerfil"));
    // No silent cut: a password longer than any can be is refused by name
    // on "Guardar".
    edContrasena_ = campo(w, "edContrasena", 32767);
    edContrasena_->setEchoMode(QLineEdit::Password);
    edContrasena_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // shown as '*'
    for (QWidget *e : {static_cast<QWidget *>(edUsuario_), static_cast<QWidget *>(edDescripcionUsr_),
                       static_cast<QWidget *>(cbPerfil_), static_cast<QWidget *>(edContrasena_)})
        e->setMaximumWidth(420);
    fila(form, QStringLiteral("Código"), edCodigoUsr_);
    fila(form, QStringLiteral("Usuario"), edUsuario_);
    fila(form, QStringLiteral("Descripción"), edDescripcionUsr_);
    fila(form, QStringLiteral("Perfil"), cbPerfil_);
    fila(form, QStringLiteral("Contraseña"), edContrasena_);
    auto *lay = new QVBoxLayout(w);
    lay->addLayout(form);
    lay->addStretch();
    return w;
}

QWidget *Tmain::editorPerfiles()
{
    auto *w = new QWidget;
    auto *form = new QFormLayout;
    edCodigoPer_ = campoCodigo(w, "edCodigoPer");
    edDescripcionPer_ = campo(w, "edDescripcionPer", 80, true);
    edObservaciones_ = campo(w, "edObservaciones", 255);
    edDescripcionPer_->setMaximumWidth(420);
    edObservaciones_->setMaximumWidth(640);
    fila(form, QStringLiteral("Código"), edCodigoPer_);
    fila(form, QStringLiteral("Descripción"), edDescripcionPer_);
    fila(form, QStringLiteral("Observaciones"), edObservaciones_);

    // The single permission grid is shared by every profile edit. cargaPermisos refills it and
    // muestraLista empties it.
    mdPermisos_ = new QStandardItemModel(0, 3, this);
    mdPermisos_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Proceso"), QStringLiteral("Asignar")});
    grPermisos_ = new QTableView(w);
    grPermisos_->setObjectName(QStringLiteral("grPermisos"));
    grPermisos_->setModel(mdPermisos_);
    grPermisos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grPermisos_->setSelectionMode(QAbstractItemView::SingleSelection);
    grPermisos_->setAlternatingRowColors(true);
    grPermisos_->verticalHeader()->hide();
    grPermisos_->verticalHeader()->setDefaultSectionSize(grPermisos_->fontMetrics().height() + 8);
    grPermisos_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grPermisos_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grPermisos_->horizontalHeader()->setStretchLastSection(true);

    auto *lay = new QVBoxLayout(w);
    lay->addLayout(form);
    lay->addWidget(grPermisos_, 1);
    return w;
}

QWidget *Tmain::editorProcesos()
{
    auto *w = new QWidget;
    auto *form = new QFormLayout;
    edCodigoPro_ = campoCodigo(w, "edCodigoPro");
    edProceso_ = campo(w, "edProceso", 80, true);
    edGrupo_ = campo(w, "edGrupo", 40, true);
    edProceso_->setMaximumWidth(420);
    edGrupo_->setMaximumWidth(420);
    fila(form, QStringLiteral("Código"), edCodigoPro_);
    fila(form, QStringLiteral("Descripción"), edProceso_);
    fila(form, QStringLiteral("Grupo"), edGrupo_);
    auto *lay = new QVBoxLayout(w);
    lay->addLayout(form);
    lay->addStretch();
    return w;
}

// fb::Error is shown with the database layer's user message, and any other std::exception with its
// what() text. Anything else propagates. A value that the action would have set keeps its earlier
// value when the action throws.
template <class F>
void Tmain::protegido(F &&accion)
{
    try {
        accion();
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    } catch (const std::exception &e) {
        comun::muestraError(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"));
    }
}

// The current row of each tab is noted before the refill and then chosen again, clamped to the new
// size. For example, if the last of five rows (row 4) is deleted, clamp(4, 0, 3) selects the new
// last row, 3.
void Tmain::llenaListas()
{
    const int fu = filaActual(usr_), fp = filaActual(per_), fr = filaActual(pro_);
    QList<QList<QVariant>> filas;
    for (const Usuario &u : seg_.usuarios())
        filas.append({u.idUsuario, u.usuario, u.descripcion, u.perfil});
    llena(usr_.modelo, filas);
    filas.clear();
    for (const Perfil &p : seg_.perfiles())
        filas.append({p.idPerfil, p.descripcion, p.observaciones});
    llena(per_.modelo, filas);
    filas.clear();
    for (const Proceso &p : seg_.procesos())
        filas.append({p.idProceso, p.proceso});
    llena(pro_.modelo, filas);

    const std::pair<Pestana *, int> actuales[] = {{&usr_, fu}, {&per_, fp}, {&pro_, fr}};
    for (auto [p, f] : actuales) {
        const int n = p->modelo->rowCount();
        if (n > 0)
            p->lista->selectRow(std::clamp(f, 0, n - 1));
    }
}

// With no current index, the first row counts as current when there is one. Modificar with nothing
// selected therefore edits the first record. -1 means an empty list.
int Tmain::filaActual(const Pestana &p) const
{
    const QModelIndex i = p.lista->currentIndex();
    return i.isValid() ? i.row() : (p.modelo->rowCount() > 0 ? 0 : -1);
}

// After a save the list shows the record just saved.
void Tmain::seleccionaCodigo(Pestana &p, const QString &codigo)
{
    // Unreadable text gives 0, which no code from the validator can equal. In that case the
    // selection made by llenaListas stays.
    const int buscado = codigo.trimmed().toInt();
    for (int r = 0; r < p.modelo->rowCount(); ++r) {
        if (p.modelo->item(r, 0)->data(Qt::DisplayRole).toInt() == buscado) {
            p.lista->selectRow(r);
            return;
        }
    }
}

// p.nuevo tells the Guardar handler whether this is an insert or an update.
void Tmain::muestraEdicion(Pestana &p, bool nuevo, QWidget *foco)
{
    p.nuevo = nuevo;
    p.paginas->setCurrentIndex(1);
    // One edit at a time: the other tabs wait until it is saved or cancelled.
    const int actual = pcPrincipal_->currentIndex();
    for (int i = 0; i < pcPrincipal_->count(); ++i)
        pcPrincipal_->setTabEnabled(i, i == actual);
    foco->setFocus();
}

// The password and the permission grid are cleared, so nothing typed in an edit remains in hidden
// widgets.
void Tmain::muestraLista()
{
    for (Pestana *p : {&usr_, &per_, &pro_})
        p->paginas->setCurrentIndex(0);
    for (int i = 0; i < pcPrincipal_->count(); ++i)
        pcPrincipal_->setTabEnabled(i, true);
    edContrasena_->clear();
    mdPermisos_->removeRows(0, mdPermisos_->rowCount());
    const Pestana *actual[] = {&usr_, &per_, &pro_};
    const int i = pcPrincipal_->currentIndex();
    // A tab index outside 0 to 2 focuses nothing.
    if (i >= 0 && i < 3)
        actual[i]->lista->setFocus();
}

// --- Users ---

void Tmain::btNuevoUsrClick()
{
    // The proposed code stays editable, so the user can choose another free key.
    edCodigoUsr_->setText(QString::number(seg_.nuevoCodigoUsuario()));
    edCodigoUsr_->setReadOnly(false);
    edCodigoUsr_->setEnabled(true);
    edUsuario_->clear();
    edDescripcionUsr_->clear();
    cbPerfil_->clear();
    for (const Perfil &p : seg_.perfiles())
        cbPerfil_->addItem(p.descripcion, p.idPerfil);
    // No profile is preselected. An untouched combo reaches the save as idPerfil -1.
    cbPerfil_->setCurrentIndex(-1);
    edContrasena_->clear();
    // No "(sin cambio)" hint here, because a new user has no stored password to keep.
    edContrasena_->setPlaceholderText({});
    muestraEdicion(usr_, true, edCodigoUsr_);
}

void Tmain::btModificarUsrClick()
{
    const int f = filaActual(usr_);
    // The row number is used directly as the vector index. This is valid because llenaListas fills
    // the model in vector order.
    if (f < 0 || f >= seg_.usuarios().size())
        return;
    const Usuario &u = seg_.usuarios().at(f);
    edCodigoUsr_->setText(QString::number(u.idUsuario));
    edCodigoUsr_->setReadOnly(true);
    edCodigoUsr_->setEnabled(false); // the key of a saved record stays
    edUsuario_->setText(u.usuario);
    edDescripcionUsr_->setText(u.descripcion);
    cbPerfil_->clear();
    for (const Perfil &p : seg_.perfiles())
        cbPerfil_->addItem(p.descripcion, p.idPerfil);
    // findData returns -1 when the user's profile is not in the list, which leaves the combo with
    // no choice.
    cbPerfil_->setCurrentIndex(cbPerfil_->findData(u.idPerfil));
    // The stored password is never shown: an empty field keeps it.
    edContrasena_->clear();
    edContrasena_->setPlaceholderText(QStringLiteral("(sin cambio)"));
    muestraEdicion(usr_, false, edUsuario_);
}

void Tmain::btEliminarUsrClick()
{
    const int f = filaActual(usr_);
    if (f < 0 || f >= seg_.usuarios().size())
        return;
    const int id = seg_.usuarios().at(f).idUsuario;
    // Whether or not the row was deleted, the lists are drawn again from Seguridad.
    protegido([&] { seg_.eliminaUsuario(id); });
    llenaListas();
}

void Tmain::btGuardarUsrClick()
{
    EdicionUsuario e;
    e.codigo = edCodigoUsr_->text();
    e.usuario = edUsuario_->text();
    e.descripcion = edDescripcionUsr_->text();
    e.idPerfil = cbPerfil_->currentIndex() < 0 ? -1 : cbPerfil_->currentData().toInt();
    e.contrasena = edContrasena_->text();
    // Rechazado is the starting value, so an error thrown by the save leaves the window on the
    // edit page.
    Resultado r = Resultado::Rechazado;
    protegido([&] { r = seg_.guardaUsuario(e, usr_.nuevo); });
    if (r == Resultado::Guardado) {
        llenaListas();
        // The lists must be refilled first, because llenaListas reselects the previous row and
        // would override this choice.
        seleccionaCodigo(usr_, e.codigo);
        muestraLista();
    } else if (r == Resultado::ContrasenaDistinta || r == Resultado::Abandonado) {
        edContrasena_->setFocus();
    }
}

// --- Profiles ---

void Tmain::cargaPermisos(int idPerfil, bool nuevo)
{
    // The grid is emptied before Seguridad is asked. If that call throws, the grid stays empty
    // instead of showing another profile's permissions.
    mdPermisos_->removeRows(0, mdPermisos_->rowCount());
    for (const PermisoFila &f : seg_.cargaPermisos(idPerfil, nuevo)) {
        // Not editable, so only the tick can change in the Asignar column.
        auto *asigna = new QStandardItem;
        asigna->setCheckable(true);
        asigna->setEditable(false);
        asigna->setCheckState(f.asigna ? Qt::Checked : Qt::Unchecked);
        // Column order is code, name, tick. permisosEditados reads columns 0, 1 and 2 in that same
        // order.
        mdPermisos_->appendRow({celda(f.idProceso), celda(f.proceso), asigna});
    }
    if (mdPermisos_->rowCount() > 0)
        grPermisos_->selectRow(0);
}

// Rebuilds the rows from the grid, including any ticks the user changed, for guardaPerfil.
QVector<PermisoFila> Tmain::permisosEditados() const
{
    QVector<PermisoFila> filas;
    for (int r = 0; r < mdPermisos_->rowCount(); ++r)
        filas.append({mdPermisos_->item(r, 0)->data(Qt::DisplayRole).toInt(),
                      mdPermisos_->item(r, 1)->text(),
                      mdPermisos_->item(r, 2)->checkState() == Qt::Checked});
    return filas;
}

void Tmain::btNuevoPerClick()
{
    // The proposed code is passed with nuevo set to true, so every process appears unticked.
    const int codigo = seg_.nuevoCodigoPerfil();
    edCodigoPer_->setText(QString::number(codigo));
    edCodigoPer_->setReadOnly(false);
    edCodigoPer_->setEnabled(true);
    edDescripcionPer_->clear();
    edObservaciones_->clear();
    // If loading fails, the message is shown and the edit page still opens with an empty grid.
    protegido([&] { cargaPermisos(codigo, true); });
    muestraEdicion(per_, true, edCodigoPer_);
}

void Tmain::btModificarPerClick()
{
    const int f = filaActual(per_);
    if (f < 0 || f >= seg_.perfiles().size())
        return;
    const Perfil &p = seg_.perfiles().at(f);
    edCodigoPer_->setText(QString::number(p.idPerfil));
    edCodigoPer_->setReadOnly(true);
    edCodigoPer_->setEnabled(false); // the key of a saved record stays
    edDescripcionPer_->setText(p.descripcion);
    edObservaciones_->setText(p.observaciones);
    const int id = p.idPerfil;
    protegido([&] { cargaPermisos(id, false); });
    muestraEdicion(per_, false, edDescripcionPer_);
}

void Tmain::btEliminarPerClick()
{
    const int f = filaActual(per_);
    if (f < 0 || f >= seg_.perfiles().size())
        return;
    const int id = seg_.perfiles().at(f).idPerfil;
    protegido([&] { seg_.eliminaPerfil(id); });
    llenaListas();
}

void Tmain::btGuardarPerClick()
{
    EdicionPerfil e;
    e.codigo = edCodigoPer_->text();
    e.descripcion = edDescripcionPer_->text();
    e.observaciones = edObservaciones_->text();
    e.permisos = permisosEditados();
    Resultado r = Resultado::Rechazado;
    // The permission rows travel with the profile fields in the same save.
    protegido([&] { r = seg_.guardaPerfil(e, per_.nuevo); });
    if (r == Resultado::Guardado) {
        llenaListas();
        seleccionaCodigo(per_, e.codigo);
        muestraLista();
    }
}

// --- Processes ---

void Tmain::btNuevoProClick()
{
    edCodigoPro_->setText(QString::number(seg_.nuevoCodigoProceso()));
    edCodigoPro_->setReadOnly(false);
    edCodigoPro_->setEnabled(true);
    edProceso_->clear();
    edGrupo_->clear();
    // Processes have no sub-grid, so only the three fields are reset.
    muestraEdicion(pro_, true, edCodigoPro_);
}

void Tmain::btModificarProClick()
{
    const int f = filaActual(pro_);
    if (f < 0 || f >= seg_.procesos().size())
        return;
    const Proceso &p = seg_.procesos().at(f);
    edCodigoPro_->setText(QString::number(p.idProceso));
    edCodigoPro_->setReadOnly(true);
    // Marking the field both read-only and disabled means the key can be neither typed nor
    // focused.
    edCodigoPro_->setEnabled(false); // the key of a saved record stays
    edProceso_->setText(p.proceso);
    edGrupo_->setText(p.grupo);
    muestraEdicion(pro_, false, edProceso_);
}

void Tmain::btEliminarProClick()
{
    const int f = filaActual(pro_);
    if (f < 0 || f >= seg_.procesos().size())
        return;
    const int id = seg_.procesos().at(f).idProceso;
    protegido([&] { seg_.eliminaProceso(id); });
    llenaListas();
}

void Tmain::btGuardarProClick()
{
    EdicionProceso e;
    e.codigo = edCodigoPro_->text();
    e.proceso = edProceso_->text();
    e.grupo = edGrupo_->text();
    Resultado r = Resultado::Rechazado;
    protegido([&] { r = seg_.guardaProceso(e, pro_.nuevo); });
    if (r == Resultado::Guardado) {
        llenaListas();
        seleccionaCodigo(pro_, e.codigo);
        muestraLista();
    }
}

// --- Common ---

void Tmain::btCancelarClick()
{
    // Even when the rollback throws, the lists are redrawn and the edit page is left.
    protegido([&] { seg_.cancela(); });
    llenaListas();
    muestraLista();
}

void Tmain::btSalirClick()
{
    // Goes through closeEvent, so the transaction is committed there.
    close();
}

void Tmain::closeEvent(QCloseEvent *event)
{
    // Edits in progress are dropped; what was deleted since the last save is
    // committed with the transaction.
    if (!cerrado_) {
        // The flag is set before the commit, so a later close event neither commits again nor
        // repeats a failed commit. The window closes even if the commit throws.
        cerrado_ = true;
        protegido([&] { seg_.cierra(); });
    }
    event->accept();
}

} // namespace seguridad
