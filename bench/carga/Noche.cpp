// The busy-night load run on a real Firebird server (not a test): makes a
// scratch pair of demo databases on the server, gives every terminal a user
// of its own profile, starts the terminals as processes of this same
// program, then prints p50 and p95 per action and the checks paid a second,
// checks the database (no duplicate folio or line, no orphan line, option,
// payment or receivable, every paid check's payments equal to its amount,
// no check with payments left open or cancelled, no table reservation, no
// table open twice, no check left claimed and no live check of a day already
// cut) and drops the databases.
//
//   set -a; . /tmp/fbserver.env; set +a
//   FIREBIRD=build/firebird build/bench/carga_noche --terminales 20 --ritmo 0.83 --segundos 120
//
// --ritmo 0 runs every terminal as fast as it can (saturation); paced, a
// terminal waits a moment between two actions of a check, as a user would
// (up to 250 ms, less where its share of the pace leaves less time), unless
// --pausas 0 runs each check's actions back to back. The printer's fixed
// pauses between jobs are counted, not waited: the column "impresora ms"
// gives what they would add to each action on average. The server
// is VENDARO_TEST_SERVER with VENDARO_TEST_DB_USER / VENDARO_TEST_DB_PASSWORD;
// the databases are made in a folder under /tmp that the server can read.
// Exit status: 0 when the database checks pass and no action failed.
#include "bench/carga/Carga.h"

#include "platform/db/Firebird.h"
#include "platform/ondoseguridad/OndoSeguridad.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace carga {

