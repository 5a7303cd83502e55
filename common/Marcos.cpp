/*
 * Draws the frames of frameless dialogs. enmarca drops the window manager's frame and adds a
 * MarcoDialogo child, which paints the border, keeps a coloured title label along the top and,
 * once ponCierre asks for it, a CierreMarco cross button. MarcoDialogo filters the dialog's events
 * to follow its size, its new children and its title. At show time it also looks for a child named
 * "encabezado", which replaces the strip. Contents margins keep the dialog's layout clear of the
 * border and the strip. The file also gives combo lists taller rows and builds the framed, centred
 * file dialog of pideArchivo.
 */
#include "common/Marcos.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace comun {

namespace {

// The same colour that the title's style sheet writes as #003366.
const QColor kColorMarco(0, 51, 102);

// The close control: a white cross on the strip's colour, lighter under the
// pointer and darker while pressed.
class CierreMarco : public QAbstractButton {
public:
    explicit CierreMarco(QWidget *dialogo) : QAbstractButton(dialogo)
    {
        setObjectName(QStringLiteral("marcoCerrar"));
        setAccessibleName(QStringLiteral("Cerrar"));
        setToolTip(QStringLiteral("Cerrar"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFixedSize(kAnchoCierreMarco, kAltoCierreMarco);
        // Closing goes through QWidget::close, so the dialog still gets its close event.
        connect(this, &QAbstractButton::clicked, dialogo, &QWidget::close);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fondo = kColorMarco;
        // Pressed wins over hovered: while a press is held the darker shade shows even with the
        // pointer over the button.
        if (isDown())
            fondo = kColorMarco.darker(140);
        else if (underMouse())
            fondo = kColorMarco.lighter(160);
        p.fillRect(rect(), fondo);
        p.setPen(QPen(QColor(255, 255, 255, 150), 1));
        // A 1-pixel pen centred on a rectangle inset by half a pixel lays the outline wholly
        // inside the button.
        p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        // Each arm reaches 9 pixels from the centre, so the cross spans 18 by 18 pixels inside the
        // 60 by 40 button.
        constexpr qreal kMedio = 9;
        const QPointF c = QRectF(rect()).center();
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-kMedio, -kMedio), c + QPointF(kMedio, kMedio));
        p.drawLine(c + QPointF(-kMedio, kMedio), c + QPointF(kMedio, -kMedio));
    }
};

// Drawn over the whole dialog, letting the pointer through: the border, and
// the title strip beneath it.
class MarcoDialogo : public QWidget {
public:
    explicit MarcoDialogo(QWidget *dialogo) : QWidget(dialogo), dialogo_(dialogo)
    {
        setObjectName(QStringLiteral("marcoDialogo"));
        // The frame covers the whole dialog, so without this attribute it would swallow every
        // click meant for the controls beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The label is a child of the dialog, beside this frame widget rather than inside it;
        // sigue positions it and raises it.
        titulo_ = new QLabel(dialogo);
        titulo_->setObjectName(QStringLiteral("marcoTitulo"));
        titulo_->setAutoFillBackground(true);
        QPalette pal = titulo_->palette();
        pal.setColor(QPalette::Window, kColorMarco);
        pal.setColor(QPalette::WindowText, Qt::white);
        titulo_->setPalette(pal);
        // The dialog's own style sheet may colour its labels.
        titulo_->setStyleSheet(QStringLiteral("QLabel { color: white; background: #003366; padding-left: 10px; }"));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(16);
        f.setBold(true);
        titulo_->setFont(f);
        titulo_->setText(dialogo->windowTitle());
        // Filtering on the dialog lets the frame follow its resizes, new children and title
        // changes without subclassing it.
        dialogo->installEventFilter(this);
        // Margins and geometry are set at once, so a dialog that is laid out before it is shown
        // already leaves room for the strip.
        colocaMargenes();
        sigue();
    }

