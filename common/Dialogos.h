// Message-box routines of the back office and the security program.
//
// Every routine goes through one process-wide `Avisos` object: the real one
// (`AvisosQt`, common/AvisosQt.h, installed by the program at start) shows a
// QMessageBox owned by the active window; tests install a scripted one
// (`AvisosGuion`) that answers from a queue and records what was asked. This
// file holds no widget, so the programs' logic libraries use it freely.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <deque>

namespace comun {

// Answers of a message box (the values callers compare against).
enum RespuestaAviso : int {
    kAceptar = 1,
    kCancelar = 2,
    kSi = 6,
    kNo = 7,
};

enum class IconoAviso { Error, Pregunta, Informacion, Advertencia };

// What one message box shows.
struct Aviso {
    IconoAviso icono = IconoAviso::Informacion;
    QString titulo;
    QString texto;
    QVector<int> botones;  // answers offered, in the box's order
    int porDefecto = kAceptar; // answer of Enter
};

class Avisos {
public:
    virtual ~Avisos() = default;
    // Shows the box modally and returns the answer chosen.
    virtual int muestra(const Aviso &aviso) = 0;
};

// Scripted answers for tests: each box takes the next answer of the queue,
// or its default button (as if Enter was pressed) when the queue is empty.
class AvisosGuion : public Avisos {
public:
    int muestra(const Aviso &aviso) override;
    void responde(int respuesta) { respuestas.push_back(respuesta); }

    std::deque<int> respuestas;
    QList<Aviso> mostrados;
    // Texts of the boxes shown so far.
    QStringList textos() const;
};

// The process-wide message boxes (the program's own unless another is set).
// With none installed the program stops: it forgot comun::instalaAvisosQt().
Avisos &avisos();
// Sets the process-wide object (nullptr restores the program's own); returns
// the previous one. The caller keeps ownership.
Avisos *fijaAvisos(Avisos *nuevo);
// Sets the program's own message boxes (comun::instalaAvisosQt() does, with
// AvisosQt); they are in use unless another object is set.
void fijaAvisosPredeterminados(Avisos *avisos);

// OK with the error icon; answers 1.
int muestraError(const QString &texto, const QString &titulo);
// Yes and No with the question icon, Yes the default; answers 6 or 7.
int preguntaSiNo(const QString &texto, const QString &titulo);
// OK with the information icon; answers 1.
int muestraInformacion(const QString &texto, const QString &titulo);
// Warning icon; with conCancelar OK and Cancel with Cancel the default
// (answers 1 or 2), otherwise OK alone (answers 1).
int muestraAdvertencia(const QString &texto, const QString &titulo, bool conCancelar = false);

} // namespace comun
