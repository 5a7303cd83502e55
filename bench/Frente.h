// What the front's benchmarks share: a frame that shows nothing, and a data
// module connected to the demo databases of a folder as terminal "BENCH" of
// branch 1.
#pragma once

#include "pos/shell/app/Marco.h"
#include "pos/shell/data/Tdm.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace bench {

class MarcoNulo : public vendaro::Marco {
public:
    void cambiaPantalla(int) override {}
    void muestraMenuIzquierdo(bool) override {}
    void fijaTitulo(const QString &) override {}
    void cargaImagenLogo(const QString &) override {}
    void muestraMenuPrincipal() override {}
    void fijaArrastre(bool) override {}
    QChar muestraMensaje(QChar, const QString &, bool) override { return u'A'; }
    void cierraPrograma() override {}
    void creaAcceso() override {}
    void fijaBanderaInicio(bool) override {}
    void modoMesero() override {}
    void ocultaCerrarAcceso() override {}
    void muestraAcceso(const QString &) override {}
};

// Connects both databases of `carpeta` (ends with '/') and sets the terminal.
inline void conectaTerminal(vendaro::Tdm &dm, const QString &carpeta)
{
    dm.dbBDD_VD.setPath(carpeta + "BDD_VD.FDB");
    dm.dbBDD_VD.setUser("LUMTRA");
    dm.dbBDD_SEG.setPath(carpeta + "BDD_SEG.FDB");
    dm.dbBDD_SEG.setUser("SYSDBA");
    dm.dbBDD_VD.connect();
    dm.dbBDD_SEG.connect();
    dm.fijaCarpetaTrabajo(carpeta);
    dm.nombreTerminal = "BENCH";
    dm.idSucursal = 1;
}

// The demo cashier's session on branch 1, turn 1 of today, with its day's
// lists read, as the payment benchmarks sign in.
inline void abreCajaDemo(vendaro::Tdm &dm)
{
    dm.nombreSucursal = "SUCURSAL";
    dm.fechaOperacion = QDateTime(QDate::currentDate(), QTime(0, 0));
    dm.turno = 1;
    dm.terminalCaja = true;
    dm.idUsuario = 2;
    dm.idPerfil = 2;
    dm.idCajero = 2;
    dm.nombreCajero = "CAJERO";
    dm.fijaListasDelDia();
}

} // namespace bench
