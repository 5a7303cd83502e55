// Cancelling a check, cancelling and moving part of a line, changing a
// check's data (rename and merge) and re-printing one kitchen order: what
// is written, what stays as it was when two terminals meet, and the slips
// byte for byte in the spool folder.
#include "pos/checks/DatosCuenta.h"
#include "pos/checks/cancel/CancelaCta.h"
#include "pos/checks/cancel/CancelaProd.h"
#include "pos/checks/cancel/ComandosCancela.h"
#include "pos/checks/data/ServicioCancela.h"
#include "pos/checks/data/ServicioCuentas.h"
#include "tests/checks/AyudaCuentas.h"
#include "tests/support/Relevo.h"
#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/app/Errores.h"

#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "pos/shell/data/Codigos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <chrono>
#include <thread>

namespace vendaro {

namespace {

// A spool folder whose named printers refuse every job.
class CarpetaRota : public plat::ImpresoraCarpeta {
public:
    using plat::ImpresoraCarpeta::ImpresoraCarpeta;
    // Reports failure for every job, so a command printing through this backend takes its
    // failed-print path. The folder-printer constructor is inherited, so it takes the same spool
    // path as the fixture's backend.
    bool enviaImpresora(const QString &, const QByteArray &, const QString &) override { return false; }
};

// A line written straight into the database.
struct LineaPrueba {
    int folio = 1;
    int comanda = 100;
    int partida = 1;
    int producto = 1;
    double cantidad = 1;
    double precio = 85;
    // The tests below use "P" for a live line, "X" for a cancelled one and "M" for a moved one,
    // and then read these states back through `lineaTexto`.
    QString estado = QStringLiteral("P");
    // Quantity already cancelled, kept apart from `cantidad`. A cancel is expected to move live
    // quantity into it; for example, 1 live plus 1 cancelled becomes 0 and 2.
    double cancelada = 0;
    // Print location of the line. The reprint test routes a line with 2 to the bar's files, and
    // uses 77 for a location the terminal does not have, so nothing prints.
    int lugar = 1;
    // Course of the line. On a reprinted order, a line with 2 is preceded by a "Tiempo 2" heading.
    int tiempo = 0;
    // An empty note is written as SQL NULL by `linea`, not as an empty string.
    QString nota;
};

// The refusal of a target held by another terminal.
const QString kBloqueadaDestino =
    QStringLiteral("La mesa está bloqueada por el momento, \rfavor de intentar el cambio más tarde!");

// Scripted questions that note the working note up at each message (the
// frame's last note; empty: none).
class PreguntasConNota : public PreguntasFrenteGuion {
public:
    using PreguntasFrenteGuion::PreguntasFrenteGuion;
    // Records the frame's current working note and, once `reloj` runs, the time, and only then
    // lets the script answer. A test can then check that no note was still up when any message
    // appeared.
    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override
    {
        // With no frame set, or a frame with no notes, an empty string is recorded, which reads
        // the same as "note taken down". `marco` must therefore be set before the command runs.
        notasAlMensaje << (marco && !marco->trabajos.isEmpty() ? marco->trabajos.last() : QString());
        // Times are recorded only after the test starts `reloj`. `momentos` can then be shorter
        // than `notasAlMensaje`; tests read only its last entry.
        if (reloj.isValid())
            momentos.push_back(reloj.elapsed());
        return PreguntasFrenteGuion::muestraMensaje(tipo, texto, teclas);
    }
    // Not owned. It must point at the frame that the commands under test use, and that frame must
    // outlive them.
    const MarcoGuion *marco = nullptr;
    QStringList notasAlMensaje;
    QElapsedTimer reloj;           // started by the test
    // Compared with `MarcoConReloj::momentos` to measure how long passed between a note and a
    // message.
    std::vector<qint64> momentos; // of each message, in ms of `reloj`
};

// The frame noting when each working note was asked for (ms of `reloj`).
class MarcoConReloj : public MarcoGuion {
public:
    using MarcoGuion::MarcoGuion;
    // Pushes -1 when the clock has not started, rather than skipping. Each call therefore adds
    // exactly one time, and the server-timeout test can look up the time of a note by its position
    // in `trabajos`.
    void indicaTrabajo(const QString &texto) override
    {
        MarcoGuion::indicaTrabajo(texto);
        momentos.push_back(reloj.isValid() ? reloj.elapsed() : -1);
    }
    QElapsedTimer reloj;
    std::vector<qint64> momentos;
};

// The frame calling `antesDelPaso` with the step's number (counted from 0)
// before each database step runs.
class MarcoConPasos : public MarcoGuion {
public:
    using MarcoGuion::MarcoGuion;
    // The step number passed is `notasDePasos.size()` when the step is about to run. A hook can
    // compare it with a count taken earlier, as the read-failure test does with `cancelacion + 1`.
    // The hook runs before the base class executes the step.
    void ejecutaEnEspera(const std::function<void()> &paso) override
    {
        if (antesDelPaso)
            antesDelPaso(notasDePasos.size());
        MarcoGuion::ejecutaEnEspera(paso);
    }
    // Empty means no hook. The read-failure test clears it after the dialog, so steps of later
    // commands are left alone.
    std::function<void(qsizetype)> antesDelPaso;
};

} // namespace

// The fixture adds three things to the base: a spool folder through which every slip becomes a
// `.prn` file, a `ComandosCancela` whose two dialogs are handed to `enCta` and `enProd`, and
// helpers that write and read rows directly.
class CancelaTest : public CuentasBase {
protected:
    void SetUp() override
    {
        CuentasBase::SetUp();
        // This name becomes the first text line of each slip that the tests compare byte for byte.
        dm->nombreSucursal = QStringLiteral("SUCURSAL CENTRO");
        spool = files.dir + QStringLiteral("spool");
        // The backend is installed before the commands are built and before any test prints, so
        // every slip is written under `spool`. A test may replace it with `CarpetaRota`.
        plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool));
        // The lambdas look up `enCta` and `enProd` only when a dialog opens. Tests can set
        // handlers after `SetUp`. With no handler, the dialog is left untouched, which the
        // unprinted-check test treats as closed by its frame.
        cancela = std::make_unique<ComandosCancela>(
            *dm, *preguntas, *marco, *lista, [this](CancelaCta &l) { if (enCta) enCta(l); },
            [this](CancelaProd &l) { if (enProd) enProd(l); });
    }
    void TearDown() override
    {
        // The commands hold references to `dm`, `preguntas`, `marco` and `lista`, which the base
        // fixture owns. They are destroyed before those members, and before the backend they may
        // print to.
        cancela.reset();
        // Clears the folder backend, so no later test prints into this test's spool.
        plat::setBackend(nullptr);
        CuentasBase::TearDown();
    }

    // Inserts a line directly, bypassing any command. The amount is `cantidad * precio`; for
    // example, 2 at 85 gives 170. Branch 1, cost 10, waiter 3 "MESERO", diner 1 and a fixed
    // capture time are always written.
    void linea(const LineaPrueba &l)
    {
        ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, "
                               "cantidad, precio, importe, costo, id_mesero, mesero, hora_captura, estado_actual, "
                               "cantidad_cancelada, comensal, tiempo, nota, id_lugar_impresion) values (:f, 1, :c, "
                               ":p, :prod, :q, :precio, :importe, 10, 3, 'MESERO', '12:30:00', :e, :qc, 1, :t, "
                               ":nota, :lugar)"),
                {{"f", l.folio},
                 {"c", l.comanda},
                 {"p", l.partida},
                 {"prod", l.producto},
                 {"q", l.cantidad},
                 {"precio", l.precio},
                 {"importe", l.cantidad * l.precio},
                 {"e", l.estado},
                 {"qc", l.cancelada},
                 {"t", l.tiempo},
                 {"nota", l.nota.isEmpty() ? QVariant() : QVariant(l.nota)},
                 {"lugar", l.lugar}});
    }
    // Adds one option row under a line. Tests use it to see options follow a moved or merged line,
    // and print under their line on a reprint.
    void opcion(int folio, int comanda, int partida, int consecutivo, const QString &texto)
    {
        ejecuta(QStringLiteral("insert into t_cuentas_det_op (folio, id_sucursal, comanda, partida, consecutivo, "
                               "cantidad, id_opcion, descripcion, con_sin) values (:f, 1, :c, :p, :n, 1, 1, :d, 1)"),
                {{"f", folio}, {"c", comanda}, {"p", partida}, {"n", consecutivo}, {"d", texto}});
    }
    // The check and line selected on the open-checks screen.
    void selecciona(int folio, int comanda = 0, int partida = 0)
    {
        // Refreshed first, because the rows were inserted behind the list's back and it would not
        // otherwise find them.
        lista->refresca();
        // A failing ASSERT inside this helper returns only from the helper, so the calling test
        // keeps running and its own expectations report what followed.
        ASSERT_TRUE(lista->localizaFolio(folio));
        // With `comanda` 0 only the check is selected, which is what the whole-check commands
        // need.
        if (comanda) {
            ASSERT_TRUE(lista->localizaLinea(comanda, partida));
        }
    }
    QVariant campo(const QString &sql, int folio) { return valor(sql, {{"f", folio}}); }
    // Returns "state quantity cancelled amount" with two decimals each. For example, 5 units at 85
    // after two cancels of 2 gives "P 1.00 4.00 85.00".
    QString lineaTexto(int folio, int comanda, int partida)
    {
        return valor(QStringLiteral("select estado_actual || ' ' || cast(cantidad as numeric(9,2)) || ' ' || "
                                    "cast(cantidad_cancelada as numeric(9,2)) || ' ' || cast(importe as "
                                    "numeric(9,2)) from t_cuentas_det where id_sucursal = 1 and folio = :f and "
                                    "comanda = :c and partida = :p"),
                     {{"f", folio}, {"c", comanda}, {"p", partida}})
            .toString();
    }
    double total(int folio)
    {
        return campo(QStringLiteral("select total from t_cuentas_enc where id_sucursal = 1 and folio = :f"), folio)
            .toDouble();
    }
    QStringList trabajos() const
    {
        // Sorted by name, so a slip and its paper-cut file sit next to each other. The tests rely
        // on this order to pair them.
        return QDir(spool).entryList({QStringLiteral("*.prn")}, QDir::Files, QDir::Name);
    }
    QByteArray lee(const QString &nombre) const
    {
        QFile f(QDir(spool).filePath(nombre));
        // A missing or unreadable file gives an empty array, so a byte-for-byte comparison fails
        // instead of the test stopping.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every command leaves the terminal idle with no transaction running.
    void ociosa(Tdm &d)
    {
        // The terminal's busy marker and all three transactions must be inactive once a command
        // returns, whichever way it ended.
        EXPECT_FALSE(marco->ocupacion.activa());
        EXPECT_FALSE(d.trCaptura.active());
        EXPECT_FALSE(d.trFlash.active());
        EXPECT_FALSE(d.trConsultas.active());
    }
    // The product dialog: a quantity (and target table) typed, then "Aceptar"
    // until it closes or refuses; the answers of the refusals are recorded.
    std::function<void(CancelaProd &)> aceptaProd(const QString &cantidad, const QString &mesa = QString())
    {
        // Captures by value, so the returned handler stays valid after the caller's strings go
        // away. A null `mesa` leaves the dialog's table as it was, while an empty but non-null one
        // would overwrite it.
        return [=, this](CancelaProd &l) {
            l.cantidad = cantidad;
            if (!mesa.isNull())
                l.mesa = mesa;
            // Only one `acepta` call is made. The result is kept so the test can tell, after the
            // command returns, whether the dialog closed or refused and stayed open.
            resultadoProd = l.acepta();
        };
    }

    QString spool;
    std::unique_ptr<ComandosCancela> cancela;
    std::function<void(CancelaCta &)> enCta;
    std::function<void(CancelaProd &)> enProd;
    // Not reset between commands, so a check of it only means something if the handler actually
    // ran for that command.
    CancelaProd::Resultado resultadoProd = CancelaProd::Resultado::Sigue;
};