    void ponCierre()
    {
        // A second call keeps the existing button.
        if (cierre_)
            return;
        cierre_ = new CierreMarco(dialogo_);
        colocaMargenes();
        sigue();
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (obj == dialogo_) {
            switch (e->type()) {
            case QEvent::Show:
                // The heading is looked up at show time, since the dialog may create it after
                // enmarca. Finding it hides the strip and removes the strip's height from the top
                // margin.
                encabezado_ = dialogo_->findChild<QWidget *>(QStringLiteral("encabezado"));
                conTitulo_ = !encabezado_;
                // The close control follows the dialog's own heading strip.
                if (encabezado_ && cierre_)
                    encabezado_->installEventFilter(this);
                colocaMargenes();
                sigue();
                break;
            case QEvent::Resize:
            case QEvent::ChildAdded:
                // A child added after the frame would sit above it; sigue raises the strip, the
                // button and the frame again.
                sigue();
                break;
            case QEvent::WindowTitleChange:
                titulo_->setText(dialogo_->windowTitle());
                break;
            default:
                break;
            }
        } else if (obj == encabezado_ && (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
            // The button is placed relative to the heading, so it must move whenever the heading
            // moves or changes size.
            sigue();
        }
        // Events are never consumed here; the dialog and the heading still receive every event.
        return QWidget::eventFilter(obj, e);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(kColorMarco, kBordeMarco, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // The pen is kBordeMarco wide and centred on its path. Insetting by half that width (1
        // pixel for 2) keeps the whole stroke inside the widget.
        const qreal m = kBordeMarco / 2.0;
        p.drawRect(QRectF(rect()).adjusted(m, m, -m, -m));
    }

private:
    // A strip that holds the close control is as high as it.
    int altoTitulo() const { return cierre_ ? std::max(kAltoTituloMarco, kAltoCierreMarco) : kAltoTituloMarco; }

    void colocaMargenes()
    {
        // Example with the title strip and the close button: left, right and bottom margins are 2
        // and the top margin is 2 + 40 = 42. With a heading of the dialog's own, the margin is 2
        // on every side.
        dialogo_->setContentsMargins(kBordeMarco, kBordeMarco + (conTitulo_ ? altoTitulo() : 0), kBordeMarco,
                                     kBordeMarco);
        titulo_->setVisible(conTitulo_);
    }

    // The strip, the close control and the border follow the dialog's size
    // and stay on top.
    void sigue()
    {
        setGeometry(dialogo_->rect());
        // The strip starts inside the border and is the dialog's width minus 4 pixels wide. It is
        // placed even when hidden, so the close button can still use its geometry.
        titulo_->setGeometry(kBordeMarco, kBordeMarco, dialogo_->width() - 2 * kBordeMarco, altoTitulo());
        titulo_->raise();
        if (cierre_) {
            QRect tira = titulo_->geometry();
            if (encabezado_ && !conTitulo_)
                tira = QRect(encabezado_->mapTo(dialogo_, QPoint()), encabezado_->size());
            // At the strip's right end, centred on its height.
            const int margen = std::max(0, (tira.height() - cierre_->height()) / 2);
            cierre_->move(tira.right() + 1 - cierre_->width() - margen, tira.top() + margen);
            cierre_->raise();
        }
        // The frame is raised last, so the border is painted over everything; mouse events still
        // pass through it to the button.
        raise();
    }

    QWidget *dialogo_;
    QLabel *titulo_;
    QWidget *encabezado_ = nullptr;
    QAbstractButton *cierre_ = nullptr;
    bool conTitulo_ = true;
};

} // namespace

namespace {

// The rows of a dropped list as high as a finger needs.
class FilaDeDedo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &opcion, const QModelIndex &indice) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(opcion, indice);
        // Only rows shorter than 40 pixels are stretched; taller rows keep their own height.
        s.setHeight(std::max(s.height(), 40));
        return s;
    }
};

