// The live values of the view mode: the metrics' sources run in a thread of
// their own for the date chosen, each figure kept until what it depends on
// changes, and a failing metric's message carried instead of a value.
#include "runtime/evaluador.h"
#include "runtime/periodometrica.h"
#include "schemainstaller.h"
#include "testdatabase.h"
#include "valoresvivos.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QString GuidVenta = QStringLiteral("{6B1D2A10-6E2B-4C1A-9F00-000000000001}");

} // namespace

class TstValoresVivos : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    int m_venta = 0;
    QString m_fuenteVenta;

    // What the run-time gives on its own for the same figure.
    double esperado(int metrica, int entidad, int periodo, const QDate& fecha, int atras = 0)
    {
        Evaluador evaluador(m_db.url());
        const ResultadoMetrica r = evaluador.evaluarMetrica(metrica, entidad, PeriodoMetrica::anterior(periodo, fecha, atras));
        return r.correcto ? r.valor : std::nan("");
    }

private slots:
    void initTestCase()
    {
        VBI_CREATE_TEST_DATABASE(m_db);
        QVERIFY(SchemaInstaller::addDemoData(m_db.connection()));
        m_venta = m_db.scalar(QStringLiteral("SELECT Sys_PK FROM ut_bi_Metrica WHERE Sys_GUID = '%1'").arg(GuidVenta)).toInt();
        m_fuenteVenta = m_db.scalar(QStringLiteral("SELECT uf_Codigo FROM ut_bi_Metrica WHERE Sys_PK = %1").arg(m_venta)).toString();
        QVERIFY(m_venta > 0);
    }

    void figuresArriveFromTheMetricsSources()
    {
        ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
        QCOMPARE(vivos.fecha(), QDate::currentDate());
        QVERIFY(!vivos.sonMuestras());
        vivos.setFuentes({{m_venta, m_fuenteVenta}});
        const PeticionValor mes{m_venta, 2, 0, 0, 0, 0};
        const PeticionValor sucursal{m_venta, 2, 0, 0, 0, 2};
        QVERIFY(vivos.pendiente(mes));
        vivos.pedir({mes, sucursal});
        QCOMPARE(vivos.enCurso(), 2);
        QSignalSpy llegadas(&vivos, &ValoresVivos::calculados);
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QVERIFY(!llegadas.isEmpty());
        QVERIFY(!vivos.pendiente(mes));
        QCOMPARE(vivos.fallo(mes), QString());
        QCOMPARE(vivos.valor(mes), esperado(m_venta, 0, 2, vivos.fecha()));
        QCOMPARE(vivos.valor(sucursal), esperado(m_venta, 2, 2, vivos.fecha()));
        QVERIFY(vivos.valor(mes) > vivos.valor(sucursal));
    }

    void historyAsksForThePeriodsBefore()
    {
        ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
        vivos.setFecha(QDate::currentDate().addDays(-3));
        vivos.setFuentes({{m_venta, m_fuenteVenta}});
        QList<PeticionValor> semanas;
        for (int atras = 0; atras < 6; ++atras)
            semanas.append({m_venta, 1, atras, 0, 0, 0});
        vivos.pedir(semanas);
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        for (const PeticionValor& p : semanas)
            QCOMPARE(vivos.valor(p), esperado(m_venta, 0, 1, vivos.fecha(), p.atras));
    }

    void previousPeriodsFollowTheCalendar()
    {
        // The short last week of a year (two days in a leap year) is followed back by a full one.
        QCOMPARE(PeriodoMetrica::anterior(1, QDate(2025, 1, 3), 1).inicio, QDate(2024, 12, 30));
        QCOMPARE(PeriodoMetrica::anterior(1, QDate(2025, 1, 3), 1).final, QDate(2024, 12, 31));
        QCOMPARE(PeriodoMetrica::anterior(1, QDate(2025, 1, 3), 2).inicio, QDate(2024, 12, 23));
        QCOMPARE(PeriodoMetrica::anterior(1, QDate(2025, 1, 3), 2).final, QDate(2024, 12, 29));
        QCOMPARE(PeriodoMetrica::anterior(2, QDate(2025, 3, 31), 1).final, QDate(2025, 2, 28));
        QCOMPARE(PeriodoMetrica::anterior(2, QDate(2025, 1, 15), 2).inicio, QDate(2024, 11, 1));
        QCOMPARE(PeriodoMetrica::anterior(0, QDate(2024, 3, 1), 1).inicio, QDate(2024, 2, 29));
        QCOMPARE(PeriodoMetrica::anterior(3, QDate(2024, 6, 1), 5).inicio, QDate(2019, 1, 1));
        QCOMPARE(PeriodoMetrica::anterior(2, QDate(2025, 5, 5), 0).inicio, QDate(2025, 5, 1));
        QVERIFY(!PeriodoMetrica::anterior(7, QDate(2025, 5, 5), 1).inicio.isValid());
    }

    void knownFiguresAreNotWorkedOutAgain()
    {
        ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
        vivos.setFuentes({{m_venta, m_fuenteVenta}});
        const PeticionValor dia{m_venta, 0, 0, 0, 0, 0};
        vivos.pedir({dia, dia});
        QCOMPARE(vivos.enCurso(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QSignalSpy llegadas(&vivos, &ValoresVivos::calculados);
        vivos.pedir({dia});
        QCOMPARE(vivos.enCurso(), 0);
        QTest::qWait(100);
        QVERIFY(llegadas.isEmpty());
        // The same source again changes nothing either.
        vivos.setFuentes({{m_venta, m_fuenteVenta}});
        QVERIFY(!vivos.pendiente(dia));
    }

    void changedSourceIsWorkedOutAgain()
    {
        ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
        vivos.setFuentes({{m_venta, m_fuenteVenta}});
        const PeticionValor ano{m_venta, 3, 0, 0, 0, 0};
        vivos.pedir({ano});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        vivos.setFuentes({{m_venta, QStringLiteral("return 7;")}});
        QVERIFY(vivos.pendiente(ano));
        vivos.pedir({ano});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QCOMPARE(vivos.valor(ano), 7.0);
    }

    void anotherDateKeepsTheFiguresOfTheFirst()
    {
        ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
        vivos.setFuentes({{m_venta, m_fuenteVenta}});
        const PeticionValor dia{m_venta, 0, 0, 0, 0, 0};
        vivos.pedir({dia});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        const double hoy = vivos.valor(dia);
        const QDate antes = QDate::currentDate().addDays(-100);
        vivos.setFecha(antes);
        QVERIFY(vivos.pendiente(dia));
        vivos.pedir({dia});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QCOMPARE(vivos.valor(dia), esperado(m_venta, 0, 0, antes));
        vivos.setFecha(QDate::currentDate());
        QVERIFY(!vivos.pendiente(dia));
        QCOMPARE(vivos.valor(dia), hoy);
        // An invalid date is no date to show.
        vivos.setFecha(QDate());
        QCOMPARE(vivos.fecha(), QDate::currentDate());
    }

    void workForADateLeftBehindIsDropped()
    {
        ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
        vivos.setFuentes({{m_venta, m_fuenteVenta}});
        const PeticionValor dia{m_venta, 0, 0, 0, 0, 0};
        vivos.pedir({dia});
        vivos.setFecha(QDate::currentDate().addDays(-1));
        QCOMPARE(vivos.enCurso(), 0);
        QTest::qWait(300);
        // What arrived for today was not taken.
        vivos.setFecha(QDate::currentDate());
        QVERIFY(vivos.pendiente(dia));
    }

    void forgettingWorksEverythingOutAgain()
    {
        ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
        vivos.setFuentes({{m_venta, m_fuenteVenta}});
        const PeticionValor dia{m_venta, 0, 0, 0, 0, 0};
        vivos.pedir({dia});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        const double antes = vivos.valor(dia);
        m_db.exec(QStringLiteral("INSERT INTO Ticket (Sys_PK, Fecha, FK_Sucursal, FK_Cliente, FK_Producto, Cantidad, Importe) "
                                 "VALUES (999999, '%1', 1, 1, 1, 1, 1000)").arg(QDate::currentDate().toString(Qt::ISODate)));
        vivos.pedir({dia});
        QCOMPARE(vivos.valor(dia), antes);
        vivos.olvidar();
        QVERIFY(vivos.pendiente(dia));
        vivos.pedir({dia});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QCOMPARE(vivos.valor(dia), antes + 1000);
        m_db.exec(QStringLiteral("DELETE FROM Ticket WHERE Sys_PK = 999999"));
    }

    void forgettingReachesAServerThatDroppedTheConnection()
    {
        if (m_db.url().startsWith(QLatin1String("sqlite")))
            QSKIP("an SQLite file has no server to drop the connection");
        ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
        vivos.setFuentes({{m_venta, m_fuenteVenta}});
        const PeticionValor mes{m_venta, 2, 0, 0, 0, 0};
        vivos.pedir({mes});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        const double antes = vivos.valor(mes);
        m_db.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                 "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
        vivos.olvidar();
        vivos.pedir({mes});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QCOMPARE(vivos.fallo(mes), QString());
        QCOMPARE(vivos.valor(mes), antes);
    }

    void failingMetricsCarryTheirMessage_data()
    {
        QTest::addColumn<QString>("fuente");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("runtime error") << QStringLiteral("var a = 1;\nreturn noExiste;") << QStringLiteral("Línea 2: ReferenceError");
        QTest::newRow("syntax error") << QStringLiteral("return (;") << QStringLiteral("SyntaxError");
        QTest::newRow("not a number") << QStringLiteral("return 'hola';") << QStringLiteral("no devolvió un número");
        QTest::newRow("sql error") << QStringLiteral("return _ejecutar('SELECT * FROM NoHay');") << QStringLiteral("NoHay");
        QTest::newRow("write attempt") << QStringLiteral("return _ejecutar(\"DELETE FROM Ticket\");") << QString();
        QTest::newRow("no source") << QString() << QStringLiteral("no devolvió un número");
    }
    void failingMetricsCarryTheirMessage()
    {
        QFETCH(QString, fuente);
        QFETCH(QString, mensaje);
        const int tickets = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ticket")).toInt();
        ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
        vivos.setFuentes({{1000, fuente}, {m_venta, m_fuenteVenta}});
        const PeticionValor mala{1000, 2, 0, 0, 0, 0};
        const PeticionValor buena{m_venta, 2, 0, 0, 0, 0};
        vivos.pedir({mala, buena});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QVERIFY2(!vivos.fallo(mala).isEmpty(), qPrintable(fuente));
        QVERIFY2(vivos.fallo(mala).contains(mensaje), qPrintable(vivos.fallo(mala)));
        QCOMPARE(vivos.fallo(buena), QString());
        QCOMPARE(vivos.valor(buena), esperado(m_venta, 0, 2, QDate::currentDate()));
        QCOMPARE(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ticket")).toInt(), tickets);
    }

    // The metric runs elsewhere: the event loop of the window goes on
    // while it loops, and the metric is stopped at the limit and reported.
    void endlessMetricNeverHoldsTheCallerUp()
    {
        ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
        vivos.setFuentes({{1000, QStringLiteral("while (true) {}")}});
        const PeticionValor eterna{1000, 0, 0, 0, 0, 0};
        QElapsedTimer reloj;
        reloj.start();
        vivos.pedir({eterna});
        QVERIFY(reloj.elapsed() < 500);
        int latidos = 0;
        QTimer latido;
        connect(&latido, &QTimer::timeout, [&latidos] { ++latidos; });
        latido.start(50);
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QVERIFY2(latidos >= 10, qPrintable(QString::number(latidos)));
        QVERIFY2(vivos.fallo(eterna).contains(QStringLiteral("se detuvo")), qPrintable(vivos.fallo(eterna)));
    }

    void hostSetsHowLongAMetricMayRun()
    {
        ValoresVivos vivos(m_db.url(), 300);
        vivos.setFuentes({{1000, QStringLiteral("while (true) {}")}});
        const PeticionValor eterna{1000, 0, 0, 0, 0, 0};
        QElapsedTimer reloj;
        reloj.start();
        vivos.pedir({eterna});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QVERIFY2(reloj.elapsed() < Evaluador::LimitePorDefecto, qPrintable(QString::number(reloj.elapsed())));
        QVERIFY2(vivos.fallo(eterna).contains(QStringLiteral("300 ms")), qPrintable(vivos.fallo(eterna)));
        // A new limit holds for the metrics run after it, on the connection already open.
        vivos.setLimite(450);
        vivos.setFecha(QDate::currentDate().addDays(-1));
        vivos.pedir({eterna});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QVERIFY2(vivos.fallo(eterna).contains(QStringLiteral("450 ms")), qPrintable(vivos.fallo(eterna)));
    }

    void goingAwayWhileAMetricRunsEndsCleanly()
    {
        QElapsedTimer reloj;
        reloj.start();
        {
            ValoresVivos vivos(m_db.url(), Evaluador::LimitePorDefecto);
            vivos.setFuentes({{1000, QStringLiteral("while (true) {}")}});
            vivos.pedir({{1000, 0, 0, 0, 0, 0}, {1000, 1, 0, 0, 0, 0}, {1000, 2, 0, 0, 0, 0}});
            QTest::qWait(50);
        }
        // The one running ends at its limit; the rest of its batch is never started.
        QVERIFY2(reloj.elapsed() < 2 * Evaluador::LimitePorDefecto, qPrintable(QString::number(reloj.elapsed())));
    }

    void unreachableDatabaseIsReportedOnEveryFigure()
    {
        const QString url = m_db.url().startsWith(QLatin1String("sqlite"))
                                ? QStringLiteral("sqlite:///no/existe/esta/carpeta/base.db")
                                : QStringLiteral("postgresql://nadie:nada@127.0.0.1:1/ninguna");
        ValoresVivos vivos(url, Evaluador::LimitePorDefecto);
        vivos.setFuentes({{m_venta, m_fuenteVenta}});
        const PeticionValor dia{m_venta, 0, 0, 0, 0, 0};
        const PeticionValor mes{m_venta, 2, 0, 0, 0, 0};
        vivos.pedir({dia, mes});
        QTRY_VERIFY_WITH_TIMEOUT(vivos.enCurso() == 0, 20000);
        QVERIFY2(vivos.fallo(dia).startsWith(QStringLiteral("No se pudo abrir la base de datos")), qPrintable(vivos.fallo(dia)));
        QVERIFY(!vivos.fallo(mes).isEmpty());
    }
};

QTEST_MAIN(TstValoresVivos)
#include "tst_valoresvivos.moc"
