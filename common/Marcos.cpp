#include "common/Marcos.h"

#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace comun {

namespace {

const QColor kColorMarco(0, 51, 102);

// Drawn over the whole dialog, letting the pointer through: the border, and
// the title strip beneath it.
class MarcoDialogo : public QWidget {
public:
    explicit MarcoDialogo(QWidget *dialogo) : QWidget(dialogo), dialogo_(dialogo)
    {
        setObjectName(QStringLiteral("marcoDialogo"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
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
        dialogo->installEventFilter(this);
        colocaMargenes();
        sigue();
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (obj == dialogo_) {
            switch (e->type()) {
            case QEvent::Show:
                conTitulo_ = !dialogo_->findChild<QWidget *>(QStringLiteral("encabezado"));
                colocaMargenes();
                sigue();
                break;
            case QEvent::Resize:
            case QEvent::ChildAdded:
                sigue();
                break;
            case QEvent::WindowTitleChange:
                titulo_->setText(dialogo_->windowTitle());
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(obj, e);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(kColorMarco, kBordeMarco, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        const qreal m = kBordeMarco / 2.0;
        p.drawRect(QRectF(rect()).adjusted(m, m, -m, -m));
    }

private:
    void colocaMargenes()
    {
        dialogo_->setContentsMargins(kBordeMarco, kBordeMarco + (conTitulo_ ? kAltoTituloMarco : 0), kBordeMarco,
                                     kBordeMarco);
        titulo_->setVisible(conTitulo_);
    }

    // The strip and the border follow the dialog's size and stay on top.
    void sigue()
    {
        setGeometry(dialogo_->rect());
        titulo_->setGeometry(kBordeMarco, kBordeMarco, dialogo_->width() - 2 * kBordeMarco, kAltoTituloMarco);
        titulo_->raise();
        raise();
    }

    QWidget *dialogo_;
    QLabel *titulo_;
    bool conTitulo_ = true;
};

} // namespace

void enmarca(QWidget *dialogo)
{
    if (dialogo->findChild<QWidget *>(QStringLiteral("marcoDialogo"), Qt::FindDirectChildrenOnly))
        return;
    dialogo->setWindowFlags(dialogo->windowFlags() | Qt::FramelessWindowHint);
    new MarcoDialogo(dialogo);
}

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
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogo.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialogo.setViewMode(QFileDialog::List);
    dialogo.setStyleSheet(QString::fromLatin1(kEstiloDialogosQt));
    enmarca(&dialogo);
    const QScreen *s = padre && padre->screen() ? padre->screen() : QGuiApplication::primaryScreen();
    const QRect pantalla = s ? s->availableGeometry() : QRect(0, 0, 800, 600);
    dialogo.resize(QSize(780, 560).boundedTo(pantalla.size()));
    QRect r(QPoint(), dialogo.size());
    r.moveCenter(pantalla.center());
    dialogo.move(r.topLeft());
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}

bool muestraTituloMarco(const QWidget *dialogo)
{
    const auto *t = dialogo->findChild<QLabel *>(QStringLiteral("marcoTitulo"), Qt::FindDirectChildrenOnly);
    return t && !t->isHidden();
}

} // namespace comun