void filasDeDedo(QComboBox *lista)
{
    // The type check makes a repeated call keep the delegate it installed earlier instead of
    // stacking a new one.
    if (!dynamic_cast<FilaDeDedo *>(lista->itemDelegate()))
        lista->setItemDelegate(new FilaDeDedo(lista));
}

} // namespace

void listasDeDedo(QWidget *raiz)
{
    // findChildren does not include the object it is called on, so the window itself is checked
    // separately.
    if (auto *lista = qobject_cast<QComboBox *>(raiz))
        filasDeDedo(lista);
    for (QComboBox *lista : raiz->findChildren<QComboBox *>())
        filasDeDedo(lista);
}

void enmarca(QWidget *dialogo)
{
    // The frame's object name marks a framed dialog, so a second call returns here.
    if (dialogo->findChild<QWidget *>(QStringLiteral("marcoDialogo"), Qt::FindDirectChildrenOnly))
        return;
    dialogo->setWindowFlags(dialogo->windowFlags() | Qt::FramelessWindowHint);
    new MarcoDialogo(dialogo);
}

// Minimum heights of 36 to 40 pixels for Qt's own buttons, lists, edit boxes and check boxes.
const char *const kEstiloDialogosQt =
    "QPushButton { min-height: 40px; min-width: 88px; }"
    "QToolButton { min-height: 40px; max-height: 40px; min-width: 60px; padding: 0px; }"
    "QComboBox, QLineEdit { min-height: 36px; }"
    "QCheckBox, QRadioButton { min-height: 40px; }";

QString pideArchivo(QWidget *padre, const QString &titulo, const QString &nombre, const QString &filtro,
                    bool guardar)
{
    // A bare name starts in the user's own folder.
    const QString inicial = nombre.isEmpty() || QDir::isAbsolutePath(nombre) ? nombre : QDir::home().filePath(nombre);
    QFileDialog dialogo(padre, titulo, inicial.isEmpty() ? QDir::homePath() : inicial, filtro);
    dialogo.setObjectName(QStringLiteral("dlgArchivo"));
    // Only Qt's own file dialog is made of Qt widgets, which the style sheet, the frame and the
    // finger-sized list rows can reach.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialogo.setViewMode(QFileDialog::List);
    dialogo.setStyleSheet(QString::fromLatin1(kEstiloDialogosQt));
    enmarca(&dialogo);
    listasDeDedo(&dialogo);
    const QScreen *s = padre && padre->screen() ? padre->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, an 800 by 600 area is assumed.
    const QRect pantalla = s ? s->availableGeometry() : QRect(0, 0, 800, 600);
    // Example: a 1024 by 600 available area gives 780 by 560, and a 640 by 480 area gives 640 by
    // 480.
    dialogo.resize(QSize(780, 560).boundedTo(pantalla.size()));
    QRect r(QPoint(), dialogo.size());
    r.moveCenter(pantalla.center());
    dialogo.move(r.topLeft());
    // An accepted dialog with no selection also yields an empty string, like a cancel.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

void ponCierre(QWidget *dialogo)
{
    enmarca(dialogo);
    // findChild only returns a QWidget; the cast reaches MarcoDialogo's ponCierre.
    auto *marco = dynamic_cast<MarcoDialogo *>(
        dialogo->findChild<QWidget *>(QStringLiteral("marcoDialogo"), Qt::FindDirectChildrenOnly));
    if (marco)
        marco->ponCierre();
}

bool muestraTituloMarco(const QWidget *dialogo)
{
    // isHidden reflects the setVisible(false) made by colocaMargenes even while the dialog itself
    // is not shown, whereas isVisible would be false for any unshown dialog.
    const auto *t = dialogo->findChild<QLabel *>(QStringLiteral("marcoTitulo"), Qt::FindDirectChildrenOnly);
    return t && !t->isHidden();
}

} // namespace comun