TEST_F(CancelaTest, CancellingAPrintedCheckTouchesOnlyItsLiveLinesAndBindsTheSupervisorsName)
{
    // Permission for the waiter's profile lets the command reach the dialog without asking a
    // supervisor.
    permiso(kMesero.perfil, proceso::kCancelarCuenta, true);
    // The apostrophe checks that the name reaches both tables intact: the header read gives "5
    // O'HARA", and the line count matches 'O''HARA'.
    dm->nombreUsuario = QStringLiteral("O'HARA");
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 255.0});
    linea({.partida = 1, .cantidad = 2});                                                  // live
    linea({.partida = 2, .cantidad = 0, .estado = QStringLiteral("X"), .cancelada = 1}); // cancelled before
    linea({.partida = 3, .cantidad = 0, .estado = QStringLiteral("M")});                 // moved away
    linea({.partida = 4, .cantidad = 1, .cancelada = 1});                                 // partly cancelled
    selecciona(1);
    enCta = [&](CancelaCta &l) {
        EXPECT_EQ(l.mesa, QStringLiteral("4"));
        // Two reasons, with 4 preselected. The handler switches to 5, and the header is expected
        // to store that 5.
        ASSERT_EQ(l.motivos.size(), 2u); // the whole-check reasons
        EXPECT_EQ(l.motivo, 4);
        l.cambiaMotivo(5);
        l.afecta = true;
        preguntas->guion().respondeMensaje(respuesta::kNo);
        // Answering "No" to the confirmation keeps the dialog open. The check still shows "B", the
        // state it carries while this terminal holds it.
        EXPECT_EQ(l.acepta(), CancelaCta::Resultado::Sigue); // declined: the dialog stays
        EXPECT_EQ(estado(1), QStringLiteral("B"));
        preguntas->guion().respondeMensaje(respuesta::kSi);
        EXPECT_EQ(l.acepta(), CancelaCta::Resultado::Cerrar);
    };
    EXPECT_EQ(cancela->aCtaCancelar(), ComandosCancela::Resultado::Hecho);
    EXPECT_EQ(estado(1), QStringLiteral("X"));
    EXPECT_EQ(campo(QStringLiteral("select id_motivo_cancelacion || ' ' || autoriza_cancelacion from t_cuentas_enc "
                                   "where folio = :f"),
                    1)
                  .toString(),
              QStringLiteral("5 O'HARA"));
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("X 0.00 2.00 0.00"));
    EXPECT_EQ(lineaTexto(1, 100, 2), QStringLiteral("X 0.00 1.00 0.00"));
    // The moved line keeps "M" with zero quantities: the cancel does not turn it into "X".
    EXPECT_EQ(lineaTexto(1, 100, 3), QStringLiteral("M 0.00 0.00 0.00"));
    EXPECT_EQ(lineaTexto(1, 100, 4), QStringLiteral("X 0.00 2.00 0.00"));
    EXPECT_EQ(campo(QStringLiteral("select count(*) from t_cuentas_det where folio = :f and afecta_existencia = 1 "
                                   "and autoriza_cancelacion = 'O''HARA'"),
                    1)
                  .toInt(),
              2);
    // The selection is cleared and the checks screen is shown again, since the cancelled check is
    // no longer open.
    EXPECT_EQ(lista->seleccion.folio, 0);
    EXPECT_EQ(marco->pantallas.back(), int(pantalla::kCuentas));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("cuenta canclada - ok")));
    ociosa(*dm);
}

TEST_F(CancelaTest, AnUnprintedCheckIsRefusedAndAnAbandonedDialogReleasesTheCheck)
{
    permiso(kMesero.perfil, proceso::kCancelarCuenta, true);
    cuenta({.folio = 1, .impresa = 0});
    cuenta({.folio = 2, .mesa = QStringLiteral("2"), .impresa = 1});
    selecciona(1);
    // Refused before any dialog, because the check was never printed. The check stays "A", so it
    // was never claimed or was given back.
    EXPECT_EQ(cancela->aCtaCancelar(), ComandosCancela::Resultado::Detenido);
    EXPECT_EQ(mensajes().last(), QStringLiteral("Debe imprimir la cuenta para proceder con la cancelación!"));
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    ociosa(*dm);

    // The dialog closed by its frame: as "Cancelar".
    selecciona(2);
    // No `enCta` handler here, so the dialog returns without an answer. This counts as done, is
    // logged as aborted, and the check goes back to "A".
    EXPECT_EQ(cancela->aCtaCancelar(), ComandosCancela::Resultado::Hecho);
    EXPECT_EQ(estado(2), QStringLiteral("A"));
    EXPECT_EQ(bitacora().last(), QStringLiteral("se abortó la operación de cancelación - ok"));
    ociosa(*dm);
}

TEST_F(CancelaTest, AFailedCancelRollsBackHeaderAndLinesAndReleasesTheCheck)
{
    permiso(kMesero.perfil, proceso::kCancelarCuenta, true);
    cuenta({.folio = 1, .impresa = 1});
    linea({});
    testdb::ejecutaAdmin(files.main, QStringLiteral("create exception e_prueba 'falla de prueba'"));
    testdb::ejecutaAdmin(files.main, QStringLiteral("grant usage on exception e_prueba to public"));
    // Every update of a line now raises `e_prueba`. The cancel fails part-way, and the
    // expectations show that the header's "X" is rolled back together with the lines.
    testdb::ejecutaAdmin(files.main, QStringLiteral("create trigger t_prueba for t_cuentas_det before update as "
                                                    "begin exception e_prueba; end"));
    selecciona(1);
    enCta = [&](CancelaCta &l) {
        preguntas->guion().respondeMensaje(respuesta::kSi);
        EXPECT_EQ(l.acepta(), CancelaCta::Resultado::Cerrar);
    };
    EXPECT_EQ(cancela->aCtaCancelar(), ComandosCancela::Resultado::Hecho);
    EXPECT_EQ(estado(1), QStringLiteral("A")) << "header and lines go together; the check is released";
    // The line is exactly as inserted: 1 live, nothing cancelled, 85.
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("P 1.00 0.00 85.00"));
    // The database error text is passed on in the message shown.
    EXPECT_TRUE(mensajes().last().contains(QStringLiteral("falla de prueba")));
    ociosa(*dm);
}

// Cancelling a check whose header another terminal's write holds: the log
// has one line naming the failed cancel with its cause, not an abandoned
// dialog, and the check, still this terminal's, is given back once the
// other write ends.
TEST_F(CancelaTest, ACancelThatMeetsAHeldRowIsLoggedAsFailedNotAbandoned)
{
    // Short lock waits, so meeting the other terminal's held row fails quickly instead of hanging
    // the test.
    dm->trCaptura.setLockTimeout(1);
    dm->trFlash.setLockTimeout(1);
    permiso(kMesero.perfil, proceso::kCancelarCuenta, true);
    auto otra = segunda();
    cuenta({.folio = 1, .impresa = 1});
    linea({});
    selecciona(1);
    enCta = [&](CancelaCta &l) {
        // Runs inside the dialog, after this terminal has claimed the check. The other terminal's
        // uncommitted update holds the header row that the cancel must write.
        fb::exec(otra->dm->trCaptura,
                 QStringLiteral("update t_cuentas_enc set observaciones = 'OTRA' where id_sucursal = 1 and folio = 1"));
        preguntas->guion().respondeMensaje(respuesta::kSi);
        EXPECT_EQ(l.acepta(), CancelaCta::Resultado::Cerrar);
    };
    // The log size is taken before the command, so only the lines this command adds are inspected.
    const int lineas = bitacora().size();
    EXPECT_EQ(cancela->aCtaCancelar(), ComandosCancela::Resultado::Hecho);
    EXPECT_EQ(mensajes().last(), QString::fromUtf8(fb::kRegistroEnUso));
    const QStringList nuevas = bitacora().mid(lineas);
    // Exactly one line names the failed cancel and its cause. No "se abortó" line means the
    // failure is not mistaken for an abandoned dialog.
    EXPECT_EQ(nuevas.filter(QStringLiteral("no se pudo cancelar la cuenta: Otra terminal")).size(), 1)
        << nuevas.join(u'|').toStdString();
    EXPECT_TRUE(nuevas.filter(QStringLiteral("se abortó")).isEmpty()) << nuevas.join(u'|').toStdString();
    // Ends the other write, freeing the row. The line shows nothing was cancelled.
    otra->dm->trCaptura.rollback();
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("P 1.00 0.00 85.00"));
    // The check is still owed back by this terminal. Giving back the pending checks returns it to
    // "A" with no connection holding it.
    dm->devuelvePendientes();
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    EXPECT_TRUE(campo(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = :f"), 1).isNull());
    ociosa(*dm);
}

TEST_F(CancelaTest, TwoPartialCancelsAddUpAndTheSlipPrintsAfterTheCommit)
{
    permiso(kMesero.perfil, proceso::kCancelarProductos, true);
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 425.0});
    linea({.cantidad = 5});
    // Two identical cancels of 2 from 5 units. The dialog should open with 5 the first time and 3
    // the second, showing that the first cancel was committed.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        selecciona(1, 100, 1);
        enProd = [&](CancelaProd &l) {
            EXPECT_EQ(l.titulo, QStringLiteral("Cancelación de producto"));
            EXPECT_EQ(l.etiquetaAccion, QStringLiteral("Cantidad a cancelar"));
            // In cancel mode there is no target table to fill in.
            EXPECT_FALSE(l.mesaHabilitada);
            EXPECT_EQ(l.cantidad, vez == 0 ? QStringLiteral("5") : QStringLiteral("3"));
            EXPECT_EQ(l.motivo, 1);
            l.cantidad = QStringLiteral("2");
            EXPECT_EQ(l.acepta(), CancelaProd::Resultado::Cerrar);
        };
        EXPECT_EQ(cancela->ar(), ComandosCancela::Resultado::Hecho);
        ociosa(*dm);
    }
    // 5 − 2 − 2 leaves 1 live and 4 cancelled. The total is 1 × 85 = 85, and the printed flag is
    // reset to 0 because the check changed.
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("P 1.00 4.00 85.00"));
    EXPECT_EQ(total(1), 85.0);
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    EXPECT_EQ(campo(QStringLiteral("select impresa from t_cuentas_enc where folio = :f"), 1).toInt(), 0);

    // COCINA: the slip ending in normal mode, then the cut; nothing of
    // another order's foot.
    const QStringList t = trabajos();
    // One slip and one paper cut per cancel: the first pair at 0 and 1, the second at 2 and 3.
    ASSERT_EQ(t.size(), 4) << t.join(u' ').toStdString();
    EXPECT_TRUE(t[0].endsWith(QStringLiteral("_COCINA_Comanda.prn")));
    EXPECT_TRUE(t[1].endsWith(QStringLiteral("_COCINA_Corte_de_papel.prn")));
    // The cut file holds only its own two bytes and nothing else.
    EXPECT_EQ(lee(t[1]), QByteArray("\x1B" "i"));
    const QByteArray normal("\x1B!\x00", 3);
    // The same 2 units are cancelled each time, so both slips must match this one text exactly,
    // followed by the normal-mode bytes.
    const QByteArray slip = QByteArray("\x1B\x74\x02", 3) +
                            "\nSUCURSAL CENTRO\n10/mar/26 - 01:00 pm\nfolio: 1  comanda: 100\nmesa: 4\n"
                            "mesero: 3-MESERO\n"
                            "----------------------------------------\n"
                            "   2 GUACAMOLE\n"
                            "   * * C A N C E L A D O * *\n"
                            "\n\n\n\n\n\n\n"
                            ".\n";
    EXPECT_EQ(lee(t[0]), slip + normal);
    EXPECT_EQ(lee(t[2]), slip + normal);
    // One log line per slip sent.
    EXPECT_EQ(bitacora().filter(QStringLiteral("comanda de cancelación enviada - ok")).size(), 2);
}

