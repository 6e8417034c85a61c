// The data layer: connections opened from URLs, statements, and client-side
// recordsets with ADO's EOF/BOF, field and Null semantics.
#include "ado/adoerrors.h"
#include "ado/connection.h"
#include "ado/databaseurl.h"
#include "ado/recordset.h"
#include "testdatabase.h"
#include "vb/vb.h"

#include <QTest>
#include <atomic>
#include <thread>

namespace {

int errorNumberOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const vb::AutomationError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

class TstAdo : public QObject {
    Q_OBJECT

    TestDatabase db;

    std::unique_ptr<ado::Recordset> open(const QString& sql)
    {
        auto rs = std::make_unique<ado::Recordset>();
        rs->setActiveConnection(&db.connection());
        rs->setCursorLocation(3);
        rs->setSource(sql);
        rs->Open();
        return rs;
    }

    void addPerspective(const QString& name, const QString& entity)
    {
        db.exec(QStringLiteral("INSERT INTO ut_bi_Perspectiva (uf_Nombre, uf_Entidad, uf_padre) VALUES ('%1', %2, 0)")
                    .arg(name, entity));
    }

private slots:
    void initTestCase() { VBI_CREATE_TEST_DATABASE(db); }
    void init() { db.clear(); }

    void urlsOfEveryKindParse()
    {
        auto u = ado::DatabaseUrl::parse(QStringLiteral("sqlite:///tmp/a.db"));
        QCOMPARE(u.databaseName, QStringLiteral("/tmp/a.db"));
        QCOMPARE(u.dialect, ado::Dialect::SQLite);
        u = ado::DatabaseUrl::parse(QStringLiteral("sqlite:rel/a.db"));
        QCOMPARE(u.databaseName, QStringLiteral("rel/a.db"));
        u = ado::DatabaseUrl::parse(QStringLiteral("sqlite::memory:"));
        QCOMPARE(u.databaseName, QStringLiteral(":memory:"));
        u = ado::DatabaseUrl::parse(QStringLiteral("postgresql://ana:p%40ss@db.local:5433/tienda"));
        QCOMPARE(u.dialect, ado::Dialect::PostgreSQL);
        QCOMPARE(u.user, QStringLiteral("ana"));
        QCOMPARE(u.password, QStringLiteral("p@ss"));
        QCOMPARE(u.host, QStringLiteral("db.local"));
        QCOMPARE(u.port, 5433);
        QCOMPARE(u.databaseName, QStringLiteral("tienda"));
        u = ado::DatabaseUrl::parse(QStringLiteral("odbc:Driver={ODBC Driver 18 for SQL Server};Server=x"));
        QCOMPARE(u.dialect, ado::Dialect::SqlServer);
        QCOMPARE(u.databaseName, QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=x"));
    }

    void unknownUrlRaisesAndStaysClosed()
    {
        ado::Connection cnx;
        QVERIFY(errorNumberOf([&] { cnx.Open(QStringLiteral("mysql://x/y")); }) != 0);
        QVERIFY(errorNumberOf([&] { cnx.Open(QString()); }) != 0);
        QCOMPARE(cnx.State(), 0);
    }

    void openAndCloseChangeState()
    {
        ado::Connection cnx;
        QCOMPARE(cnx.State(), 0);
        cnx.Open(db.url());
        QCOMPARE(cnx.State(), 1);
        QCOMPARE(errorNumberOf([&] { cnx.Open(db.url()); }), ado::ErrObjectOpen);
        cnx.Close();
        QCOMPARE(cnx.State(), 0);
        QCOMPARE(errorNumberOf([&] { cnx.Close(); }), ado::ErrObjectClosed);
    }

    void readOnlyConnectionReadsButNeverWrites()
    {
        addPerspective(QStringLiteral("Ventas"), QStringLiteral("0"));
        ado::Connection cnx;
        cnx.OpenReadOnly(db.url());
        QCOMPARE(cnx.State(), 1);
        QCOMPARE(cnx.runText(QStringLiteral("SELECT COUNT(*) FROM ut_bi_Perspectiva")).next(), true);
        QCOMPARE(errorNumberOf([&] { cnx.Execute(QStringLiteral("DELETE FROM ut_bi_Perspectiva")); }), ado::ErrProvider);
        QCOMPARE(errorNumberOf([&] { cnx.Execute(QStringLiteral("CREATE TABLE escrita (a INTEGER)")); }), ado::ErrProvider);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_bi_Perspectiva")).toInt(), 1);
    }

    void executeRaisesOnSqlError()
    {
        QCOMPARE(errorNumberOf([&] { db.connection().Execute(QStringLiteral("DELETE FROM no_such_table")); }),
                 ado::ErrProvider);
        QCOMPARE(errorNumberOf([&] { db.connection().Execute(QStringLiteral("this is not SQL")); }), ado::ErrProvider);
    }

    void executeOnClosedConnectionRaises()
    {
        ado::Connection cnx;
        QCOMPARE(errorNumberOf([&] { cnx.Execute(QStringLiteral("DELETE FROM ut_bi_Fig")); }), ado::ErrObjectClosed);
    }

    void mixedCaseIdentifiersResolve()
    {
        addPerspective(QStringLiteral("Ventas"), QStringLiteral("'@'"));
        auto rs = open(QStringLiteral("Select SYS_PK, UF_NOMBRE From UT_BI_PERSPECTIVA Where uf_PADRE=0"));
        QCOMPARE(rs->RecordCount(), 1);
        QCOMPARE(rs->Fields(QStringLiteral("uf_nombre")).toString(), QStringLiteral("Ventas"));
    }

    void recordsetWalksRowsWithEofAndBof()
    {
        addPerspective(QStringLiteral("A"), QStringLiteral("'x'"));
        addPerspective(QStringLiteral("B"), QStringLiteral("'y'"));
        auto rs = open(QStringLiteral("SELECT uf_Nombre FROM ut_bi_Perspectiva ORDER BY uf_Nombre"));
        QCOMPARE(rs->State(), 1);
        QCOMPARE(rs->RecordCount(), 2);
        QVERIFY(!rs->atEnd());
        QVERIFY(!rs->atBeginning());
        QCOMPARE(rs->Fields(0).toString(), QStringLiteral("A"));
        rs->MoveNext();
        QCOMPARE(rs->Fields(0).toString(), QStringLiteral("B"));
        rs->MoveNext();
        QVERIFY(rs->atEnd());
        QVERIFY(!rs->atBeginning());
        QCOMPARE(errorNumberOf([&] { rs->Fields(0); }), ado::ErrBofOrEof);
        QCOMPARE(errorNumberOf([&] { rs->MoveNext(); }), ado::ErrBofOrEof);
        rs->MoveFirst();
        QCOMPARE(rs->Fields(QStringLiteral("UF_NOMBRE")).toString(), QStringLiteral("A"));
    }

    void emptyResultIsAtEndAndAtBeginning()
    {
        auto rs = open(QStringLiteral("SELECT * FROM ut_bi_Metrica"));
        QCOMPARE(rs->State(), 1);
        QVERIFY(rs->atEnd());
        QVERIFY(rs->atBeginning());
        QCOMPARE(rs->RecordCount(), 0);
        QCOMPARE(errorNumberOf([&] { rs->MoveFirst(); }), ado::ErrBofOrEof);
    }

    void nullIsDistinctFromZeroAndEmpty()
    {
        db.exec(QStringLiteral("INSERT INTO ut_bi_Perspectiva (uf_Nombre, uf_Entidad, uf_padre) VALUES (NULL, 'x', 0)"));
        auto rs = open(QStringLiteral("SELECT uf_Nombre, uf_padre, uf_Grupos FROM ut_bi_Perspectiva"));
        const QVariant name = rs->Fields(QStringLiteral("uf_Nombre"));
        QVERIFY(vb::isNull(name));
        QVERIFY(!vb::isEmpty(name));
        const QVariant parent = rs->Fields(QStringLiteral("uf_padre"));
        QVERIFY(!vb::isNull(parent));
        QCOMPARE(parent.toInt(), 0);
        QVERIFY(vb::isNull(rs->Fields(2)));
    }

    void unknownFieldRaises()
    {
        addPerspective(QStringLiteral("A"), QStringLiteral("'x'"));
        auto rs = open(QStringLiteral("SELECT uf_Nombre FROM ut_bi_Perspectiva"));
        QCOMPARE(errorNumberOf([&] { rs->Fields(QStringLiteral("uf_nada")); }), ado::ErrItemNotFound);
        QCOMPARE(errorNumberOf([&] { rs->Fields(7); }), ado::ErrItemNotFound);
        QCOMPARE(errorNumberOf([&] { rs->Fields(-1); }), ado::ErrItemNotFound);
    }

    void statementWithoutResultSetRunsAndLeavesRecordsetClosed()
    {
        addPerspective(QStringLiteral("A"), QStringLiteral("'x'"));
        auto rs = open(QStringLiteral("UPDATE ut_bi_Perspectiva SET uf_Nombre='B'"));
        QCOMPARE(rs->State(), 0);
        QCOMPARE(errorNumberOf([&] { rs->atEnd(); }), ado::ErrObjectClosed);
        QCOMPARE(db.scalar(QStringLiteral("SELECT uf_Nombre FROM ut_bi_Perspectiva")).toString(), QStringLiteral("B"));
    }

    void recordsetOnClosedOrMissingConnectionRaises()
    {
        ado::Recordset rs;
        rs.setSource(QStringLiteral("SELECT 1"));
        QCOMPARE(errorNumberOf([&] { rs.Open(); }), ado::ErrConnectionUnusable);
        ado::Connection closed;
        rs.setActiveConnection(&closed);
        QCOMPARE(errorNumberOf([&] { rs.Open(); }), ado::ErrConnectionUnusable);
        QObject notAConnection;
        rs.setActiveConnection(&notAConnection);
        QCOMPARE(errorNumberOf([&] { rs.Open(); }), ado::ErrConnectionUnusable);
        QCOMPARE(rs.State(), 0);
    }

    void invalidSqlRaisesProviderError()
    {
        ado::Recordset rs;
        rs.setActiveConnection(&db.connection());
        rs.setSource(QStringLiteral("SELEC nothing"));
        QCOMPARE(errorNumberOf([&] { rs.Open(); }), ado::ErrProvider);
        QCOMPARE(rs.State(), 0);
    }

    void readsByKeyGiveTheirOwnRowsAndLogTheirOwnText()
    {
        addPerspective(QStringLiteral("A"), QStringLiteral("'x'"));
        addPerspective(QStringLiteral("B"), QStringLiteral("'y'"));
        const int primera = db.scalar(QStringLiteral("SELECT MIN(Sys_PK) FROM ut_bi_Perspectiva")).toInt();
        db.connection().clearLog();
        db.connection().setLogSql(true);
        QStringList textos;
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            for (int clave : {primera, primera + 1, primera + 2}) {
                const QString sql = QStringLiteral("Select uf_Nombre From ut_bi_Perspectiva Where Sys_PK=%1").arg(clave);
                textos.append(sql);
                auto rs = open(sql);
                QCOMPARE(rs->RecordCount(), clave == primera + 2 ? 0 : 1);
                if (clave < primera + 2)
                    QCOMPARE(rs->Fields(QStringLiteral("uf_nombre")).toString(), QLatin1String(clave == primera ? "A" : "B"));
            }
        }
        QCOMPARE(db.connection().executedSql(), textos);
        db.connection().setLogSql(false);
    }

