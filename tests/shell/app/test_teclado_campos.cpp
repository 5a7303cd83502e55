// The on-screen keyboards on a window's fields: an answer the field cannot
// hold whole is refused with a message that names the field as its label
// on screen reads, and the field keeps what it had; one it can hold takes
// the field.
#include "pos/shell/app/TecladoEnCampos.h"
#include "tests/shell/app/Ayuda.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTest>
#include <QWidget>

namespace vendaro {

class TecladoEnCamposTest : public FrenteBase {};

TEST_F(TecladoEnCamposTest, AnAnswerTheFieldCannotHoldIsRefusedWithAMessageNamingItsLabel)
{
    dm->tecladoPantalla = true;
    QWidget ventana;
    auto *rejilla = new QGridLayout(&ventana);
    auto caja = [&](int fila, const QString &etiqueta, const QString &patron, int largo) {
        auto *ed = new QLineEdit(&ventana);
        ed->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), ed));
        ed->setMaxLength(largo);
        ed->setText(QStringLiteral("0"));
        rejilla->addWidget(new QLabel(etiqueta, &ventana), fila, 0);
        rejilla->addWidget(ed, fila, 1);
        return ed;
    };
    QLineEdit *rfc = caja(0, QStringLiteral("rfc / tel"), QStringLiteral("[A-Za-z0-9&Ññ-]{0,20}"), 32767);
    QLineEdit *referencia = caja(1, QStringLiteral("Referencia"), QStringLiteral("\\d{0,30}"), 32767);
    QLineEdit *cp = caja(2, QStringLiteral("C.P."), QStringLiteral("\\d*"), 5);
    auto *formulario = new QFormLayout;
    auto *precio = new QDoubleSpinBox(&ventana);
    precio->setValue(3);
    formulario->addRow(QStringLiteral("Precio"), precio);
    rejilla->addLayout(formulario, 3, 0, 1, 2);
    auto *teclado = new TecladoEnCampos(*dm, *preguntas, &ventana);
    teclado->agrega(rfc, {QStringLiteral("Teléfono ó RFC..."), false, true});
    teclado->agrega(referencia, {QStringLiteral("Referencia..."), true});
    teclado->agrega(cp, {QStringLiteral("Código postal..."), true});
    teclado->agrega(precio, {QStringLiteral("Precio...")});
    ventana.show();
    preguntas->guion().setAceptaAvisos(true);

    struct Caso {
        QWidget *toque;
        QString respuesta, mensaje;
    };
    const Caso casos[] = {
        {rfc, QStringLiteral("HEOL750505/A1"), QStringLiteral("El campo \"rfc / tel\" no acepta el carácter \"/\"!")},
        {referencia, QStringLiteral("12.5"), QStringLiteral("El campo \"Referencia\" no acepta el carácter \".\"!")},
        {cp, QStringLiteral("123456"), QStringLiteral("El campo \"C.P.\" admite hasta 5 caracteres!")},
        {precio->findChild<QLineEdit *>(), QStringLiteral("1-2"), QStringLiteral("El campo \"Precio\" requiere un número!")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.respuesta.toStdString());
        const qsizetype antes = mensajes().size();
        preguntas->guion().respondeTexto(c.respuesta);
        QTest::mouseClick(c.toque, Qt::LeftButton);
        EXPECT_EQ(mensajes().mid(antes), QStringList{c.mensaje});
    }
    EXPECT_EQ(rfc->text(), QStringLiteral("0"));
    EXPECT_EQ(referencia->text(), QStringLiteral("0"));
    EXPECT_EQ(cp->text(), QStringLiteral("0"));
    EXPECT_EQ(precio->value(), 3.0);

    // What fits is taken as it was typed, upper-cased where the field keeps it so.
    preguntas->guion().respondeTexto(QStringLiteral("heol750505a1"));
    QTest::mouseClick(rfc, Qt::LeftButton);
    EXPECT_EQ(rfc->text(), QStringLiteral("HEOL750505A1"));
    preguntas->guion().respondeTexto(QStringLiteral("12345"));
    QTest::mouseClick(cp, Qt::LeftButton);
    EXPECT_EQ(cp->text(), QStringLiteral("12345"));
}

// A character the database's code page (WIN1252) cannot keep is refused
// naming the field, whether it comes from the on-screen keyboard or is typed
// or pasted in the box or the memo; the field keeps the rest.
TEST_F(TecladoEnCamposTest, ACharacterTheCodePageCannotKeepIsRefusedNamingTheField)
{
    dm->tecladoPantalla = true;
    QWidget ventana;
    auto *formulario = new QFormLayout(&ventana);
    auto *colonia = new QLineEdit(&ventana);
    colonia->setMaxLength(50);
    auto *nota = new QPlainTextEdit(&ventana);
    formulario->addRow(QStringLiteral("Colonia*"), colonia);
    formulario->addRow(QStringLiteral("Observaciones"), nota);
    auto *teclado = new TecladoEnCampos(*dm, *preguntas, &ventana);
    teclado->agrega(colonia, {QStringLiteral("Colonia..."), false, true});
    TecladoEnCampos::vigilaCaracteres(&ventana, *preguntas);
    ventana.show();
    preguntas->guion().setAceptaAvisos(true);

    colonia->setText(QStringLiteral("CENTRO"));
    preguntas->guion().respondeTexto(QStringLiteral("ÑUÑOA 中"));
    QTest::mouseClick(colonia, Qt::LeftButton);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El campo \"Colonia*\" tiene caracteres que no se pueden guardar: 中")});
    EXPECT_EQ(colonia->text(), QStringLiteral("CENTRO"));

    // Typed in, as with a keyboard of the PC (or an input method's text).
    colonia->clear();
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ÑU😀ÑOA"));
    QApplication::sendEvent(colonia, &tecla);
    EXPECT_EQ(colonia->text(), QStringLiteral("ÑUÑOA"));
    EXPECT_EQ(mensajes().mid(1),
              QStringList{QStringLiteral("El campo \"Colonia*\" tiene caracteres que no se pueden guardar: 😀")});
    nota->insertPlainText(QStringLiteral("SIN 😀 CEBOLLA €"));
    EXPECT_EQ(nota->toPlainText(), QStringLiteral("SIN  CEBOLLA €"));
    EXPECT_EQ(mensajes().mid(2),
              QStringList{QStringLiteral("El campo \"Observaciones\" tiene caracteres que no se pueden guardar: 😀")});
}

} // namespace vendaro
