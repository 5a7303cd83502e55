// Two terminals on one check: what the front shows when another terminal
// holds a record past the lock wait, and that nothing of the failed unit of
// work is left half-written.
#include "tests/shell/app/Ayuda.h"
#include "pos/shell/app/Errores.h"
#include "platform/db/UnidadTrabajo.h"

#include <QElapsedTimer>

namespace vendaro {

namespace {
// The data module's transactions wait this long for another terminal's lock.
constexpr int kEsperaBloqueoMs = 5000;
} // namespace

class BloqueoTest : public FrenteBase {
protected:
    void SetUp() override
    {
        FrenteBase::SetUp();
        conectaDm();
        dm->idSucursal = 1;
        for (int folio : {1, 2})
            ejecuta(QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, estado_actual, "
                                   "id_area) values (1, :f, current_date, 1, 'A', 1)"),
                    {{"f", folio}});
        testdb::configure(otraTerminal, files.main);
        otraTerminal.connect();
    }
    void TearDown() override
    {
        if (trOtra.active())
            trOtra.rollback();
        otraTerminal.disconnect();
        FrenteBase::TearDown();
    }

    // One unit of work that marks checks 2 and 1, in that order.
    bool marcaAmbas()
    {
        return protege(*preguntas, [&] {
            fb::UnidadTrabajo unidad(dm->trFlash);
            for (int folio : {2, 1})
                fb::exec(dm->trFlash,
                         QStringLiteral("update t_cuentas_enc set estado_actual = 'B' "
                                        "where id_sucursal = 1 and folio = :f"),
                         {{"f", folio}});
            unidad.confirma();
        });
    }
    QString estado(int folio)
    {
        return valor(QStringLiteral("select estado_actual from t_cuentas_enc where id_sucursal = 1 and folio = :f"),
                     {{"f", folio}})
            .toString();
    }

    fb::Database otraTerminal{"otra terminal"};
    fb::Transaction trOtra{otraTerminal, "trCaptura"};
};

TEST_F(BloqueoTest, RecordHeldByAnotherTerminalReadsAsOneClearMessageAndNothingIsHalfWritten)
{
    fb::exec(trOtra, "update t_cuentas_enc set mesa = 'M9' where id_sucursal = 1 and folio = 1");

    QElapsedTimer reloj;
    reloj.start();
    EXPECT_FALSE(marcaAmbas());
    EXPECT_LT(reloj.elapsed(), kEsperaBloqueoMs + 3000);

    EXPECT_EQ(mensajes(),
              QStringList{QStringLiteral("Otra terminal está usando este registro. Intente de nuevo en un momento.")});
    EXPECT_FALSE(dm->trFlash.active()) << "no transaction is left open";
    EXPECT_EQ(estado(2), QStringLiteral("A")) << "the check written first was rolled back";
    EXPECT_EQ(estado(1), QStringLiteral("A"));

    // Once the other terminal lets go, the same action goes through.
    trOtra.rollback();
    EXPECT_TRUE(marcaAmbas());
    EXPECT_EQ(estado(1), QStringLiteral("B"));
    EXPECT_EQ(estado(2), QStringLiteral("B"));
    EXPECT_FALSE(dm->trFlash.active());
}

} // namespace vendaro