TEST_F(CancelaTest, AFailedSlipIsShownAndTheCancelStays)
{
    permiso(kMesero.perfil, proceso::kCancelarProductos, true);
    // Replaces the fixture's backend, so this cancel's slip cannot be sent.
    plat::setBackend(std::make_unique<CarpetaRota>(spool));
    cuenta({.folio = 1, .impresa = 1, .total = 85.0});
    linea({});
    selecciona(1, 100, 1);
    enProd = aceptaProd(QStringLiteral("1"));
    EXPECT_EQ(cancela->ar(), ComandosCancela::Resultado::Hecho);
    // The cancel itself is committed even though printing failed.
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("X 0.00 1.00 0.00"));
    EXPECT_EQ(mensajes().last(),
              QStringLiteral("El producto fue cancelado, pero no se pudo imprimir la comanda de cancelación!"));
    ociosa(*dm);
}

TEST_F(CancelaTest, AFailedLineCancelPrintsNoSlipAndReleasesTheCheck)
{
    permiso(kMesero.perfil, proceso::kCancelarProductos, true);
    cuenta({.folio = 1, .impresa = 1, .total = 170.0});
    linea({.cantidad = 2});
    testdb::ejecutaAdmin(files.main, QStringLiteral("create exception e_prueba 'falla de prueba'"));
    testdb::ejecutaAdmin(files.main, QStringLiteral("grant usage on exception e_prueba to public"));
    // The trigger fires only when the header's total changes. Any line cancel has to change it, so
    // the cancel fails after the line update.
    testdb::ejecutaAdmin(files.main, QStringLiteral("create trigger t_prueba for t_cuentas_enc before update as "
                                                    "begin if (new.total <> old.total) then exception e_prueba; end"));
    selecciona(1, 100, 1);
    enProd = aceptaProd(QStringLiteral("1"));
    EXPECT_EQ(cancela->ar(), ComandosCancela::Resultado::Hecho);
    // The dialog still closes. The failure is reported afterwards by message, not by keeping the
    // dialog open.
    EXPECT_EQ(resultadoProd, CancelaProd::Resultado::Cerrar);
    EXPECT_TRUE(mensajes().last().startsWith(
        QStringLiteral("Ocurrió un error al intentar la cancelación, favor de intentar de nuevo!")));
    // Because the total write failed, the line update was undone with it: 2 live, 170.
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("P 2.00 0.00 170.00")) << "line and total go together";
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    // Nothing was cancelled, so no slip file exists.
    EXPECT_TRUE(trabajos().isEmpty()) << "nothing was cancelled, so no slip";
    EXPECT_TRUE(bitacora().contains(QStringLiteral("no se pudo cancelar el producto - error")));
    ociosa(*dm);
}

// A product cancel that changed no row (the line changed on another
// terminal meanwhile) reads whether the check is still this terminal's; that
// read fails (the connection was made again, and another transaction holds
// the check's row, so the claim cannot pass to the new connection): the
// failure is told with the working note already gone, as any failed cancel,
// and the check, still this terminal's, is given back once the row is free.
TEST_F(CancelaTest, AReadThatFailsAfterACancelThatChangedNothingTakesTheNoteDown)
{
    permiso(kMesero.perfil, proceso::kCancelarProductos, true);
    // A short lock wait on this connection, so the read that meets the held row fails quickly.
    dm->trFlash.setLockTimeout(1);
    auto otra = segunda();
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 170.0});
    linea({.cantidad = 2});
    selecciona(1, 100, 1);
    // Local questions and frame replace the fixture's ones, so the note shown at each message and
    // each database step can be observed.
    PreguntasConNota preg(*dm);
    preg.guion().setAceptaAvisos(true);
    MarcoConPasos frame(preg);
    preg.marco = &frame;
    ComandosCancela comandos(*dm, preg, frame, *lista, [](CancelaCta &) {}, [&](CancelaProd &l) {
        // With no live quantity left, the cancel's update matches no row. The command then has to
        // read whether the check is still this terminal's.
        ejecuta(QStringLiteral("update t_cuentas_det set cantidad = 0 where folio = 1"));
        // The step count before `acepta`. Step `cancelacion` is the cancel's write, and
        // `cancelacion + 1` is the read that follows it.
        const qsizetype cancelacion = frame.notasDePasos.size();
        frame.antesDelPaso = [&, cancelacion](qsizetype paso) {
            if (paso != cancelacion + 1)
                return;
            // The connection is made again and the other terminal then takes the header row. The
            // new connection cannot take over the claim, so the read fails.
            dm->dbBDD_VD.disconnect();
            dm->dbBDD_VD.connect();
            fb::exec(otra->dm->trCaptura,
                     QStringLiteral("update t_cuentas_enc set observaciones = 'OTRA' where folio = 1"));
        };
        l.cantidad = QStringLiteral("1");
        // As the dialog's button does.
        protege(preg, [&] { l.acepta(); });
        // Cleared before the dialog returns, so the command's remaining steps run without the
        // hook.
        frame.antesDelPaso = nullptr;
    });
    EXPECT_TRUE(protege(preg, [&] { comandos.ar(); }));
    ASSERT_FALSE(preg.notasAlMensaje.isEmpty());
    EXPECT_TRUE(preg.guion().mensajes().last().startsWith(
        QStringLiteral("Ocurrió un error al intentar la cancelación, favor de intentar de nuevo!")))
        << preg.guion().mensajes().last().toStdString();
    // The note was already down when the failure message appeared.
    EXPECT_TRUE(preg.notasAlMensaje.last().isEmpty()) << preg.notasAlMensaje.last().toStdString();
    // The frame's final note is empty, so no note was left up after the command.
    EXPECT_TRUE(frame.trabajos.last().isEmpty());
    EXPECT_TRUE(bitacora().contains(QStringLiteral("no se pudo cancelar el producto - error")));
    // The check stays owed back, and is given back once the other transaction ends.
    EXPECT_TRUE(dm->debeDevolver(1));
    otra->dm->trCaptura.rollback();
    dm->devuelvePendientes();
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    ociosa(*dm);
}

TEST_F(CancelaTest, TheDialogsWorkOnTheCheckAsItIsOnceLockedNotAsTheListShowedIt)
{
    // Both rights are granted, so neither command stops to ask a supervisor.
    permiso(kMesero.perfil, proceso::kMoverProductos, true);
    permiso(kMesero.perfil, proceso::kCambiarDatosCuenta, true);
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 255.0});
    linea({.cantidad = 3});
    selecciona(1, 100, 1);
    // Another terminal changes the check after this one read its list.
    ejecuta(QStringLiteral("update t_cuentas_det set cantidad = 1, importe = 85 where folio = 1"));
    ejecuta(QStringLiteral("update t_cuentas_enc set total = 85, comensales = 5, observaciones = 'VIP' "
                           "where folio = 1"));
    enProd = [&](CancelaProd &l) {
        // The dialog shows 1, the quantity read after locking the check, not the list's 3.
        EXPECT_EQ(l.cantidadActual, QStringLiteral("1"));
        EXPECT_EQ(l.cantidad, QStringLiteral("1"));
        l.cantidad = QStringLiteral("2");
        l.mesa = QStringLiteral("7");
        resultadoProd = l.acepta();
    };
    cancela->aProdMover();
    // Moving 2 of the single live unit is refused and the dialog stays open. No check is created
    // for table 7.
    EXPECT_EQ(resultadoProd, CancelaProd::Resultado::Sigue);
    EXPECT_EQ(mensajes().last(), QStringLiteral("La cantidad a mover no puede ser mayor a la cantidad actual!"));
    EXPECT_EQ(cuentasDeMesa(QStringLiteral("7")), 0);

    // "Cambiar datos" shows and keeps what the other terminal wrote.
    preguntas->respondeDatosCuenta([](DatosCuenta &d) {
        EXPECT_EQ(d.personas, QStringLiteral("5"));
        EXPECT_EQ(d.observaciones, QStringLiteral("VIP"));
        return d.acepta() == DatosCuenta::Resultado::Aceptado;
    });
    EXPECT_EQ(cancela->aCtaCambiar(), ComandosCancela::Resultado::Hecho);
    EXPECT_EQ(campo(QStringLiteral("select comensales || observaciones || cast(total as integer) from t_cuentas_enc "
                                   "where folio = :f"),
                    1)
                  .toString(),
              QStringLiteral("5VIP85"));
    ociosa(*dm);
}

