#include "pos/cashier/functions/ImpresosCaja.h"

#include "pos/checks/capture/EnvioPedido.h"

namespace vendaro {

namespace {

// A fixed-width line filled in by column.
class Linea {
public:
    explicit Linea(int ancho) : t_(ancho, u' ') {}
    // The text from column `desde`, cut at the line's end.
    Linea &en(int desde, const QString &texto)
    {
        for (int i = 0; i < texto.size() && desde + i < t_.size(); ++i)
            t_[desde + i] = texto[i];
        return *this;
    }
    // The text ending at column `hasta` (exclusive). A longer text than the
    // columns from `desde` grows to the left rather than lose digits.
    Linea &derecha(int desde, int hasta, const QString &texto)
    {
        Q_UNUSED(desde);
        return en(std::max(0, int(hasta - texto.size())), texto);
    }
    QString texto() const
    {
        QString s = t_;
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    }

private:
    QString t_;
};

QString dinero(Moneda m, int ancho)
{
    return m.redondeada().enColumnas(ancho, Moneda::Formato::Miles).trimmed();
}

// Positions of one of the two layouts: [desde, hasta) of each cell.
struct Columnas {
    int ancho;
    int descHasta;           // detail description 0..descHasta
    int infoDesde, infoHasta; // detail info
    int impDesde, impHasta;   // detail amount
};

constexpr Columnas k40{40, 19, 19, 29, 30, 40};
constexpr Columnas k31{31, 15, 15, 22, 22, 31};

struct Totales {
    Moneda info, importe, propina, efectivo, entradas, salidas;
    int personas = 0;
    void suma(const FilaCorte &f)
    {
        info += f.info;
        importe += f.importe;
        propina += f.propina;
        efectivo += f.efectivo;
        entradas += f.entradas;
        salidas += f.salidas;
        personas += f.personas;
    }
};

void pieCajero(plat::TextoRollo &t, const Totales &s, bool angosto)
{
    const int w = angosto ? 31 : 40;
    QStringList l;
    Linea p(w);
    p.en(0, QStringLiteral("PROPINAS"));
    p.derecha(angosto ? 20 : 29, w, u'-' + dinero(s.propina, angosto ? 10 : 10));
    l << p.texto();
    l << QString(w, u'-');
    Linea v(w);
    if (angosto) {
        v.en(0, QStringLiteral("Venta cajero"));
        v.derecha(14, 22, dinero(s.info, 8));
        v.derecha(22, 31, dinero(s.importe - s.propina, 9));
    } else {
        v.derecha(1, 18, QStringLiteral("Venta del cajero"));
        v.derecha(19, 29, dinero(s.info, 10));
        v.derecha(29, 40, dinero(s.importe - s.propina, 11));
    }
    l << v.texto();
    Linea e(w);
    e.derecha(1, 18, QStringLiteral("Entradas a caja"));
    e.derecha(angosto ? 20 : 29, w, dinero(s.entradas, 11));
    l << e.texto();
    Linea sa(w);
    sa.derecha(1, 18, QStringLiteral("Salidas de caja"));
    sa.derecha(angosto ? 20 : 29, w, dinero(s.salidas, 11));
    l << sa.texto();
    l << QString();
    Linea ef(w);
    ef.derecha(1, 18, QStringLiteral("Efectivo cajero"));
    ef.derecha(angosto ? 18 : 27, w, dinero(s.efectivo + s.entradas + s.salidas - s.propina, 13));
    l << ef.texto();
    t.banda(l, 9);
}

void resumen(plat::TextoRollo &t, const Totales &s, bool angosto)
{
    const int w = angosto ? 31 : 40;
    QStringList l;
    l << QString(w, u'=');
    Linea v(w);
    if (angosto) {
        v.en(0, QStringLiteral("Venta total"));
        v.derecha(14, 22, dinero(s.info, 8));
        v.derecha(22, 31, dinero(s.importe - s.propina, 9));
    } else {
        v.derecha(0, 18, QStringLiteral("Venta total"));
        v.derecha(19, 29, dinero(s.info, 10));
        v.derecha(30, 40, dinero(s.importe - s.propina, 10));
    }
    l << v.texto();
    Linea e(w);
    e.derecha(0, 18, QStringLiteral("Entradas a caja"));
    e.derecha(angosto ? 21 : 30, w, dinero(s.entradas, 10));
    l << e.texto();
    Linea sa(w);
    sa.derecha(0, 18, QStringLiteral("Salidas de caja"));
    sa.derecha(angosto ? 21 : 30, w, dinero(s.salidas, 10));
    l << sa.texto();
    l << QString() << QString() << QString();
    Linea p(w);
    p.derecha(0, 18, QStringLiteral("Total propinas"));
    p.derecha(18, 29, dinero(s.propina, 11));
    l << p.texto();
    Linea pe(w);
    pe.derecha(0, 18, QStringLiteral("Total personas"));
    pe.derecha(18, 29, QString::number(s.personas));
    l << pe.texto();
    l << QString(w, u'*');
    Linea ef(w);
    ef.en(0, angosto ? QStringLiteral("Efectivo en caja") : QStringLiteral("Total efectivo en caja"));
    ef.derecha(angosto ? 20 : 28, w, dinero(s.efectivo + s.entradas + s.salidas - s.propina, 12));
    l << ef.texto();
    for (int i = 0; i < 7; ++i)
        l << QString();
    l << QStringLiteral(".");
    t.banda(l, 20);
}

} // namespace

plat::TextoRollo rpCorteCaja(const QString &encabezado, const std::vector<FilaCorte> &filas, int columnas)
{
    const bool angosto = columnas == plat::kColumnas57mm;
    const Columnas &c = angosto ? k31 : k40;
    plat::TextoRollo t(c.ancho);

    // Title: the heading word-wrapped on its second line.
    QStringList titulo{QString()};
    QString limpio;
    for (const QString &l : encabezado.split(u'\n'))
        limpio += plat::limpiaTexto(l) + u'\n';
    limpio.chop(1);
    titulo << plat::partePalabras(limpio, c.ancho, false) << QString();
    t.banda(titulo, 3);

    Totales total;
    Totales sub;
    bool abierto = false;
    int cajero = 0;
    for (const FilaCorte &f : filas) {
        if (!abierto || f.idCajero != cajero) {
            if (abierto)
                pieCajero(t, sub, angosto);
            sub = Totales{};
            cajero = f.idCajero;
            abierto = true;
            QStringList cab{QString()};
            cab << plat::partePalabras(QStringLiteral("Cajero:") + QString::number(f.idCajero) + u'-' +
                                           plat::limpiaTexto(f.cajero),
                                       c.ancho, false)
                << QString();
            t.banda(cab, 3);
            QStringList col;
            col << QString(c.ancho, u'-');
            Linea h(c.ancho);
            if (angosto)
                h.en(0, QStringLiteral("Forma de pago")).en(14, QStringLiteral("Info")).en(24, QStringLiteral("Importe"));
            else
                h.en(2, QStringLiteral("Forma de pago"))
                    .en(18, QStringLiteral("Informativo"))
                    .en(31, QStringLiteral("Importe"));
            col << h.texto() << QString(c.ancho, u'-');
            t.banda(col, 3);
        }
        sub.suma(f);
        total.suma(f);
        // The description keeps to its columns: one line per row, cut where
        // the figures begin.
        const QString desc = (f.tipo == 1 ? QStringLiteral("  ") : QString()) + plat::limpiaTexto(f.descripcion);
        Linea d(c.ancho);
        d.en(0, desc.left(c.descHasta));
        if (f.info > Moneda())
            d.derecha(c.infoDesde, c.infoHasta, dinero(f.info, c.infoHasta - c.infoDesde));
        d.derecha(c.impDesde, c.impHasta, dinero(f.importe, c.impHasta - c.impDesde));
        t.banda({d.texto()});
    }
    if (abierto)
        pieCajero(t, sub, angosto);
    resumen(t, total, angosto);
    return t;
}

QString textoComprobante(const DatosComprobante &d, bool angosto, int lineas)
{
    const QString n = QStringLiteral("\n");
    QString s;
    s += QStringLiteral("Folio: ") + QString::number(d.folio) + n;
    s += QStringLiteral("Sucursal: ") + QString::number(d.idSucursal) + u'-' + plat::limpiaTexto(d.nombreSucursal) + n;
    s += (angosto ? QStringLiteral("Fecha: ") : QStringLiteral("Fecha operación: ")) + fechaCorta(d.fecha) + u' ' +
         horaCorta(d.hora) + n;
    s += QStringLiteral("Turno: ") + plat::limpiaTexto(d.nombreTurno) + n + n;
    s += QStringLiteral("Cajero(a): ") + QString::number(d.idCajero) + QStringLiteral(" - ") +
         plat::limpiaTexto(d.nombreCajero) + n;
    s += QString(angosto ? 31 : 40, u'-') + n;
    s += plat::limpiaTexto(d.tipo) + n;
    s += QStringLiteral("%1%2")
             .arg(QStringLiteral("Importe: "), -20)
             .arg(QStringLiteral("$ ") + d.importe.abs().texto(Moneda::Formato::Miles), 12) +
         n + n;
    s += QStringLiteral("Referencia: ") + plat::limpiaTexto(d.referencia) + n + n + n;
    if (angosto) {
        const QString raya = QStringLiteral("    _____________________");
        s += raya + n + QStringLiteral("        Firma recibido") + n + n + n;
        s += raya + n + QStringLiteral("      Firma autorizacion");
    } else {
        const QString raya = QStringLiteral("     ______________________________");
        s += raya + n + QStringLiteral("             Firma recibido") + n + n + n;
        s += raya + n + QStringLiteral("           Firma autorizacion");
    }
    if (lineas >= 0)
        s += QString(lineas + 1, u'\n');
    s += u'.';
    return s;
}

QString encabezadoCorte(int idSucursal, const QString &nombreSucursal, const QDate &fecha, const QTime &hora,
                        bool fechaOperacion, const QString &tipo, const QString &turno)
{
    return QStringLiteral("Sucursal: ") + QString::number(idSucursal) + u'-' + nombreSucursal + u'\n' +
           (fechaOperacion ? QStringLiteral("Fecha operación: ") : QStringLiteral("Fecha: ")) + fechaCorta(fecha) +
           u' ' + horaCorta(hora) + u'\n' + QStringLiteral("Tipo:   ") + tipo + u'\n' + QStringLiteral("Turno:  ") +
           turno;
}

} // namespace vendaro
