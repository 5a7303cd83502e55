// Every window of the front on a terminal's screen (the run's screen size,
// no window manager), filled with the data a restaurant's day holds at its
// longest: the demo's longest user, method and product names, eight-character
// tables, two take-away checks, 13-character RFCs. Each screen and dialog lies
// inside the screen, shows every text whole and has controls a finger can
// press; each is saved as a picture in the build folder.
#include "common/Idioma.h"
#include "pos/cashier/ModulosFrente.h"
#include "pos/checks/ModuloCuentas.h"
#include "pos/checks/TfmCuentas.h"
#include "pos/checks/capture/TfmCaptura.h"
#include "pos/shell/app/TfmAcceso.h"
#include "pos/shell/app/TfmInicio.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "tests/shell/app/Ayuda.h"
#include "tests/support/Pantallas.h"

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

namespace vendaro {

namespace {

// A touch button's caption has the button's face, inside its frame (the
// button is never drawn larger than its maximum size).
std::optional<pantallas::Medida> botonTactil(const QWidget *w)
{
    const auto *b = qobject_cast<const TDsFancyButton *>(w);
    if (!b)
        return std::nullopt;
    const int marco = b->fancyEffects()->frameWidth();
    const QRect cara(0, 0, std::min(b->width(), int(TDsFancyButton::TamanoMaximo)),
                     std::min(b->height(), int(TDsFancyButton::TamanoMaximo)));
    return pantallas::Medida{b->caption(), b->font(), cara.adjusted(marco, marco, -marco, -marco), true};
}

} // namespace

class PantallasFrente : public ProgramaBase {
protected:
    ModulosFrente modulos() const override { return modulosDelFrente(); }