TEST_F(CancelaTest, MalformedQuantitiesAreRefusedInBothModes)
{
    permiso(kMesero.perfil, proceso::kCancelarProductos, true);
    permiso(kMesero.perfil, proceso::kMoverProductos, true);
    cuenta({.folio = 1, .impresa = 1, .total = 170.0});
    linea({.cantidad = 2});
    struct Caso {
        const char *cantidad;
        const char *cancelar; // the refusal when cancelling
        const char *mover;    // and when moving
    };
    // Each quantity is tried in both modes. Negative, malformed, empty, zero and non-numeric
    // values get the "Debe indicar" refusal; "3", more than the 2 live units, gets the "no puede
    // ser mayor" one.
    const Caso casos[] = {
        {"-1", "Debe indicar la cantidad a cancelar!", "Debe indicar la cantidad a mover!"},
        {"1.2.3", "Debe indicar la cantidad a cancelar!", "Debe indicar la cantidad a mover!"},
        {"", "Debe indicar la cantidad a cancelar!", "Debe indicar la cantidad a mover!"},
        {"0", "Debe indicar la cantidad a cancelar!", "Debe indicar la cantidad a mover!"},
        {"abc", "Debe indicar la cantidad a cancelar!", "Debe indicar la cantidad a mover!"},
        {"3", "La cantidad a cancelar no puede ser mayor a la cantidad actual!",
         "La cantidad a mover no puede ser mayor a la cantidad actual!"},
    };
    for (const Caso &c : casos) {
        for (bool mover : {false, true}) {
            SCOPED_TRACE(std::string(c.cantidad) + (mover ? " mover" : " cancelar"));
            selecciona(1, 100, 1);
            // A target table "9" is given in both modes, so a move is not refused for lacking one.
            // The quantity alone decides the refusal.
            enProd = aceptaProd(QString::fromLatin1(c.cantidad), QStringLiteral("9"));
            // The move command or the cancel command, depending on the mode of this pass.
            mover ? cancela->aProdMover() : cancela->ar();
            EXPECT_EQ(resultadoProd, CancelaProd::Resultado::Sigue);
            EXPECT_EQ(mensajes().last(), QString::fromUtf8(mover ? c.mover : c.cancelar));
            // After every refusal the line, the check's state and the busy flags are as they were
            // before.
            EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("P 2.00 0.00 170.00"));
            EXPECT_EQ(estado(1), QStringLiteral("A"));
            ociosa(*dm);
        }
    }
    // No quantity got through, so table 9 never got a check and no slip was printed.
    EXPECT_EQ(cuentasDeMesa(QStringLiteral("9")), 0);
    EXPECT_TRUE(trabajos().isEmpty());
}

TEST_F(CancelaTest, WithoutProductReasonsALineCannotBeCancelled)
{
    permiso(kMesero.perfil, proceso::kCancelarProductos, true);
    // Removes the catalogue rows that, by this test's name, are the product cancel reasons. The
    // dialog is left with none to pick.
    ejecuta(QStringLiteral("delete from t_catalogos where id_catalogo = 10 and num_2 = 1"));
    cuenta({.folio = 1, .impresa = 1, .total = 85.0});
    linea({});
    selecciona(1, 100, 1);
    enProd = aceptaProd(QStringLiteral("1"));
    cancela->ar();
    EXPECT_EQ(resultadoProd, CancelaProd::Resultado::Sigue);
    // Refused for lack of a reason. The line and the check are unchanged.
    EXPECT_EQ(mensajes().last(), QStringLiteral("Debe seleccionar el motivo de la cancelación"));
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("P 1.00 0.00 85.00"));
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    ociosa(*dm);
}

TEST_F(CancelaTest, MovingToAnOpenTableAddsAKitchenOrderThere)
{
    permiso(kMesero.perfil, proceso::kMoverProductos, true);
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 255.0});
    cuenta({.folio = 2, .mesa = QStringLiteral("7"), .impresa = 1, .total = 70.0});
    linea({.cantidad = 3});
    opcion(1, 100, 1, 1, QStringLiteral("SIN CEBOLLA"));
    selecciona(1, 100, 1);
    enProd = [&](CancelaProd &l) {
        EXPECT_EQ(l.titulo, QStringLiteral("Movimiento de producto"));
        EXPECT_EQ(l.etiquetaMesa, QStringLiteral("A la mesa"));
        EXPECT_TRUE(l.mesaHabilitada);
        // No reason is asked for in move mode.
        EXPECT_FALSE(l.motivoVisible);
        l.cantidad = QStringLiteral("1");
        l.mesa = QStringLiteral("4");
        // Moving to the check's own table is refused, and the dialog stays open for another try.
        EXPECT_EQ(l.acepta(), CancelaProd::Resultado::Sigue);
        EXPECT_EQ(mensajes().last(), QStringLiteral("La mesa destino debe ser diferente a la mesa actual!"));
        // The surrounding spaces are ignored, so " 7 " finds table 7's open check.
        l.mesa = QStringLiteral(" 7 ");
        EXPECT_EQ(l.acepta(), CancelaProd::Resultado::Cerrar);
    };
    EXPECT_EQ(cancela->aProdMover(), ComandosCancela::Resultado::Hecho);
    // 3 − 1 leaves 2 at 85 = 170 on the source. The target grows from 70 to 70 + 85 = 155.
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("P 2.00 0.00 170.00"));
    EXPECT_EQ(total(1), 170.0);
    EXPECT_EQ(total(2), 155.0);
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    EXPECT_EQ(estado(2), QStringLiteral("A"));
    // The target's printed flag is reset, since it gained a line.
    EXPECT_EQ(campo(QStringLiteral("select impresa from t_cuentas_enc where folio = :f"), 2).toInt(), 0);
    const int comanda =
        campo(QStringLiteral("select comanda from t_cuentas_det where folio = :f"), 2).toInt();
    // The moved line goes into a new order on the target, so its order number is not 100.
    EXPECT_NE(comanda, 100);
    // The target's copy is marked "M" with the 1 moved unit and its 85.
    EXPECT_EQ(lineaTexto(2, comanda, 1), QStringLiteral("M 1.00 0.00 85.00"));
    // The option of the source line comes along with the moved line.
    EXPECT_EQ(campo(QStringLiteral("select descripcion from t_cuentas_det_op where folio = :f"), 2).toString(),
              QStringLiteral("SIN CEBOLLA"));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("producto movido a la mesa 7 - ok")));
    // A move prints no slip.
    EXPECT_TRUE(trabajos().isEmpty());
    ociosa(*dm);
}

TEST_F(CancelaTest, MovingToAFreeTableMakesANewCheckUnderTheCutNameAndReleasesIt)
{
    permiso(kMesero.perfil, proceso::kMoverProductos, true);
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 170.0});
    linea({.cantidad = 2});
    selecciona(1, 100, 1);
    enProd = [&](CancelaProd &l) {
        l.cantidad = QStringLiteral("2");
        l.mesa = QStringLiteral("TERRAZA 12 NORTE");
        // First the question about opening a new check is answered "No". The dialog stays open
        // with focus on the table field, and no reservation of the name is left behind.
        preguntas->guion().respondeMensaje(respuesta::kNo);
        EXPECT_EQ(l.acepta(), CancelaProd::Resultado::Sigue);
        EXPECT_EQ(l.foco, CancelaProd::Foco::Mesa);
        EXPECT_FALSE(reservada(QStringLiteral("TERRAZA")));
        preguntas->guion().respondeMensaje(respuesta::kSi);
        EXPECT_EQ(l.acepta(), CancelaProd::Resultado::Cerrar);
    };
    EXPECT_EQ(cancela->aProdMover(), ComandosCancela::Resultado::Hecho);
    EXPECT_TRUE(mensajes().contains(
        QStringLiteral("La mesa no tiene cuenta asignada!. Desea iniciar una nueva cuenta para la mesa TERRAZA?")));
    // "TERRAZA 12 NORTE" cut to the column's 8 characters and trimmed.
    ASSERT_EQ(cuentasDeMesa(QStringLiteral("TERRAZA")), 1);
    const int nuevo = valor(QStringLiteral("select folio from t_cuentas_enc where mesa = 'TERRAZA'")).toInt();
    EXPECT_EQ(estado(nuevo), QStringLiteral("A"));
    // The whole line moved: 2 × 85 = 170.
    EXPECT_EQ(total(nuevo), 170.0);
    // The new check takes waiter 3, the general-public client, 2 diners and area 1.
    EXPECT_EQ(campo(QStringLiteral("select id_mesero || ' ' || cliente || ' ' || comensales || ' ' || id_area "
                                   "from t_cuentas_enc where folio = :f"),
                    nuevo)
                  .toString(),
              QStringLiteral("3 PUBLICO EN GENERAL 2 1"));
    // Moving all of the line leaves the source line as "M" with zeros and the source total at 0.
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("M 0.00 0.00 0.00"));
    EXPECT_EQ(total(1), 0.0);
    // The name reserved while the new check was created is released once the move is saved.
    EXPECT_FALSE(reservada(QStringLiteral("TERRAZA")));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("producto movido a la nueva mesa TERRAZA - ok")));
    ociosa(*dm);
}

TEST_F(CancelaTest, AMoveTargetClaimedAfterItWasReadIsNeverWritten)
{
    // The source is inserted as "B", so the service can be called directly as if a command had
    // claimed it.
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .estado = QStringLiteral("B"), .impresa = 1, .total = 170.0});
    cuenta({.folio = 2, .mesa = QStringLiteral("7"), .impresa = 1, .total = 70.0});
    linea({.cantidad = 2});
    ServicioCancela servicio(*dm);
    // Table 7's check is read while it is still open, "A".
    const auto destino = servicio.cuentaDeMesa(QStringLiteral("7"));
    ASSERT_TRUE(destino);
    EXPECT_EQ(destino->estado, QStringLiteral("A"));
    // The second terminal claims table 7 to take its payment.
    auto otra = segunda(true);
    // The other terminal claims the target between that read and the write, so the write finds it
    // held.
    ASSERT_TRUE(ServicioCuentas(*otra->dm).reclamaCuenta(2, estado_cuenta::kAbierta));
    const auto l = servicio.linea(1, 100, 1);
    ASSERT_TRUE(l);
    // Moving 1 unit under order 900 fails. The other terminal keeps its claim, the totals and the
    // line are untouched, and no transaction is left open.
    EXPECT_FALSE(servicio.mueveAAbierta(*l, plat::Cantidad::entera(1), destino->folio, 900, Supervisor()));
    EXPECT_EQ(estado(2), QStringLiteral("B")) << "the other terminal keeps its lock";
    EXPECT_EQ(total(2), 70.0);
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("P 2.00 0.00 170.00"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det where folio = 2")).toInt(), 0);
    EXPECT_FALSE(dm->trCaptura.active());

    // Through the dialog: refused with the message, the dialog stays open.
    ejecuta(QStringLiteral("update t_cuentas_enc set estado_actual = 'A' where folio = 1"));
    permiso(kMesero.perfil, proceso::kMoverProductos, true);
    selecciona(1, 100, 1);
    enProd = aceptaProd(QStringLiteral("1"), QStringLiteral("7"));
    cancela->aProdMover();
    EXPECT_EQ(resultadoProd, CancelaProd::Resultado::Sigue);
    EXPECT_EQ(mensajes().last(),
              QStringLiteral("La mesa está bloqueada por el momento, \rfavor de intentar el cambio más tarde!"));
    EXPECT_EQ(total(2), 70.0);
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    ociosa(*dm);
}