QString usuarioTerminal(int n)
{
    return QStringLiteral("CARGA%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString claveTerminal(int n)
{
    return QStringLiteral("NOCHE%1").arg(n);
}

QStringList Ajustes::argumentos() const
{
    return {QStringLiteral("--terminal"),   QString::number(numero),     QStringLiteral("--terminales"),
            QString::number(terminales),    QStringLiteral("--carpeta"), carpeta,
            QStringLiteral("--ritmo"),      QString::number(ritmo),      QStringLiteral("--segundos"),
            QString::number(segundos),      QStringLiteral("--inicio"),  QString::number(inicioMs),
            QStringLiteral("--pausas"),     QString::number(pausas ? 1 : 0)};
}

Ajustes Ajustes::desdeArgumentos(const QStringList &args)
{
    Ajustes a;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &k = args[i], &v = args[i + 1];
        if (k == QLatin1String("--terminal"))
            a.numero = v.toInt();
        else if (k == QLatin1String("--terminales"))
            a.terminales = std::max(1, v.toInt());
        else if (k == QLatin1String("--carpeta"))
            a.carpeta = v;
        else if (k == QLatin1String("--ritmo"))
            a.ritmo = v.toDouble();
        else if (k == QLatin1String("--segundos"))
            a.segundos = std::max(1, v.toInt());
        else if (k == QLatin1String("--inicio"))
            a.inicioMs = v.toLongLong();
        else if (k == QLatin1String("--pausas"))
            a.pausas = v.toInt() != 0;
    }
    a.servidor = qEnvironmentVariable("VENDARO_TEST_SERVER");
    a.usuarioBd = qEnvironmentVariable("VENDARO_TEST_DB_USER", QStringLiteral("SYSDBA"));
    a.claveBd = qEnvironmentVariable("VENDARO_TEST_DB_PASSWORD");
    return a;
}

namespace {

void conecta(fb::Database &db, const Ajustes &a, const QString &archivo)
{
    db.setServer(a.servidor);
    db.setUser(a.usuarioBd);
    db.setPassword(a.claveBd);
    db.setPath(a.carpeta + archivo);
    db.connect();
}

bool corre(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(programa, args);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The demo databases, readable and writable by the server's own user.
bool creaBases(const Ajustes &a)
{
    if (!corre(QStringLiteral("bash"), {QStringLiteral(VENDARO_SOURCE_DIR) + QStringLiteral("/db/create-databases.sh"),
                                        a.carpeta, QStringLiteral("--demo")}))
        return false;
    QFile::setPermissions(a.carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                         QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                         QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    for (const char *f : {"BDD_VD.FDB", "BDD_SEG.FDB"})
        QFile::setPermissions(a.carpeta + QLatin1String(f),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                  QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    return true;
}

// Today's day open on branch 1, a third print location (desserts), a
// customer with credit; and on the security database one profile per
// terminal with every right of the administrator but taking over a check
// another terminal holds (1102), and its user.
void preparaDatos(const Ajustes &a)
{
    fb::Database vd(QStringLiteral("cargaVD"));
    conecta(vd, a, QStringLiteral("BDD_VD.FDB"));
    {
        fb::Transaction tr(vd);
        fb::exec(tr, QStringLiteral("update t_sucursales set fecha_operacion = current_date, turno_operacion = 1, "
                                    "corte_caja = 0, corte_turno = 0, id_carta_uso = 1 where id_sucursal = 1"));
        fb::exec(tr, QStringLiteral("insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2, texto_1, "
                                    "texto_2) values (3, 3, 'POSTRES', 3, 2, '', '')"));
        fb::exec(tr, QStringLiteral("update t_productos set id_lugar_impresion = 3 where id_grupo = 12"));
        fb::exec(tr, QStringLiteral("update t_clientes set credito_asignado = 100000000, credito_activo = 1 "
                                    "where id_cliente = 1"));
        tr.commit();
    }
    vd.disconnect();

    fb::Database seg(QStringLiteral("cargaSEG"));
    conecta(seg, a, QStringLiteral("BDD_SEG.FDB"));
    fb::Transaction tr(seg);
    for (int n = 1; n <= a.terminales; ++n) {
        const int perfil = perfilTerminal(n);
        fb::exec(tr, QStringLiteral("insert into PERFILES (ID_PERFIL, DESCRIPCION) values (:p, :d)"),
                 {{QStringLiteral("p"), perfil}, {QStringLiteral("d"), QStringLiteral("CARGA %1").arg(n)}});
        fb::exec(tr, QStringLiteral("insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) "
                                    "select ID_SISTEMA, :p, ID_PROCESO from PERMISOS "
                                    "where ID_SISTEMA = 9 and ID_PERFIL = 1 and ID_PROCESO <> 1102"),
                 {{QStringLiteral("p"), perfil}});
        fb::exec(tr, QStringLiteral("insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD) "
                                    "values (9, :u, :n, :d, :p, :h)"),
                 {{QStringLiteral("u"), 100 + n},
                  {QStringLiteral("n"), usuarioTerminal(n)},
                  {QStringLiteral("d"), QStringLiteral("TERMINAL DE CARGA %1").arg(n)},
                  {QStringLiteral("p"), perfil},
                  {QStringLiteral("h"), ondoseg::hashPassword(ondoseg::encripta(claveTerminal(n).toUpper()))}});
    }
    tr.commit();
    seg.disconnect();
}

// The per-PC settings of a terminal (its own settings folder): both keys
// on the server, so that the security library finds its database.
QByteArray carpetaAjustes(const Ajustes &a, int n)
{
    const QString dir = a.carpeta + QStringLiteral("t%1/config/Lumtra").arg(n);
    QDir().mkpath(dir);
    QFile f(dir + QStringLiteral("/BDD.conf"));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QTextStream out(&f);
    for (const char *grupo : {"Vendaro", "Seguridad"})
        out << '[' << grupo << "]\nruta=" << a.carpeta << "\nservidor=" << a.servidor << "\nusuario_bd=" << a.usuarioBd
            << "\nclave_bd=" << a.claveBd << "\n\n";
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return (a.carpeta + QStringLiteral("t%1/config").arg(n)).toLocal8Bit();
}

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = size_t(std::ceil(p * double(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

struct PorAccion {
    std::vector<double> ms;
    double pausas = 0; // the printer's pauses of the actions done
    int rechazos = 0, fallas = 0;
    QStringList notas, motivos;
};

// Reads every terminal's results; prints the figures. Returns the failures.
int informe(const Ajustes &a, double &segundos)
{
    std::map<QString, PorAccion> acciones;
    int pagadas = 0;
    segundos = 0;
    for (int n = 1; n <= a.terminales; ++n) {
        Ajustes t = a;
        t.numero = n;
        QFile f(t.carpetaTerminal() + QStringLiteral("resultados.tsv"));
        if (!f.open(QIODevice::ReadOnly)) {
            acciones[QStringLiteral("firma")].fallas++;
            continue;
        }
        while (!f.atEnd()) {
            const QStringList c = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char('\t'));
            if (c.size() < 3)
                continue;
            if (c[0] == QLatin1String("fin")) {
                segundos = std::max(segundos, c[1].toDouble() / 1000.0);
                pagadas += c.value(3).toInt();
                continue;
            }
            PorAccion &p = acciones[c[0]];
            if (c[2] == QLatin1String("bien")) {
                p.ms.push_back(c[1].toDouble());
                p.pausas += c.value(4).toDouble();
            }
            else if (c[2] == QLatin1String("rechazo")) {
                ++p.rechazos;
                if (!p.motivos.contains(c.value(3)))
                    p.motivos << c.value(3);
            }
            else {
                ++p.fallas;
                if (p.notas.size() < 3)
                    p.notas << c.value(3);
            }
        }
    }
    int fallas = 0;
    std::printf("\n%-14s %7s %9s %9s %9s %9s %7s %13s\n", "accion", "veces", "p50 ms", "p95 ms", "max ms", "rechazos",
                "fallas", "impresora ms");
    for (const auto &[nombre, p] : acciones) {
        std::printf("%-14s %7zu %9.1f %9.1f %9.1f %9d %7d %13.0f\n", qPrintable(nombre), p.ms.size(),
                    percentil(p.ms, 0.5), percentil(p.ms, 0.95),
                    p.ms.empty() ? 0.0 : *std::max_element(p.ms.begin(), p.ms.end()), p.rechazos, p.fallas,
                    p.ms.empty() ? 0.0 : p.pausas / double(p.ms.size()));
        for (const QString &n : p.notas)
            std::printf("    falla: %s\n", qPrintable(n));
        for (const QString &m : p.motivos)
            std::printf("    rechazo: %s\n", qPrintable(m));
        fallas += p.fallas;
    }
    std::printf("\ncuentas pagadas: %d en %.1f s = %.2f cuentas por segundo\n", pagadas, segundos,
                segundos > 0 ? pagadas / segundos : 0.0);
    return fallas;
}

// What the run must have left in the database. Returns the failed checks.
int compruebaBase(const Ajustes &a)
{
    fb::Database vd(QStringLiteral("cargaVD"));
    conecta(vd, a, QStringLiteral("BDD_VD.FDB"));
    fb::Transaction tr(vd);
    const struct {
        const char *que;
        const char *sql;
    } casos[] = {
        {"folios repetidos",
         "select count(*) from (select id_sucursal, folio from t_cuentas_enc group by 1, 2 having count(*) > 1)"},
        {"renglones repetidos",
         "select count(*) from (select id_sucursal, folio, comanda, partida from t_cuentas_det "
         "group by 1, 2, 3, 4 having count(*) > 1)"},
        {"renglones sin cuenta",
         "select count(*) from t_cuentas_det d where not exists (select 1 from t_cuentas_enc e "
         "where e.id_sucursal = d.id_sucursal and e.folio = d.folio)"},
        {"opciones sin renglón",
         "select count(*) from t_cuentas_det_op o where not exists (select 1 from t_cuentas_det d "
         "where d.id_sucursal = o.id_sucursal and d.folio = o.folio and d.comanda = o.comanda and d.partida = o.partida)"},
        {"pagos sin cuenta",
         "select count(*) from t_cuentas_fp f where not exists (select 1 from t_cuentas_enc e "
         "where e.id_sucursal = f.id_sucursal and e.folio = f.folio)"},
        {"cuentas por cobrar sin cuenta",
         "select count(*) from t_cuentas_cxc c where not exists (select 1 from t_cuentas_enc e "
         "where e.id_sucursal = c.id_sucursal and e.folio = c.folio)"},
        {"cuentas pagadas cuyos pagos no suman su importe",
         "select count(*) from t_cuentas_enc e where e.estado_actual = 'C' and abs(coalesce((select sum(f.importe_mn) "
         "from t_cuentas_fp f where f.id_sucursal = e.id_sucursal and f.folio = e.folio), 0) - (e.total "
         "- e.total * coalesce(e.porcent_descto, 0) / 100 + e.total * coalesce(e.porcent_cargo, 0) / 100 "
         "+ coalesce(e.propina, 0))) > 0.005"},
        {"renglones sin folio", "select count(*) from t_cuentas_det where folio = 0"},
        {"mesas reservadas", "select count(*) from t_mesas_tmp"},
        {"cuentas tomadas ('B')", "select count(*) from t_cuentas_enc where estado_actual = 'B'"},
        {"cuentas con pagos que no están pagadas",
         "select count(*) from t_cuentas_enc e where e.estado_actual <> 'C' and exists (select 1 from t_cuentas_fp f "
         "where f.id_sucursal = e.id_sucursal and f.folio = e.folio)"},
        {"cuentas sin tomar con dueño", "select count(*) from t_cuentas_enc where estado_actual <> 'B' "
                                       "and bloqueo_conexion is not null"},
        {"mesas abiertas dos veces",
         "select count(*) from (select id_sucursal, mesa from t_cuentas_enc where estado_actual in ('A', 'B') "
         "group by 1, 2 having count(*) > 1)"},
        // The live tables hold the open day only: once the day is cut, or
        // the branch works a later day, a check still there was written
        // after the cut moved its day into history.
        {"cuentas de un día ya cortado",
         "select count(*) from t_cuentas_enc e join t_sucursales_datos s on s.id_sucursal = e.id_sucursal "
         "where s.corte_caja = 1 or e.fecha < s.fecha_operacion"},
    };
    int malas = 0;
    std::printf("\ncomprobaciones de la base:\n");
    for (const auto &c : casos) {
        const qint64 n = fb::selectOne(tr, QString::fromUtf8(c.sql)).value(0).toLongLong();
        std::printf("  %-50s %6lld %s\n", c.que, n, n == 0 ? "ok" : "MAL");
        if (n != 0)
            ++malas;
    }
    const auto resumen = fb::selectOne(
        tr, QStringLiteral("select (select count(*) from t_cuentas_enc where estado_actual = 'C' and mesa <> 'MOSTRADR'), "
                           "(select count(*) from t_cuentas_enc where estado_actual = 'A'), "
                           "(select count(*) from t_cuentas_enc where mesa = 'MOSTRADR'), "
                           "(select count(*) from t_cuentas_det), (select count(*) from t_cuentas_det_op), "
                           "(select count(*) from t_cuentas_fp), (select count(*) from t_cuentas_cxc) from rdb$database"));
    std::printf("  cuentas pagadas %lld, abiertas %lld, ventas de mostrador %lld; renglones %lld, opciones %lld, "
                "pagos %lld, cuentas por cobrar %lld\n",
                resumen.value(0).toLongLong(), resumen.value(1).toLongLong(), resumen.value(2).toLongLong(),
                resumen.value(3).toLongLong(), resumen.value(4).toLongLong(), resumen.value(5).toLongLong(),
                resumen.value(6).toLongLong());
    // What the server wrote: every commit is a forced write of its pages.
    const auto es = fb::selectOne(
        tr, QStringLiteral("select d.mon$next_transaction, i.mon$page_writes, i.mon$page_fetches from mon$database d "
                           "join mon$io_stats i on i.mon$stat_id = d.mon$stat_id"));
    std::printf("  transacciones de la base %lld, páginas escritas %lld, páginas leídas de la caché %lld\n",
                es.value(0).toLongLong(), es.value(1).toLongLong(), es.value(2).toLongLong());
    tr.commit();
    vd.disconnect();
    return malas;
}

// Drops a database through the server.
void borraBase(const Ajustes &a, const QString &archivo)
{
    try {
        fb::Database db(QStringLiteral("cargaBorra"));
        conecta(db, a, archivo);
        Firebird::IMaster *m = Firebird::fb_get_master_interface();
        Firebird::ThrowStatusWrapper st(m->getStatus());
        try {
            db.attachment()->dropDatabase(&st);
        } catch (const Firebird::FbException &) {
        }
        st.dispose();
        db.abandon();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "no se pudo borrar %s: %s\n", qPrintable(archivo), e.what());
    }
}

int coordina(Ajustes a)
{
    if (a.servidor.isEmpty()) {
        std::fprintf(stderr, "falta VENDARO_TEST_SERVER (el servidor de Firebird; vea /tmp/fbserver.env)\n");
        return 2;
    }
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vendaro-carga-XXXXXX"));
    a.carpeta = dir.path() + QLatin1Char('/');
    if (!creaBases(a)) {
        std::fprintf(stderr, "no se pudieron crear las bases de datos\n");
        return 2;
    }
    preparaDatos(a);
    std::printf("%d terminales, %s, %d s, servidor %s\n", a.terminales,
                a.ritmo > 0 ? qPrintable(QStringLiteral("%1 cuentas por segundo, %2")
                                             .arg(a.ritmo)
                                             .arg(a.pausas ? QStringLiteral("con pausas entre acciones")
                                                           : QStringLiteral("acciones seguidas")))
                            : "sin ritmo (saturación)",
                a.segundos, qPrintable(a.servidor));
    std::fflush(stdout);

    a.inicioMs = QDateTime::currentMSecsSinceEpoch() + 2000 + 100 * a.terminales;
    std::vector<std::unique_ptr<QProcess>> terminales;
    for (int n = 1; n <= a.terminales; ++n) {
        Ajustes t = a;
        t.numero = n;
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromLocal8Bit(carpetaAjustes(a, n)));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QCoreApplication::applicationFilePath(), t.argumentos());
        terminales.push_back(std::move(p));
    }
    int caidas = 0;
    for (auto &p : terminales) {
        p->waitForFinished(-1);
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            ++caidas;
    }
    double segundos = 0;
    const int fallas = informe(a, segundos);
    // The processor time the terminals used (the server's is its own).
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    const double cpu = double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                       double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
    std::printf("procesador de las terminales: %.1f s en %.1f s de reloj (%.1f núcleos en promedio)\n", cpu, segundos,
                segundos > 0 ? cpu / segundos : 0.0);
    const int malas = compruebaBase(a);
    if (caidas)
        std::printf("terminales que no terminaron bien: %d\n", caidas);
    borraBase(a, QStringLiteral("BDD_VD.FDB"));
    borraBase(a, QStringLiteral("BDD_SEG.FDB"));
    std::printf("\n%s\n", fallas == 0 && malas == 0 && caidas == 0 ? "resultado: bien" : "resultado: MAL");
    return fallas == 0 && malas == 0 && caidas == 0 ? 0 : 1;
}

} // namespace

} // namespace carga

int main(int argc, char **argv)
{
    fb::initEnvironment();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    carga::Ajustes a = carga::Ajustes::desdeArgumentos(args);
    if (args.contains(QStringLiteral("--terminal")))
        return carga::corre(a);
    return carga::coordina(a);
}
