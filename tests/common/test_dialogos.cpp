// Message-box routines: what each routine shows (icon, buttons, default
// button, caption, text) and what it answers, through the real QMessageBox
// and through the scripted stand-in the other tests use.
#include "common/Dialogos.h"
#include "common/AvisosQt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace comun {

namespace {

// Returns the one QApplication for the whole test binary, reusing an existing instance when it is
// a QApplication and otherwise creating one; the argc and argv are static because QApplication
// keeps references to them for its lifetime. Every call also reinstalls the real Qt boxes through
// instalaAvisosQt.
QApplication &app()
{
    static int argc = 1;
    static char nombre[] = "test_common";
    static char *argv[] = {nombre, nullptr};
    static QApplication *a = qobject_cast<QApplication *>(QCoreApplication::instance())
                                 ? qobject_cast<QApplication *>(QCoreApplication::instance())
                                 : new QApplication(argc, argv);
    instalaAvisosQt();
    return *a;
}

// One routine under test and what its box must show, plus the raw integer it must return for each
// key.
struct Caso {
    const char *nombre;
    std::function<int()> llama;
    QMessageBox::Icon icono;
    QMessageBox::StandardButtons botones;
    QMessageBox::StandardButton porDefecto;
    int conEnter;  // answer when Enter is pressed at once
    int conEscape; // answer when Escape is pressed at once
};

// The text holds a carriage return so the tests can check that it is shown as a line break.
const QString kTexto = QStringLiteral("Primera línea\rSegunda línea");

// For the warning with cancel, the default is Cancel, so Enter and Escape both give the same
// answer.
std::vector<Caso> casos()
{
    return {
        {"muestraError", [] { return muestraError(kTexto, QStringLiteral("Error")); }, QMessageBox::Critical,
         QMessageBox::Ok, QMessageBox::Ok, 1, 1},
        {"preguntaSiNo", [] { return preguntaSiNo(kTexto, QStringLiteral("Confirmar")); }, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, 6, 7},
        {"muestraInformacion", [] { return muestraInformacion(kTexto, QStringLiteral("Información")); },
         QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, 1, 1},
        {"muestraAdvertencia con cancelar", [] { return muestraAdvertencia(kTexto, QStringLiteral("Advertencia"), true); },
         QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, 2, 2},
        {"muestraAdvertencia sin cancelar", [] { return muestraAdvertencia(kTexto, QStringLiteral("Advertencia")); },
         QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, 1, 1},
    };
}

// Runs `llama` and, once its box is up, records the box and presses `tecla`.
int respondeCon(const std::function<int()> &llama, int tecla, std::function<void(QMessageBox *)> revisa)
{
    // Creating or reusing the application first is required, because the timer and the modal box
    // both need a QApplication event loop.
    app();
    bool visto = false;
    // A zero-delay timer fires only once the event loop runs, which happens inside the modal loop
    // of llama(). The locals captured by reference are still alive then, because llama() has not
    // returned.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        visto = true;
        revisa(box);
        // The key goes to the box itself, so the routine's modal loop ends and llama() returns the
        // resulting answer.
        QTest::keyClick(box, Qt::Key(tecla));
    });
    const int r = llama();
    // Fails when no modal QMessageBox was active when the timer fired.
    EXPECT_TRUE(visto);
    return r;
}

} // namespace

TEST(Dialogos, CadaRutinaMuestraSuIconoBotonesYRespuestas)
{
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.nombre);
        const int enter = respondeCon(c.llama, Qt::Key_Return, [&](QMessageBox *box) {
            EXPECT_EQ(box->icon(), c.icono);
            EXPECT_EQ(box->standardButtons(), c.botones);
            // A failing ASSERT leaves only this lambda, so respondeCon still presses the key and
            // the routine still returns.
            ASSERT_NE(box->defaultButton(), nullptr);
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.porDefecto);
            // A carriage return starts a new line.
            EXPECT_EQ(box->text(), QStringLiteral("Primera línea\nSegunda línea"));
            EXPECT_TRUE(box->isModal());
        });
        EXPECT_EQ(enter, c.conEnter);
        // The second run presses Escape and checks nothing about the box, only the answer.
        EXPECT_EQ(respondeCon(c.llama, Qt::Key_Escape, [](QMessageBox *) {}), c.conEscape);
    }
}