// The source check's header is held by another terminal's write,
// uncommitted, while a line is moved to an open table: the message names
// the source check (the target was free), nothing is written, and the
// check this terminal claimed is given back once the other write ends.
TEST_F(CancelaTest, AMoveWhoseSourceCheckIsHeldNamesTheSourceNotTheTarget)
{
    // Short lock waits, so meeting the held source row fails quickly.
    dm->trCaptura.setLockTimeout(1);
    dm->trFlash.setLockTimeout(1);
    permiso(kMesero.perfil, proceso::kMoverProductos, true);
    auto otra = segunda();
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 170.0});
    cuenta({.folio = 2, .mesa = QStringLiteral("7"), .impresa = 1, .total = 70.0});
    linea({.cantidad = 2});
    selecciona(1, 100, 1);
    enProd = [&](CancelaProd &l) {
        // The source check's header is held while the dialog is up. Table 7, the target, is free.
        fb::exec(otra->dm->trCaptura,
                 QStringLiteral("update t_cuentas_enc set observaciones = 'OTRA' where id_sucursal = 1 and folio = 1"));
        aceptaProd(QStringLiteral("1"), QStringLiteral("7"))(l);
    };
    cancela->aProdMover();
    EXPECT_EQ(resultadoProd, CancelaProd::Resultado::Sigue);
    EXPECT_TRUE(mensajes().contains(
        QStringLiteral("La mesa 4 está bloqueada por el momento, \rfavor de intentar el cambio más tarde!")))
        << mensajes().join(u'|').toStdString();
    // The target-held message must not appear, since table 7 was free.
    EXPECT_FALSE(mensajes().contains(kBloqueadaDestino));
    otra->dm->trCaptura.rollback();
    EXPECT_EQ(total(2), 70.0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det where folio = 2")).toInt(), 0);
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("P 2.00 0.00 170.00"));
    // The source check is still owed back by this terminal, and is given back once the other write
    // has ended.
    dm->devuelvePendientes();
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    EXPECT_TRUE(campo(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = :f"), 1).isNull());
    ociosa(*dm);
}

TEST_F(CancelaTest, MergingMovesEveryLineAndTheTotalAndKeepsTheTargetsPrintedFlag)
{
    permiso(kMesero.perfil, proceso::kCambiarDatosCuenta, true);
    // The source carries a 10 discount, which must not reach the target.
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 170.0, .descto = 10});
    cuenta({.folio = 2, .mesa = QStringLiteral("7"), .impresa = 1, .total = 70.0});
    linea({.cantidad = 2});
    // A cancelled line is merged along with the live one, so the target ends with 2 lines.
    linea({.partida = 2, .cantidad = 0, .estado = QStringLiteral("X"), .cancelada = 1});
    opcion(1, 100, 1, 1, QStringLiteral("SIN CEBOLLA"));
    selecciona(1);
    preguntas->respondeDatosCuenta([](DatosCuenta &d) {
        d.mesa = QStringLiteral("7");
        d.observaciones = QStringLiteral("JUNTAS");
        return d.acepta() == DatosCuenta::Resultado::Aceptado;
    });
    // Answers "Sí" to the question about joining the orders of an occupied table.
    preguntas->guion().respondeMensaje(respuesta::kSi);
    EXPECT_EQ(cancela->aCtaCambiar(), ComandosCancela::Resultado::Hecho);
    EXPECT_TRUE(mensajes().contains(
        QStringLiteral("La mesa \"7\" está ocupada, \rdesea unir las comandas de ambas mesas?")));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det where folio = 2")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det_op where folio = 2")).toInt(), 1);
    // 70 + 170 = 240.
    EXPECT_EQ(total(2), 240.0);
    // The target keeps its printed flag 1 and stays open, "A".
    EXPECT_EQ(campo(QStringLiteral("select impresa || estado_actual from t_cuentas_enc where folio = :f"), 2)
                  .toString(),
              QStringLiteral("1A"));
    // The emptied check stays open under its own table.
    EXPECT_EQ(campo(QStringLiteral("select mesa || ' ' || cast(total as integer) || ' ' || "
                                   "cast(porcent_descto as integer) || ' ' || estado_actual || ' ' || observaciones from t_cuentas_enc where folio = :f"),
                    1)
                  .toString(),
              QStringLiteral("4 0 0 A JUNTAS"));
    // The log line names both tables.
    EXPECT_TRUE(bitacora().contains(QStringLiteral("se unieron las cuentas de las mesas 4 y 7 - ok")));
    // Merging into a check does not change this terminal's own area.
    EXPECT_EQ(dm->idArea, 1) << "the terminal keeps its own area";
    ociosa(*dm);
}

