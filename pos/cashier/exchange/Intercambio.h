// The counter-sales link with the head office: the settings of the
// counter-sales file, and the exchange that downloads items and uploads the
// stock movements of sale and return lines. One object per program run: it
// outlives the counter-sales screen, which is made again at every switch.
#pragma once

#include <QObject>
#include <QString>

namespace vendaro {

class Tdm;

// The counter-sales settings ("vendixPDV.ini"), checked and read once per run.
struct AjustesPdv {
    qint16 sucursal = 0;       // branch the head office knows this point of sale by
    QString servidor;          // head-office host
    quint16 puerto = 0;        // its TCP port
    bool usaTimer = false;     // periodic upload on
    int intervaloEnvioMs = 0;  // upload timer interval
    int tiempoRespuestaMs = 0; // reply deadline of each command
    QString textoPrecio[3];    // labels of the three price lists
    bool servidorLocal = false; // this machine: stock is kept in the main database
};

class Intercambio : public QObject {
    Q_OBJECT
public:
    explicit Intercambio(Tdm &dm, QObject *parent = nullptr);
    ~Intercambio() override;

    // Applies the settings: host, port, both intervals; stops the reply
    // timer; starts the upload timer when remote and `usaTimer`.
    void configura(const AjustesPdv &ajustes);
    const AjustesPdv &ajustes() const { return ajustes_; }

    // An exchange is in progress: "Actualizar", the logo, F6, exit and
    // returns wait for it to end.
    bool ocupado() const;

    // "Actualizar" after its confirmation: locally the item refresh in the
    // main database, remotely the item download. False when it cannot start.
    bool actualizaProductos();

    // One upload cycle now (what the upload timer does): sale movements,
    // then return movements. Does nothing in local mode or while busy.
    void enviaMovimientos();

    // Stops the upload timer and ends any exchange (the program is closing).
    void detiene();

signals:
    // Text for the counter-sales screen's status line.
    void estatus(const QString &texto);
    // An item download or an upload cycle has ended (well or not).
    void terminado();

private:
    Tdm &dm_;
    AjustesPdv ajustes_;
};

} // namespace vendaro