    void readByKeyTheDatabaseRefusesToBindStillRuns()
    {
        addPerspective(QStringLiteral("A"), QStringLiteral("'x'"));
        // Beyond a 32-bit key column: PostgreSQL will not bind it to one, but
        // the literal comparison is valid and finds nothing.
        auto rs = open(QStringLiteral("Select uf_Nombre From ut_bi_Perspectiva Where Sys_PK=99999999999"));
        QCOMPARE(rs->State(), 1);
        QCOMPARE(rs->RecordCount(), 0);
        auto todas = open(QStringLiteral("Select uf_Nombre From ut_bi_Perspectiva Where Sys_PK>=0"));
        QCOMPARE(todas->RecordCount(), 1);
    }

    void readByKeyOfAMissingTableRaisesProviderError()
    {
        ado::Recordset rs;
        rs.setActiveConnection(&db.connection());
        rs.setSource(QStringLiteral("Select * From ut_bi_Nada Where uf_FK_Indicador=5"));
        QCOMPARE(errorNumberOf([&] { rs.Open(); }), ado::ErrProvider);
        QCOMPARE(rs.State(), 0);
    }

    void readByKeySeesRowsWrittenAfterItsFirstRun()
    {
        const QString sql = QStringLiteral("Select uf_Nombre From ut_bi_Perspectiva Where uf_padre=0");
        QCOMPARE(open(sql)->RecordCount(), 0);
        addPerspective(QStringLiteral("A"), QStringLiteral("'x'"));
        auto rs = open(sql);
        QCOMPARE(rs->RecordCount(), 1);
        db.exec(QStringLiteral("UPDATE ut_bi_Perspectiva SET uf_Nombre='C'"));
        QCOMPARE(open(sql)->Fields(0).toString(), QStringLiteral("C"));
    }