TEST_F(CancelaTest, AMergeIntoACheckAnotherTerminalHoldsSavesTheRestOnly)
{
    permiso(kMesero.perfil, proceso::kCambiarDatosCuenta, true);
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 170.0});
    cuenta({.folio = 2, .mesa = QStringLiteral("7"), .impresa = 1, .total = 70.0});
    linea({.cantidad = 2});
    selecciona(1);
    // Table 7 read as open, then claimed by the other terminal before the save.
    auto otra = segunda(true);
    ASSERT_TRUE(ServicioCuentas(*otra->dm).reclamaCuenta(2, estado_cuenta::kAbierta));
    // This terminal holds table 4, as the command hands it on.
    ASSERT_TRUE(ServicioCuentas(*dm).reclamaCuenta(1, estado_cuenta::kAbierta));
    ServicioCancela servicio(*dm);
    // Diners 6, with the same waiter and area, are saved together with the merge request.
    const DatosCambio datos{.comensales = 6, .idMesero = 3, .mesero = QStringLiteral("MESERO"), .idArea = 1};
    // The merge is refused because table 7 is held. The other changes are still written: the
    // diners become 6, while the line stays on folio 1 and the target keeps 70.
    EXPECT_EQ(servicio.guardaCambios(1, datos, ServicioCancela::Mesa::Une, QStringLiteral("4"), 2),
              ServicioCancela::ResultadoCambio::DestinoBloqueado);
    EXPECT_EQ(total(2), 70.0);
    EXPECT_EQ(estado(2), QStringLiteral("B"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det where folio = 1")).toInt(), 1);
    EXPECT_EQ(campo(QStringLiteral("select comensales from t_cuentas_enc where folio = :f"), 1).toInt(), 6);

    // Through the command the held target is refused before anything is written.
    selecciona(1);
    preguntas->respondeDatosCuenta([](DatosCuenta &d) {
        d.mesa = QStringLiteral("7");
        return d.acepta() == DatosCuenta::Resultado::Aceptado;
    });
    preguntas->guion().respondeMensaje(respuesta::kSi);
    // Through the command, the held target is refused before any write, and the table name stays
    // "4".
    EXPECT_EQ(cancela->aCtaCambiar(), ComandosCancela::Resultado::Hecho);
    EXPECT_EQ(mensajes().last(),
              QStringLiteral("La mesa está bloqueada por el momento, \rfavor de intentar el cambio más tarde!"));
    EXPECT_EQ(campo(QStringLiteral("select mesa from t_cuentas_enc where folio = :f"), 1).toString(),
              QStringLiteral("4"));
    EXPECT_EQ(total(2), 70.0);
    ociosa(*dm);
}

// Another terminal's write holds this check's header, uncommitted, while
// "Cambiar datos" saves a plain change or a merge into an open table: the
// message names the held table (as a move's does) and the log tells what
// failed, nothing is written, and the check stays this terminal's (its
// give-back met the same row). Once the other write ends, the next command
// on it goes on without the question about a blocked check, and the
// open-checks list gives the other back.
TEST_F(CancelaTest, AChangeOrMergeThatMeetsAHeldRowLeavesTheCheckToThisTerminalNeverToNobody)
{
    permiso(kMesero.perfil, proceso::kCambiarDatosCuenta, true);
    dm->trCaptura.setLockTimeout(1);
    dm->trFlash.setLockTimeout(1);
    auto otra = segunda();
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 170.0});
    cuenta({.folio = 2, .mesa = QStringLiteral("7"), .impresa = 1, .total = 70.0});
    cuenta({.folio = 3, .mesa = QStringLiteral("5"), .impresa = 1, .total = 50.0});
    linea({.cantidad = 2});
    struct Caso {
        int folio;
        QString mesa, nueva;
        QString bitacora;
    };
    // Two cases: a merge from 4 into 7, and a plain change of check 3 that keeps table 5. The
    // expected log line begins with the text given here.
    for (const Caso &c : {Caso{1, QStringLiteral("4"), QStringLiteral("7"), QStringLiteral("no se pudieron unir las cuentas de las mesas 4 y 7: ")},
                          Caso{3, QStringLiteral("5"), QStringLiteral("5"), QStringLiteral("no se pudieron guardar los cambios de la mesa 5: ")}}) {
        SCOPED_TRACE(c.folio);
        // A fresh script for each case, so messages and answers from the previous case do not
        // carry over.
        preguntas->guion() = PreguntasGuion();
        selecciona(c.folio);
        // The other write begins while this terminal holds the check in
        // the dialog.
        preguntas->respondeDatosCuenta([&c, &otra](DatosCuenta &d) {
            // The other terminal takes this check's own header while the dialog is up.
            fb::exec(otra->dm->trCaptura,
                     QStringLiteral("update t_cuentas_enc set observaciones = 'OTRA' where id_sucursal = 1 and folio = :f"),
                     {{"f", c.folio}});
            d.mesa = c.nueva;
            d.personas = QStringLiteral("6");
            return d.acepta() == DatosCuenta::Resultado::Aceptado;
        });
        preguntas->guion().respondeMensaje(respuesta::kSi);
        const int lineas = bitacora().size();
        // Both cases stop. The message names the check's own table.
        EXPECT_TRUE(protege(*preguntas, [&] { EXPECT_EQ(cancela->aCtaCambiar(), ComandosCancela::Resultado::Detenido); }));
        EXPECT_EQ(mensajes().last(), QStringLiteral("La mesa ") + c.mesa +
                                         QStringLiteral(" está bloqueada por el momento, \rfavor de intentar el "
                                                        "cambio más tarde!"));
        const QStringList nuevas = bitacora().mid(lineas);
        EXPECT_EQ(nuevas.filter(c.bitacora).size(), 1) << nuevas.join(u'|').toStdString();
        EXPECT_TRUE(nuevas.filter(QStringLiteral("se abortó")).isEmpty()) << nuevas.join(u'|').toStdString();
        otra->dm->trCaptura.rollback();
        // After the other write ends, the check is still "B" and owned by this terminal: its
        // give-back met the same held row. Its diners are unchanged at 2.
        EXPECT_EQ(estado(c.folio), QStringLiteral("B"));
        EXPECT_TRUE(dm->cuentaPropia(c.folio)) << "held by this terminal, not by nobody";
        EXPECT_EQ(campo(QStringLiteral("select comensales from t_cuentas_enc where folio = :f"), c.folio).toInt(), 2);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det where folio = 1")).toInt(), 1);
        EXPECT_EQ(total(2), 70.0);
    }

    // The next command takes the merged check's table without a supervisor.
    preguntas->guion() = PreguntasGuion();
    selecciona(1);
    preguntas->respondeDatosCuenta([](DatosCuenta &d) {
        d.personas = QStringLiteral("3");
        return d.acepta() == DatosCuenta::Resultado::Aceptado;
    });
    // The next command on check 1 goes through with no "bloqueada" message. It saves 3 diners and
    // leaves the check open and unheld.
    EXPECT_EQ(cancela->aCtaCambiar(), ComandosCancela::Resultado::Hecho);
    EXPECT_TRUE(mensajes().filter(QStringLiteral("bloqueada")).isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    EXPECT_TRUE(campo(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = :f"), 1).isNull());
    EXPECT_EQ(campo(QStringLiteral("select comensales from t_cuentas_enc where folio = :f"), 1).toInt(), 3);

    // The list gives back the check left after the plain change.
    dm->devuelvePendientes();
    EXPECT_EQ(estado(3), QStringLiteral("A"));
    EXPECT_TRUE(campo(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = :f"), 3).isNull());
    ociosa(*dm);
}

// "Cambiar datos", a merge and "Mover" whose write meets a row another
// transaction holds (this check's, or the merge's target): every step that
// asks the database runs under the working note, which is gone before any
// question or message; the message names the held table; and once the
// other write ends the check is open again.
TEST_F(CancelaTest, ChangeMergeAndMoveWaitUnderTheWorkingNoteAndNameTheHeldTable)
{
    permiso(kMesero.perfil, proceso::kCambiarDatosCuenta, true);
    permiso(kMesero.perfil, proceso::kMoverProductos, true);
    dm->trCaptura.setLockTimeout(1);
    dm->trFlash.setLockTimeout(1);
    auto otra = segunda();
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 170.0});
    cuenta({.folio = 2, .mesa = QStringLiteral("7"), .impresa = 1, .total = 70.0});
    cuenta({.folio = 3, .mesa = QStringLiteral("5"), .impresa = 1, .total = 50.0});
    linea({.cantidad = 2});
    struct Caso {
        const char *que;
        int folio;     // the check worked on
        int retenida;  // the check whose row the other write holds
        QString nueva; // the new table, or the move's target
        bool mover;
        QString mensaje;
        int comensales; // the check's diners afterwards
    };
    // Cases run in order on shared checks. The merge with the target held saves 6 diners on check
    // 1. The later move changes no diners, so check 1 still shows 6, while cases where the own row
    // is held keep 2.
    const Caso casos[] = {
        {"change, own row held", 3, 3, QStringLiteral("5"), false, QStringLiteral("La mesa 5 está bloqueada por el momento, \rfavor de intentar el cambio más tarde!"), 2},
        {"merge, own row held", 1, 1, QStringLiteral("7"), false, QStringLiteral("La mesa 4 está bloqueada por el momento, \rfavor de intentar el cambio más tarde!"), 2},
        {"merge, target held", 1, 2, QStringLiteral("7"), false, QStringLiteral("La mesa 7 está bloqueada por el momento, \rfavor de intentar el cambio más tarde!"), 6},
        {"move, own row held", 1, 1, QStringLiteral("7"), true, QStringLiteral("La mesa 4 está bloqueada por el momento, \rfavor de intentar el cambio más tarde!"), 6},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        PreguntasConNota preg(*dm);
        preg.guion().setAceptaAvisos(true);
        MarcoGuion frame(preg);
        preg.marco = &frame;
        // Takes the row of `c.retenida` in the other terminal's open transaction. It is called
        // inside the dialog, after this terminal claimed its check.
        const auto retiene = [&] {
            fb::exec(otra->dm->trCaptura,
                     QStringLiteral("update t_cuentas_enc set observaciones = 'OTRA' where id_sucursal = 1 and folio = :f"),
                     {{"f", c.retenida}});
        };
        ComandosCancela comandos(
            *dm, preg, frame, *lista, [](CancelaCta &) {},
            [&](CancelaProd &l) {
                retiene();
                l.cantidad = QStringLiteral("1");
                l.mesa = c.nueva;
                // The held row makes the move refuse, so the dialog stays open instead of closing.
                EXPECT_EQ(l.acepta(), CancelaProd::Resultado::Sigue);
            });
        if (c.mover) {
            selecciona(c.folio, 100, 1);
            EXPECT_EQ(comandos.aProdMover(), ComandosCancela::Resultado::Hecho);
        } else {
            selecciona(c.folio);
            // The other write begins while this terminal holds the check in
            // the dialog.
            preg.respondeDatosCuenta([&](DatosCuenta &d) {
                retiene();
                d.mesa = c.nueva;
                d.personas = QStringLiteral("6");
                return d.acepta() == DatosCuenta::Resultado::Aceptado;
            });
            preg.guion().respondeMensaje(respuesta::kSi);
            EXPECT_TRUE(protege(preg, [&] { comandos.aCtaCambiar(); })) << preg.guion().mensajes().last().toStdString();
        }
        // The other write ends before the checks, so the give-back below can succeed.
        otra->dm->trCaptura.rollback();
        EXPECT_EQ(preg.guion().mensajes().last(), c.mensaje);
        EXPECT_FALSE(frame.notasDePasos.isEmpty());
        // No database step ran without a working note up.
        EXPECT_FALSE(frame.notasDePasos.contains(QString())) << frame.notasDePasos.join(u'|').toStdString();
        // One note entry per message, so the loop below covers every message shown.
        EXPECT_EQ(preg.notasAlMensaje.size(), preg.guion().mensajes().size());
        for (const QString &n : preg.notasAlMensaje)
            EXPECT_TRUE(n.isEmpty()) << "a note up at a message: " << n.toStdString();
        // Each case ends with the check given back, open and with no connection holding it.
        dm->devuelvePendientes();
        EXPECT_EQ(estado(c.folio), QStringLiteral("A"));
        EXPECT_TRUE(campo(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = :f"), c.folio).isNull());
        EXPECT_EQ(campo(QStringLiteral("select mesa from t_cuentas_enc where folio = :f"), c.folio).toString(),
                  c.folio == 1 ? QStringLiteral("4") : QStringLiteral("5"));
        EXPECT_EQ(campo(QStringLiteral("select comensales from t_cuentas_enc where folio = :f"), c.folio).toInt(),
                  c.comensales);
    }
    EXPECT_EQ(total(2), 70.0);
    EXPECT_EQ(lineaTexto(1, 100, 1), QStringLiteral("P 2.00 0.00 170.00"));
    ociosa(*dm);
}

// This check's row held by another transaction while "Cambiar datos" saves:
// the save waits out its lock wait once, and the give-back that follows
// does not wait for the same row again: the other write ends during what
// would have been a second wait, and the check is still owed back, given
// back by the open checks.
TEST_F(CancelaTest, AChangeThatMeetsAHeldRowWaitsForItOnceNotAgainToGiveTheCheckBack)
{
    permiso(kMesero.perfil, proceso::kCambiarDatosCuenta, true);
    // Lock waits of 3. The other write ends after 4.5 s, later than one wait but earlier than two.
    dm->trCaptura.setLockTimeout(3);
    dm->trFlash.setLockTimeout(3);
    auto otra = segunda();
    cuenta({.folio = 3, .mesa = QStringLiteral("5"), .impresa = 1, .total = 50.0});
    selecciona(3);
    std::thread fin;
    preguntas->respondeDatosCuenta([&](DatosCuenta &d) {
        fb::exec(otra->dm->trCaptura,
                 QStringLiteral("update t_cuentas_enc set observaciones = 'OTRA' where id_sucursal = 1 and folio = 3"));
        // The other write ends 1.5 s after the save's one wait would end.
        fin = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(4500));
            otra->dm->trCaptura.rollback();
        });
        d.personas = QStringLiteral("6");
        return d.acepta() == DatosCuenta::Resultado::Aceptado;
    });
    EXPECT_TRUE(protege(*preguntas, [&] { cancela->aCtaCambiar(); }));
    fin.join();
    // Still "B" and owed: the give-back gave up instead of waiting for the row a second time,
    // which would have outlasted the other write.
    EXPECT_EQ(estado(3), QStringLiteral("B")) << "the give-back did not wait for the row a second time";
    EXPECT_TRUE(dm->debeDevolver(3));
    // The save failed, so the diners remain 2.
    EXPECT_EQ(campo(QStringLiteral("select comensales from t_cuentas_enc where folio = :f"), 3).toInt(), 2);
    dm->devuelvePendientes();
    EXPECT_EQ(estado(3), QStringLiteral("A"));
    EXPECT_TRUE(campo(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = :f"), 3).isNull());
    ociosa(*dm);
}

// The server stops answering while "Cambiar datos" saves (through the
// tests' relay): the note is up from the start of the save and gone before
// the message, which states the seconds really waited (the check's
// give-back does not wait for the server again: it is owed). The log has
// the failed save once.
TEST_F(CancelaTest, ChangingDataWhileTheServerDoesNotAnswerTellsTheSecondsWaited)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    permiso(kMesero.perfil, proceso::kCambiarDatosCuenta, true);
    // The relay sits between this terminal's connection and the server. When stopped, it lets the
    // server appear not to answer.
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    // All three transactions go through the relay's connection.
    testdb::conectaPorRelevo(dm->dbBDD_VD, relevo, {&dm->trFlash, &dm->trCaptura, &dm->trConsultas});
    cuenta({.folio = 3, .mesa = QStringLiteral("5"), .impresa = 1, .total = 50.0});
    selecciona(3);
    PreguntasConNota preg(*dm);
    preg.guion().setAceptaAvisos(true);
    MarcoConReloj frame(preg);
    preg.marco = &frame;
    ComandosCancela comandos(*dm, preg, frame, *lista, [](CancelaCta &) {}, [](CancelaProd &) {});
    preg.respondeDatosCuenta([&](DatosCuenta &d) {
        d.personas = QStringLiteral("6");
        // The relay stops and the clocks start just before the save, so the measured time covers
        // the save's wait.
        relevo.detiene(true);
        frame.reloj.start();
        preg.reloj.start();
        return d.acepta() == DatosCuenta::Resultado::Aceptado;
    });
    const int lineas = bitacora().size();
    EXPECT_FALSE(protege(preg, [&] { comandos.aCtaCambiar(); }));
    // Resumed before any ASSERT below can return early, so later tests reach the server.
    relevo.detiene(false);
    ASSERT_FALSE(preg.guion().mensajes().isEmpty());
    const QString m = preg.guion().mensajes().last();
    EXPECT_TRUE(m.startsWith(QStringLiteral("La base de datos BDD_VD.FDB no responde"))) << m.toStdString();
    const QString guardando = QStringLiteral("Guardando los cambios de la mesa 5, espere un momento...");
    // The note shown when the save began. Its time in `frame.momentos` has the same position.
    const qsizetype i = frame.trabajos.indexOf(guardando);
    ASSERT_GE(i, 0) << frame.trabajos.join(u'|').toStdString();
    EXPECT_TRUE(frame.trabajos.last().isEmpty());
    EXPECT_TRUE(preg.notasAlMensaje.last().isEmpty());
    // From the save's note to the message. For example, "tras 4 segundos" against 4300 ms differs
    // by 300 ms, inside the 1500 ms allowed.
    const qint64 espera = preg.momentos.back() - frame.momentos[size_t(i)];
    const QRegularExpressionMatch x = QRegularExpression(QStringLiteral("tras (\\d+) segundos")).match(m);
    ASSERT_TRUE(x.hasMatch()) << m.toStdString();
    EXPECT_LE(std::abs(x.captured(1).toInt() * 1000 - espera), 1500) << m.toStdString() << " / " << espera << " ms";
    EXPECT_EQ(bitacora().mid(lineas).filter(QStringLiteral("no se pudieron guardar los cambios de la mesa 5: La base de "
                                                          "datos BDD_VD.FDB no responde"))
                  .size(),
              1);
    // The give-back did not wait for the server again, so the check stays "B" and owed.
    EXPECT_EQ(estado(3), QStringLiteral("B"));
    EXPECT_TRUE(dm->debeDevolver(3));
}

TEST_F(CancelaTest, RenamingToANameBeingCreatedOnAnotherTerminalKeepsTheTable)
{
    permiso(kMesero.perfil, proceso::kCambiarDatosCuenta, true);
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1});
    auto otra = segunda();
    // Another terminal registers table 9, so renaming to it finds the name taken.
    ASSERT_EQ(otra->dm->registraMesa(1, QStringLiteral("9"), false), 0); // "M e s a" 9 on terminal 2
    auto renombra = [](const QString &mesa) {
        return [mesa](DatosCuenta &d) {
            d.mesa = mesa;
            return d.acepta() == DatosCuenta::Resultado::Aceptado;
        };
    };
    selecciona(1);
    preguntas->respondeDatosCuenta(renombra(QStringLiteral("9")));
    // The rename is refused with that message, and the check keeps table 4 and goes back to "A".
    EXPECT_EQ(cancela->aCtaCambiar(), ComandosCancela::Resultado::Hecho);
    EXPECT_EQ(mensajes().last(), QStringLiteral("Se está capturando la mesa 9 en otra terminal!"));
    EXPECT_EQ(campo(QStringLiteral("select mesa from t_cuentas_enc where folio = :f"), 1).toString(),
              QStringLiteral("4"));
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    ociosa(*dm);

    // A free name: renamed, and the reservation ends with the save.
    selecciona(1);
    preguntas->respondeDatosCuenta(renombra(QStringLiteral("PATIO")));
    EXPECT_EQ(cancela->aCtaCambiar(), ComandosCancela::Resultado::Hecho);
    // A free name is saved, and the printed flag is reset to 0.
    EXPECT_EQ(campo(QStringLiteral("select mesa || impresa from t_cuentas_enc where folio = :f"), 1).toString(),
              QStringLiteral("PATIO0"));
    EXPECT_FALSE(reservada(QStringLiteral("PATIO")));
    // Only this terminal's reservation ended. The other terminal's "9" is still reserved.
    EXPECT_TRUE(reservada(QStringLiteral("9")));
    ociosa(*dm);

    // Cancelling the dialog writes nothing and releases the check.
    selecciona(1);
    // Returning false closes the dialog without accepting.
    preguntas->respondeDatosCuenta([](DatosCuenta &) { return false; });
    EXPECT_EQ(cancela->aCtaCambiar(), ComandosCancela::Resultado::Detenido);
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    ociosa(*dm);
}

