/*
 * Tests two implementations of the `Preguntas` interface. `PreguntasGuion` hands out queued
 * answers in order and records every question, every mismatch and any answer left unused.
 * `PreguntasTouch` routes messages to a TfmMsg and text requests to a numeric keypad or an
 * alphanumeric keyboard. The touch test types into whatever modal dialog is active from a
 * zero-delay timer, so the keys arrive while the blocking call waits.
 */
#include "pos/shell/touch/FmMsg.h"
#include "pos/shell/touch/PreguntasGuion.h"
#include "pos/shell/touch/PreguntasTouch.h"
#include "pos/shell/touch/Teclados.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vendaro {

TEST(PreguntasGuion, AnswersInOrderAndRecordsEveryQuestion)
{
    PreguntasGuion g;
    // Chained calls queue three answers, to be consumed in this order.
    g.respondeMensaje(QLatin1Char('S')).respondeTexto(QStringLiteral("1234")).respondeMensaje(QLatin1Char('N'));
    // Questions are asked through the base reference, so the tests exercise the interface rather
    // than the concrete type.
    Preguntas &p = g;

    EXPECT_EQ(p.muestraMensaje(QLatin1Char('C'), QStringLiteral("Desea cerrar el programa?"), true), QLatin1Char('S'));
    EXPECT_EQ(p.pideTexto(true, QStringLiteral("Contraseña:"), false, true), QStringLiteral("1234"));
    EXPECT_EQ(p.muestraMensaje(QLatin1Char('C'), QStringLiteral("Imprimir?"), false), QLatin1Char('N'));

    ASSERT_EQ(g.preguntas().size(), 3);
    // The second record is the text request; its flags mirror `pideTexto`'s arguments (hidden,
    // prompt, empty allowed, numeric).
    const auto &texto = g.preguntas()[1];
    EXPECT_EQ(texto.clase, PreguntasGuion::Pregunta::Texto);
    EXPECT_TRUE(texto.oculto);
    EXPECT_TRUE(texto.numerico);
    EXPECT_FALSE(texto.permiteVacio);
    EXPECT_EQ(texto.texto, QStringLiteral("Contraseña:"));
    // Only message texts are listed here; the text prompt appears only in `preguntas()`.
    EXPECT_EQ(g.mensajes(), QStringList({"Desea cerrar el programa?", "Imprimir?"}));
    EXPECT_EQ(g.pendientes(), 0);
    EXPECT_TRUE(g.fallos().isEmpty());
}

TEST(PreguntasGuion, UnansweredOrMismatchedQuestionsAreFaults)
{
    PreguntasGuion g;
    g.respondeTexto(QStringLiteral("abc"));
    // A message where a text was scripted: closed without an answer.
    EXPECT_EQ(g.muestraMensaje(QLatin1Char('C'), QStringLiteral("Seguro?"), true), QLatin1Char('X'));
    EXPECT_EQ(g.pendientes(), 1);
    EXPECT_EQ(g.pideTexto(false, QStringLiteral("Mesa:"), false, false), QStringLiteral("abc"));
    EXPECT_EQ(g.pideTexto(false, QStringLiteral("Otra:"), false, false), QString());
    EXPECT_EQ(g.fallos().size(), 2);
}

TEST(PreguntasGuion, NoticesCanBeAcceptedWithoutScript)
{
    PreguntasGuion g;
    // With notices accepted, the 'I' and 'E' boxes are answered 'A' without using the script,
    // leaving 'N' for the 'C' confirmation.
    g.setAceptaAvisos(true);
    g.respondeMensaje(QLatin1Char('N'));
    EXPECT_EQ(g.muestraMensaje(QLatin1Char('I'), QStringLiteral("Listo"), false), QLatin1Char('A'));
    EXPECT_EQ(g.muestraMensaje(QLatin1Char('E'), QStringLiteral("Falla"), false), QLatin1Char('A'));
    EXPECT_EQ(g.muestraMensaje(QLatin1Char('C'), QStringLiteral("Seguro?"), false), QLatin1Char('N'));
    EXPECT_TRUE(g.fallos().isEmpty());
    EXPECT_EQ(g.mensajes().size(), 3);
}

namespace {
// Types on whatever dialog is up at the time.
void tecleaEnElDialogo(const char *texto)
{
    // Deferred to the event loop so it runs inside the dialog's modal loop. The literal passed in
    // must outlive the timer, which string literals do.
    QTimer::singleShot(0, [texto] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClicks(w, QString::fromLatin1(texto));
        QTest::keyClick(w, Qt::Key_Return);
    });
}
} // namespace

TEST(PreguntasTouch, RoutesToTheRightDialog)
{
    TfmMsg msg;
    TfrmTecladoNum num;
    TfrmTecladoAlfa alfa;
    PreguntasTouch p(&msg, &num, &alfa);

    // The keypad takes no letters; the alphanumeric keyboard takes both.
    tecleaEnElDialogo("a7");
    EXPECT_EQ(p.pideTexto(false, QStringLiteral("Cantidad:"), false, true), QStringLiteral("7"));
    tecleaEnElDialogo("a7");
    EXPECT_EQ(p.pideTexto(false, QStringLiteral("Mesa:"), false, false), QStringLiteral("a7"));
    EXPECT_EQ(alfa.mensaje(), QStringLiteral("Mesa:"));

    // An empty string presses only Return, which answers 'S' on a 'C' box with keys on.
    tecleaEnElDialogo("");
    EXPECT_EQ(p.muestraMensaje(QLatin1Char('C'), QStringLiteral("Seguro?"), true), QLatin1Char('S'));
    EXPECT_EQ(msg.texto(), QStringLiteral("Seguro?"));
}

} // namespace vendaro