    void closedRecordsetRefusesReads()
    {
        auto rs = open(QStringLiteral("SELECT * FROM ut_bi_Fig"));
        rs->Close();
        QCOMPARE(rs->State(), 0);
        QCOMPARE(errorNumberOf([&] { rs->RecordCount(); }), ado::ErrObjectClosed);
        QCOMPARE(errorNumberOf([&] { rs->Fields(0); }), ado::ErrObjectClosed);
    }

    void logRecordsSqlOnlyWhileOn()
    {
        ado::Connection& cnx = db.connection();
        cnx.clearLog();
        cnx.Execute(QStringLiteral("DELETE FROM ut_bi_Fig WHERE uf_FK_Tablero=1"));
        QVERIFY(cnx.executedSql().isEmpty());
        cnx.setLogSql(true);
        cnx.Execute(QStringLiteral("DELETE FROM ut_bi_Fig WHERE uf_FK_Tablero=2"));
        open(QStringLiteral("SELECT * FROM ut_bi_Fig"));
        cnx.setLogSql(false);
        QCOMPARE(cnx.executedSql(), QStringList({QStringLiteral("DELETE FROM ut_bi_Fig WHERE uf_FK_Tablero=2"),
                                                 QStringLiteral("SELECT * FROM ut_bi_Fig")}));
    }