TEST_F(CancelaTest, ReprintingPrintsOneOrdersLinesOfOneLocationWithTheMark)
{
    permiso(kMesero.perfil, proceso::kReimprimirComanda, true);
    // Branch parameter that makes the order slips show prices as "@ 45.00".
    parametro(1, QStringLiteral("PRECIO_COMAND"), QStringLiteral("1"));
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .impresa = 1, .total = 1590.0});
    linea({.partida = 1, .cantidad = 2, .precio = 45, .nota = QStringLiteral("sin picante")});
    opcion(1, 100, 1, 1, QStringLiteral("SIN CEBOLLA"));
    // A bar line of the same order, at location 2. It must not appear on the kitchen reprint.
    linea({.partida = 2, .producto = 15, .cantidad = 1, .precio = 30, .lugar = 2}); // the bar's
    linea({.partida = 3, .producto = 2, .cantidad = 1, .precio = 1500, .tiempo = 2});
    // Cancelled lines are not reprinted.
    linea({.partida = 4, .producto = 3, .cantidad = 0, .estado = QStringLiteral("X"), .cancelada = 1});
    // A line of order 101 is left out, since only the selected order is reprinted.
    linea({.comanda = 101, .partida = 1, .producto = 4});                            // another order
    selecciona(1, 100, 1);
    preguntas->guion().respondeMensaje(respuesta::kSi);
    EXPECT_EQ(cancela->aReImprime(), ComandosCancela::Resultado::Hecho);
    EXPECT_EQ(mensajes().first(), QStringLiteral("Desea reimprimir la comanda: 100?"));
    EXPECT_EQ(mensajes().last(), QStringLiteral("La comanda: 100 ha sido reimpresa!"));
    const QStringList t = trabajos();
    ASSERT_EQ(t.size(), 2) << t.join(u' ').toStdString();
    EXPECT_TRUE(t[0].endsWith(QStringLiteral("_COCINA_Comanda.prn")));
    EXPECT_TRUE(t[1].endsWith(QStringLiteral("_COCINA_Corte_de_papel.prn")));
    const QByteArray orden = QByteArray("\x1B\x74\x02", 3) +
                             "\nSUCURSAL CENTRO\n10/mar/26 - 01:00 pm\nfolio: 1  comanda: 100\nmesa: 4\n"
                             "mesero: 3-MESERO\n"
                             "----------------------------------------\n"
                             "   2 GUACAMOLE @ 45.00\n"
                             "   * SIN CEBOLLA\n"
                             "   * sin picante\n"
                             "     ---------- Tiempo 2 ---\n"
                             "   1 SOPA DE TORTILLA @ 1,500.00\n"
                             "   * * R E I M P R E S I O N * *\n"
                             "\n\n\n\n\n\n\n"
                             ".\n";
    EXPECT_EQ(lee(t[0]), orden + QByteArray("\x1B!\x00", 3));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("se reimprimió la comanda 100 - ok")));
    ociosa(*dm);

    // The bar's line of the same order goes to the bar alone, double height first.
    selecciona(1, 100, 2);
    preguntas->guion().respondeMensaje(respuesta::kSi);
    EXPECT_EQ(cancela->aReImprime(), ComandosCancela::Resultado::Hecho);
    // Skips the first reprint's two files. This relies on the new names sorting after them.
    const QStringList b = trabajos().mid(2);
    ASSERT_EQ(b.size(), 2) << b.join(u' ').toStdString();
    EXPECT_TRUE(b[0].endsWith(QStringLiteral("_BARRA_Comanda.prn")));
    EXPECT_TRUE(lee(b[0]).startsWith("\x1B!\x10"));
    EXPECT_TRUE(lee(b[0]).contains("AGUA DE JAMAICA @ 30.00"));
    EXPECT_FALSE(lee(b[0]).contains("GUACAMOLE"));
    EXPECT_TRUE(b[1].endsWith(QStringLiteral("_BARRA_Corte_de_papel.prn")));
}

TEST_F(CancelaTest, AReprintThatPrintsNothingSaysSoAndARefusedSupervisorIsNotLogged)
{
    cuenta({.folio = 1, .impresa = 1});
    // Location 77 is not configured here, so nothing can be printed.
    linea({.lugar = 77}); // a location this terminal does not have
    selecciona(1, 100, 1);
    permiso(kMesero.perfil, proceso::kReimprimirComanda, true);
    preguntas->guion().respondeMensaje(respuesta::kSi);
    // Printing nothing stops the command, and the message says the order could not be reprinted.
    EXPECT_EQ(cancela->aReImprime(), ComandosCancela::Resultado::Detenido);
    EXPECT_EQ(mensajes().last(), QStringLiteral("La comanda: 100 no se pudo reimprimir!"));
    EXPECT_FALSE(mensajes().contains(QStringLiteral("La comanda: 100 ha sido reimpresa!")));
    EXPECT_TRUE(trabajos().isEmpty());

    permiso(kMesero.perfil, proceso::kReimprimirComanda, false);
    const int lineas = bitacora().size();
    preguntas->guion().respondeMensaje(respuesta::kSi);
    // Closes the supervisor prompt without authorising.
    preguntas->cierraAutoriza();
    EXPECT_EQ(cancela->aReImprime(), ComandosCancela::Resultado::Detenido);
    EXPECT_EQ(mensajes().last(), QStringLiteral("1206 - Acceso denegado!"));
    // Denied after the question, and only the single reprint line is logged. No failure line is
    // logged.
    EXPECT_EQ(bitacora().size(), lineas + 1); // only "reimpresión de la comanda 100"
    ociosa(*dm);
}