    void SetUp() override
    {
        ProgramaBase::SetUp();
        comun::cargaTraducciones();
        hoy = QDate::currentDate();
        ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :hoy, turno_operacion = 1, corte_caja = 0, "
                               "corte_turno = 0, id_cajero = 1 where id_sucursal = 1"),
                {{"hoy", hoy}});
        parametro(1, QStringLiteral("RESUMEN_CTAS_A"), QStringLiteral("1"));
        // The longest names of a day: the demo's administrator as the waiter,
        // a long customer, eight-character tables and two take-away checks.
        cuenta(1, QStringLiteral("ABCDEFGH"), QStringLiteral("MARÍA GUADALUPE HERNÁNDEZ RUIZ"), 1234.5);
        cuenta(2, QStringLiteral("LLEVAR1"), QStringLiteral("PUBLICO GENERAL"), 85);
        cuenta(3, QStringLiteral("LLEVAR2"), QStringLiteral("PUBLICO GENERAL"), 170);
        cuenta(4, QStringLiteral("M1"), QStringLiteral("PUBLICO GENERAL"), 35);
        // Its lines: the demo's longest product names and large figures.
        const std::pair<int, double> lineas[] = {{9, 12}, {14, 3}, {22, 24}, {10, 1}, {23, 2}};
        int partida = 0;
        for (const auto &[producto, cantidad] : lineas)
            ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, "
                                   "cantidad, precio, importe, id_mesero, mesero, hora_captura, estado_actual, "
                                   "comensal, tiempo) select 1, 1, 1, :partida, id_producto, :cantidad, precio, "
                                   "precio * :cantidad, 1, 'ADMINISTRADOR DEL SISTEMA', '12:00:00', 'A', 1, 1 "
                                   "from t_productos where id_producto = :producto"),
                    {{"partida", ++partida}, {"cantidad", cantidad}, {"producto", producto}});
        testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                      {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                      {QStringLiteral("teclado_pantalla"), QStringLiteral("0")}});
    }

    void cuenta(int folio, const QString &mesa, const QString &cliente, double total)
    {
        ejecuta(QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, "
                               "id_cliente, cliente, id_mesero, mesero, comensales, total, impresa, estado_actual, "
                               "id_area) values (1, :f, :hoy, 1, '12:00:00', :m, 0, :c, 1, "
                               "'ADMINISTRADOR DEL SISTEMA', 4, :t, 0, 'A', 1)"),
                {{"f", folio}, {"hoy", hoy}, {"m", mesa}, {"c", cliente}, {"t", total}});
    }

    // The rules of the front's windows: a touch program.
    pantallas::Reglas reglas() const
    {
        pantallas::Reglas r;
        r.tactil = true;
        r.medidor = botonTactil;
        // The capture's lists show a long name on two lines, their rows
        // grow with it.
        r.envuelvenPorDiseno = {QStringLiteral("grCuentaDet"), QStringLiteral("grSecciones"),
                                QStringLiteral("grProductos")};
        return r;
    }

    // Checks the window as the screen shows it now and saves its picture.
    void revisa(const QString &nombre, QWidget *ventana, pantallas::Reglas r)
    {
        SCOPED_TRACE(nombre.toStdString());
        procesaEventos();
        const QStringList fallos = pantallas::revisa(ventana, r);
        EXPECT_TRUE(fallos.isEmpty()) << fallos.join(QLatin1Char('\n')).toStdString();
        pantallas::captura(QStringLiteral("frente"), nombre);
    }
    void revisa(const QString &nombre, QWidget *ventana) { revisa(nombre, ventana, reglas()); }

    // The front as it starts on a terminal: over the whole screen.
    void arrancaEnPantalla()
    {
        arranca();
        padre->muestraEnPantalla();
        procesaEventos();
    }
    void firma(const QString &usuario, const QString &clave)
    {
        TfmAcceso *acceso = padre->acceso();
        ASSERT_TRUE(acceso);
        QTest::keyClicks(acceso->edUsuario, usuario);
        QTest::keyClick(acceso->edUsuario, Qt::Key_Return);
        QTest::keyClicks(acceso->edContrasena, clave);
        QTest::keyClick(acceso->edContrasena, Qt::Key_Return);
        procesaEventos();
    }
    TfmCuentas *cuentas() { return qobject_cast<TfmCuentas *>(padre->pantalla()); }
    void ejecutaComando(const QString &comando)
    {
        ModuloCuentas::de(*programa)->ejecuta(comando);
        procesaEventos();
    }
    void selecciona(int folio)
    {
        TfmCuentas *s = cuentas();
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->logica().lista().localizaFolio(folio));
        s->refresca();
    }

    QDate hoy;
};

TEST_F(PantallasFrente, EveryScreenFitsWithItsTextsWholeAndItsControlsTouchSized)
{
    arrancaEnPantalla();
    revisa(QStringLiteral("acceso"), padre);
    firma(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(qobject_cast<TfmInicio *>(padre->pantalla()));
    revisa(QStringLiteral("inicio"), padre);

    QTest::mouseClick(qobject_cast<TfmInicio *>(padre->pantalla())->fbtnIniciar, Qt::LeftButton);
    procesaEventos();
    ASSERT_TRUE(cuentas()) << guion->guion().mensajes().join(u'|').toStdString();
    selecciona(1);
    revisa(QStringLiteral("cuentas"), padre);
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnOpciones")), Qt::LeftButton);
    revisa(QStringLiteral("cuentas-opciones"), padre);
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnRegresar")), Qt::LeftButton);

    // The capture of the first check, down to a section's products.
    ejecutaComando(QStringLiteral("aCapturaExecute"));
    auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(c);
    revisa(QStringLiteral("captura"), padre);
    auto toca = [](QTableWidget *g, int fila) {
        g->setCurrentCell(fila, 1);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(fila, 1)).center());
        procesaEventos();
    };
    toca(c->grSecciones, 0);
    toca(c->grSecciones, 1);
    revisa(QStringLiteral("captura-productos"), padre);
}

} // namespace vendaro