    void hostileTextRoundTripsThroughStatements()
    {
        const QString hostile = QStringLiteral("O''Brien \"; DROP TABLE ut_bi_Fig; -- 日本語 Ελληνικά العربية 🙂");
        db.exec(QStringLiteral("INSERT INTO ut_bi_Perspectiva (uf_Grupos, uf_padre) VALUES ('%1', 0)").arg(hostile));
        auto rs = open(QStringLiteral("SELECT uf_Grupos FROM ut_bi_Perspectiva"));
        QCOMPARE(rs->Fields(0).toString(), QString(hostile).replace(QStringLiteral("''"), QStringLiteral("'")));
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_bi_Fig")).isValid());
    }

    void secondSqliteWriterWaitsInsteadOfFailing()
    {
        if (db.isPostgres())
            QSKIP("the busy wait belongs to SQLite files");
        std::atomic<bool> locked{false};
        std::thread holder([&] {
            ado::Connection other;
            other.Open(db.url());
            other.Execute(QStringLiteral("BEGIN IMMEDIATE"));
            other.Execute(QStringLiteral("INSERT INTO ut_bi_Tablero (uf_Nombre, uf_FK_Usuario) VALUES ('a', 1)"));
            locked = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            other.Execute(QStringLiteral("COMMIT"));
        });
        while (!locked)
            std::this_thread::yield();
        int error = errorNumberOf([&] {
            db.connection().Execute(QStringLiteral("INSERT INTO ut_bi_Tablero (uf_Nombre, uf_FK_Usuario) VALUES ('b', 1)"));
        });
        holder.join();
        QCOMPARE(error, 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ut_bi_Tablero")).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TstAdo)
#include "tst_ado.moc"