TEST_F(CancelaTest, WithoutTheRightASupervisorAuthorisesOrTheCommandStopsAndTheCheckStaysOpen)
{
    cuenta({.folio = 1, .impresa = 1, .total = 85.0});
    linea({});
    struct Caso {
        int proceso;
        const char *denegado, *bitacora;
        std::function<ComandosCancela::Resultado(ComandosCancela &)> comando;
    };
    // Each command with its denial code and log text. Each is tried on the same open check with
    // the right removed.
    const Caso casos[] = {
        {proceso::kCancelarCuenta, "1108 - Acceso denegado!", "1108-sin acceso para cancelar cuentas - error",
         [](ComandosCancela &c) { return c.aCtaCancelar(); }},
        {proceso::kCambiarDatosCuenta, "1109 - Acceso denegado!",
         "1109-sin acceso para cambiar datos de la cuenta - error", [](ComandosCancela &c) { return c.aCtaCambiar(); }},
        {proceso::kCancelarProductos, "1202 - Acceso denegado!", "1202-sin acceso para cancelar productos - error",
         [](ComandosCancela &c) { return c.ar(); }},
        {proceso::kMoverProductos, "1203 - Acceso denegado!", "1203-sin acceso para mover productos - error",
         [](ComandosCancela &c) { return c.aProdMover(); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.denegado);
        permiso(kMesero.perfil, c.proceso, false);
        selecciona(1, 100, 1);
        // The supervisor prompt is closed unanswered each time, so every command stops.
        preguntas->cierraAutoriza();
        EXPECT_EQ(c.comando(*cancela), ComandosCancela::Resultado::Detenido);
        EXPECT_EQ(mensajes().last(), QString::fromUtf8(c.denegado));
        EXPECT_EQ(bitacora().last(), QString::fromUtf8(c.bitacora));
        // A denied command never leaves the check claimed.
        EXPECT_EQ(estado(1), QStringLiteral("A"));
        ociosa(*dm);
    }
    // A supervisor's authorisation cancels and is recorded as the authoriser.
    selecciona(1);
    // The cancel right is still off from the loop, so the supervisor's credentials are what let
    // the cancel through.
    preguntas->respondeAutoriza(kAdmin.nombre, kAdmin.clave);
    enCta = [&](CancelaCta &l) {
        preguntas->guion().respondeMensaje(respuesta::kSi);
        l.acepta();
    };
    EXPECT_EQ(cancela->aCtaCancelar(), ComandosCancela::Resultado::Hecho);
    EXPECT_EQ(estado(1), QStringLiteral("X"));
    // The authoriser's id is the supervisor's, not the logged-in waiter's.
    EXPECT_EQ(campo(QStringLiteral("select id_autoriza_cancelacion from t_cuentas_enc where folio = :f"), 1).toInt(),
              idUsuario(kAdmin.nombre));
    ociosa(*dm);
}

} // namespace vendaro

namespace vendaro {

// A supervisor gives the check to another terminal between this terminal's
// claim and its write (inside the dialog). The other terminal either only
// holds it, or is paying it and its payment is being written while this
// terminal writes (the two overlap). Whatever this terminal then does
// (accepts, or leaves with Esc), it changes nothing: the check is the other
// terminal's, paid with its own row, with its lines, total and name, no line
// moved or merged into another check, no name left reserved; and an accept
// tells the user that the check was taken.
TEST_F(CancelaTest, AfterATakeoverTheFormerHolderChangesNothingOfTheCheck)
{
    // Every right is granted, so any refusal comes from the takeover, not from permissions.
    for (int p : {proceso::kCancelarCuenta, proceso::kCancelarProductos, proceso::kMoverProductos,
                  proceso::kCambiarDatosCuenta})
        permiso(kMesero.perfil, p, true);
    // The second terminal that receives the check.
    auto t2 = segunda(true);
    std::unique_ptr<TomaDeOtra> otra;
    bool retenido = false;
    int folio = 0;
    // Captures `folio` and `retenido` by reference. When called inside a dialog, it uses the
    // values of the current pass.
    auto toma = [&] { otra = std::make_unique<TomaDeOtra>(*t2, folio, retenido, 170.0); };
    auto datos = [&](QString mesa, QString observaciones) {
        // Returns the handler that takes over the check at the start of the data dialog, then sets
        // the table (if given) and the remark, and accepts.
        preguntas->respondeDatosCuenta([&toma, mesa, observaciones](DatosCuenta &d) {
            toma();
            if (!mesa.isEmpty())
                d.mesa = mesa;
            d.observaciones = observaciones;
            return d.acepta() == DatosCuenta::Resultado::Aceptado;
        });
    };
    // Expected among the messages only in the cases that accept.
    const QString tomada = QStringLiteral("La cuenta fue tomada por otra terminal");
    struct Caso {
        const char *nombre;
        bool avisa; // the user is told
        std::function<void()> prepara;
        std::function<ComandosCancela::Resultado()> comando;
    };
    const std::vector<Caso> casos = {
        {"cancel check", true,
         [&] {
             enCta = [&](CancelaCta &l) {
                 toma();
                 preguntas->guion().respondeMensaje(respuesta::kSi);
                 // The result is not checked; the assertions after the command decide the outcome.
                 l.acepta();
             };
         },
         [&] { return cancela->aCtaCancelar(); }},
        {"cancel check, Esc", false,
         [&] {
             enCta = [&](CancelaCta &l) {
                 toma();
                 // Leaving with Esc must not tell the user anything.
                 l.cancela();
             };
         },
         [&] { return cancela->aCtaCancelar(); }},
        {"cancel product", true,
         [&] {
             enProd = [&](CancelaProd &l) {
                 toma();
                 l.cantidad = QStringLiteral("1");
                 l.acepta();
             };
         },
         [&] { return cancela->ar(); }},
        {"cancel product, Esc", false,
         [&] {
             enProd = [&](CancelaProd &l) {
                 toma();
                 l.cancela();
             };
         },
         [&] { return cancela->ar(); }},
        {"move product to an open table", true,
         [&] {
             enProd = [&](CancelaProd &l) {
                 toma();
                 l.cantidad = QStringLiteral("1");
                 // "D" + folio is the open check created for this pass, so the move targets an
                 // open table.
                 l.mesa = QStringLiteral("D") + QString::number(folio);
                 l.acepta();
             };
         },
         [&] { return cancela->aProdMover(); }},
        {"move product to a new table", true,
         [&] {
             enProd = [&](CancelaProd &l) {
                 toma();
                 l.cantidad = QStringLiteral("1");
                 // "N" + folio names no check, so the move would create one. The checks below find
                 // no "N" table.
                 l.mesa = QStringLiteral("N") + QString::number(folio);
                 preguntas->guion().respondeMensaje(respuesta::kSi);
                 l.acepta();
             };
         },
         [&] { return cancela->aProdMover(); }},
        {"change of data", true, [&] { datos(QString(), QStringLiteral("CAMBIO")); },
         [&] { return cancela->aCtaCambiar(); }},
        {"rename", true, [&] { datos(QStringLiteral("R") + QString::number(folio), QString()); },
         [&] { return cancela->aCtaCambiar(); }},
        {"merge", true,
         [&] {
             datos(QStringLiteral("D") + QString::number(folio), QString());
             preguntas->guion().respondeMensaje(respuesta::kSi);
         },
         [&] { return cancela->aCtaCambiar(); }},
    };
    // Each pass adds 2, so the checks of every pass use unused folios and table names, from 12 and
    // 13 upward.
    folio = 10;
    for (const Caso &c : casos) {
        for (const bool pago : {true, false}) {
            folio += 2;
            retenido = pago;
            SCOPED_TRACE(std::string(c.nombre) + (pago ? ", payment held" : ", held only"));
            const QString fuente = QStringLiteral("S") + QString::number(folio);
            const QString destino = QStringLiteral("D") + QString::number(folio);
            // The source check at table S<folio> and the target check at D<folio>, with totals 170
            // and 70.
            cuenta({.folio = folio, .mesa = fuente, .impresa = 1, .total = 170.0});
            cuenta({.folio = folio + 1, .mesa = destino, .impresa = 1, .total = 70.0});
            linea({.folio = folio, .cantidad = 2});
            preguntas->guion() = PreguntasGuion();
            // Cleared, so a handler from an earlier case cannot run in this one.
            enCta = nullptr;
            enProd = nullptr;
            c.prepara();
            selecciona(folio, 100, 1);
            // Reset before the command, so the assertion below shows whether the dialog ran and
            // the takeover happened.
            otra.reset();
            EXPECT_TRUE(protege(*preguntas, [&] { c.comando(); }));
            ASSERT_TRUE(otra) << "the dialog was not shown";
            otra->junta();

            if (pago) {
                // With the payment held, the check ends "C" with one payment row of its own.
                EXPECT_EQ(estado(folio), QStringLiteral("C"));
                EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_fp where folio = :f"), {{"f", folio}})
                              .toInt(),
                          1);
            } else {
                EXPECT_EQ(estado(folio), QStringLiteral("B"));
                // Otherwise the other terminal still holds it in "B".
                EXPECT_TRUE(t2->dm->cuentaPropia(folio)) << "still the other terminal's";
            }
            EXPECT_EQ(lineaTexto(folio, 100, 1), QStringLiteral("P 2.00 0.00 170.00"));
            EXPECT_EQ(total(folio), 170.0);
            // Table name, printed flag and remark concatenated. "S12" + "1" + "" shows no rename,
            // no reset of the flag and no "CAMBIO" remark.
            EXPECT_EQ(campo(QStringLiteral("select mesa || impresa || coalesce(observaciones, '') from t_cuentas_enc "
                                           "where folio = :f"),
                            folio)
                          .toString(),
                      fuente + QStringLiteral("1"));
            EXPECT_EQ(total(folio + 1), 70.0);
            // The only lines are the source's, so none moved or merged into the target or a new
            // check.
            EXPECT_EQ(campo(QStringLiteral("select count(*) from t_cuentas_det where folio <> :f"), folio).toInt(), 0)
                << "no line moved or merged away";
            EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mesas_tmp")).toInt(), 0) << "no name reserved";
            // No renamed ("R") or new ("N") check exists.
            EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where mesa starting with 'N' or mesa "
                                           "starting with 'R'"))
                          .toInt(),
                      0);
            const QString todos = mensajes().join(u'|');
            if (c.avisa) {
                EXPECT_TRUE(todos.contains(tomada)) << todos.toStdString();
            }
            // A takeover is not reported as a failure to save.
            EXPECT_FALSE(todos.contains(QStringLiteral("No se pudo"))) << todos.toStdString();
            ociosa(*dm);
            // Lines are cleared so the next pass's count of lines outside its folio starts at
            // zero. Headers stay, but use other folios.
            ejecuta(QStringLiteral("delete from t_cuentas_det"));
        }
    }
}

} // namespace vendaro
