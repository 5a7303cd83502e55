// Fixture of the checks area's tests: the front's fixture (fresh demo
// databases, scripted questions, a recording frame) with the data module
// signed in on branch 1 for an open day, the open-checks list and the table
// commands over it, checks written straight into the database, and a second
// terminal on its own connection where two terminals meet.
#pragma once

#include "pos/checks/ComandosMesa.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/capture/DatosProd.h"
#include "tests/shell/app/Ayuda.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>
#include <thread>

namespace vendaro {

inline const QDate kHoy(2026, 3, 10);

// A check written into the database as another terminal left it.
struct CuentaPrueba {
    int folio = 1;
    QString mesa = QStringLiteral("1");
    QString estado = QStringLiteral("A");
    int idMesero = 3;
    int impresa = 0;
    QTime horaImpresion;
    double total = 100.0;
    double propina = 0.0;
    double descto = 0.0;
    double cargo = 0.0;
    QString observaciones;
};

// One terminal: its data module on its own connections, scripted questions,
// a recording frame, the list and the table commands.
struct Terminal {
    Terminal(const testdb::Files &files, const QString &nombre, int idUsuario, int idPerfil, const QString &usuario,
             bool caja);
    ~Terminal();
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<PreguntasFrenteGuion> preguntas;
    std::unique_ptr<MarcoGuion> marco;
    std::unique_ptr<ListaCuentas> lista;
    std::unique_ptr<ComandosMesa> comandos;
    QStringList mensajes() { return preguntas->guion().mensajes(); }
};

class CuentasBase : public FrenteBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Terminal 1 is the fixture's own data module; a second one signs in
    // on its own connections.
    std::unique_ptr<Terminal> segunda(bool caja = false);

    void cuenta(const CuentaPrueba &c);
    QString estado(int folio);
    int cuentasDeMesa(const QString &mesa);
    bool reservada(const QString &mesa);
    // Signs the fixture's terminal in as the waiter or as the cashier.
    void comoMesero();
    void comoCajero();

    std::unique_ptr<ListaCuentas> lista;
    std::unique_ptr<ComandosMesa> comandos;
};

// Another terminal takes a check over while this one works on it: a
// supervisor's unlock (the claim passes to it, committed at once), and when
// `pagoRetenido` is set its payment of the check (closed 'C' at 12:34 with
// one cash row of `importe`) written on its capture transaction and held
// uncommitted, so that this terminal's next write overlaps it; the payment
// is committed a moment later by the thread that `junta` waits for.
class TomaDeOtra {
public:
    TomaDeOtra(Terminal &otra, int folio, bool pagoRetenido, double importe = 100.0);
    ~TomaDeOtra() { junta(); }
    void junta();

private:
    std::thread confirma_;
};

// Capture of a new table on a terminal, as the table command hands it on:
// the name reserved, the check new, the capture counters at their start,
// the terminal busy.
CuentaEnCurso iniciaCapturaNueva(Tdm &dm, Marco &marco, const QString &mesa, int comensales = 2);
// Capture of an existing check, claimed ('B') as the capture command hands it on.
CuentaEnCurso iniciaCapturaExistente(Tdm &dm, Marco &marco, int folio, const QString &mesa);
// The product-line dialog accepted as the caller prepared it, after `edita`.
std::function<bool(DatosProd &)> aceptaLinea(std::function<void(DatosProd &)> edita = {});
// The bytes a roll text becomes: the code page, then each line ended by a
// line feed.
QByteArray rollo(const QStringList &lineas);

} // namespace vendaro