TEST(Dialogos, LosBotonesDanSusRespuestas)
{
    // Each entry pairs a routine with a button that is not its default, and with the answer that
    // clicking that button must give.
    const std::pair<std::function<int()>, std::pair<QMessageBox::StandardButton, int>> casos[] = {
        {[] { return preguntaSiNo(QStringLiteral("¿Seguro?"), QStringLiteral("Confirmar")); }, {QMessageBox::No, 7}},
        {[] { return muestraAdvertencia(QStringLiteral("Ojo"), QStringLiteral("Advertencia"), true); },
         {QMessageBox::Ok, 1}},
    };
    for (const auto &[llama, boton] : casos) {
        app();
        // The button is captured by value because the lambda runs later, inside the routine's
        // modal loop.
        QTimer::singleShot(0, [b = boton.first] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(b)->click();
        });
        EXPECT_EQ(llama(), boton.second);
    }
}

TEST(Dialogos, CaptionVaciaYTitulo)
{
    // Starting from a non-empty value shows that the empty result really came from the box.
    QString titulo = QStringLiteral("x");
    respondeCon([] { return muestraError(QStringLiteral("Sin título"), QString()); }, Qt::Key_Return,
                [&](QMessageBox *box) { titulo = box->windowTitle(); });
    EXPECT_TRUE(titulo.isEmpty());
    respondeCon([] { return muestraInformacion(QStringLiteral("Listo"), QStringLiteral("Información")); },
                Qt::Key_Return, [&](QMessageBox *box) { titulo = box->windowTitle(); });
    EXPECT_EQ(titulo, QStringLiteral("Información"));
}

TEST(Dialogos, ElGuionRespondeYRegistra)
{
    // The real boxes in place, as a program has them from its start.
    instalaAvisosQt();
    AvisosGuion guion;
    // fijaAvisos returns the handler it replaces; it is put back before the checks, so a failed
    // check does not leave the script installed.
    Avisos *antes = fijaAvisos(&guion);
    guion.responde(kNo);
    EXPECT_EQ(preguntaSiNo(QStringLiteral("¿Borrar?"), QStringLiteral("Confirmar")), kNo);
    // With no answer left each box takes its default button.
    EXPECT_EQ(preguntaSiNo(QStringLiteral("¿Otra vez?"), QStringLiteral("Confirmar")), kSi);
    // With no scripted answer left, the warning takes its default, Cancel.
    EXPECT_EQ(muestraAdvertencia(QStringLiteral("¿Seguir?"), QStringLiteral("Advertencia"), true), kCancelar);
    EXPECT_EQ(muestraError(QStringLiteral("Falla"), QStringLiteral("Error")), kAceptar);
    fijaAvisos(antes);

    // The script records one entry per box, in call order, so index 2 is the warning and index 3
    // is the error.
    ASSERT_EQ(guion.mostrados.size(), 4);
    const Aviso &a = guion.mostrados.at(2);
    EXPECT_EQ(a.icono, IconoAviso::Advertencia);
    EXPECT_EQ(a.titulo, QStringLiteral("Advertencia"));
    EXPECT_EQ(a.botones, (QVector<int>{kAceptar, kCancelar}));
    EXPECT_EQ(guion.mostrados.at(3).icono, IconoAviso::Error);
    EXPECT_EQ(guion.textos().first(), QStringLiteral("¿Borrar?"));
    // After the restore, avisos() must again give the handler that was in place before.
    EXPECT_EQ(&avisos(), antes);
}

} // namespace comun
