/*
 * Checks how DbInstaller splits scripts, parses query files, creates a database and upgrades one.
 * The splitting and parsing tests work on text and bundled resources alone; the others build a
 * fresh TestDb per data row, run the installer, and read the result back with adminSql. Qt Test
 * pairs a test with its data function by the _data suffix, and the database tests all take their
 * rows from engineRows, so they run once per engine that TestDb::engines() reports.
 */
#include "DbFixture.h"
#include "DbInstaller.h"
#include "MessageRecorder.h"

#include <QDirIterator>
#include <QtTest>

using Engine = DbConnection::Engine;
// Registers the enum with QVariant, which addColumn, the row stream and QFETCH pass it through;
// the alias Engine names the same type, so both spellings match.
Q_DECLARE_METATYPE(DbConnection::Engine)

class TestInstaller : public QObject
{
    Q_OBJECT
    MessageRecorder m_msgs;

    // Stands outside the slots section, so Qt Test does not run it as a test of its own.
    void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

private slots:
    // When this check fails, Qt Test runs none of the test functions, so a missing server gives
    // one clear failure instead of many.
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }

    void splitStatements()
    {
        // One script with all three section marks. Text before the first mark belongs to both
        // engines, and the function body holds semicolons between its $$ quotes.
        const QString text = QStringLiteral(
            "-- comment\nCREATE TABLE A (X INTEGER);\n@sqlite\nSELECT 1;\n@postgresql\n"
            "CREATE FUNCTION f() RETURNS trigger AS $$\nBEGIN\n  RETURN NEW;\nEND;\n$$ LANGUAGE plpgsql;\n@both\nSELECT\n  2;\n");
        // The leading comment and the closing semicolons are gone, while the line break inside the
        // last statement is kept.
        QCOMPARE(DbInstaller::SplitStatements(text, Engine::Sqlite),
                 (QStringList{"CREATE TABLE A (X INTEGER)", "SELECT 1", "SELECT\n  2"}));
        // Table, function and last SELECT make three. Cutting at each semicolon would give five,
        // because RETURN NEW; and END; would end statements too.
        const QStringList pg = DbInstaller::SplitStatements(text, Engine::Postgres);
        QCOMPARE(pg.size(), 3);
        QVERIFY(pg[1].startsWith(QStringLiteral("CREATE FUNCTION")) && pg[1].endsWith(QStringLiteral("LANGUAGE plpgsql")));
    }

    void parseQuery_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("params");  // "" when it must be refused
        // The quoted ':C' and the cast x::text look like parameters but must not count as
        // undeclared uses.
        QTest::newRow("declared") << "PARAMETERS A 3, B 8;\nSELECT :A, :B, ':C', x::text;" << "A:3,B:8";
        // A dash means accepted without parameters, since the empty string already means refused.
        QTest::newRow("none") << "SELECT 1;" << "-";
        QTest::newRow("undeclared use") << "PARAMETERS A 3;\nSELECT :A, :B;" << "";
        QTest::newRow("bad type") << "PARAMETERS A 4;\nSELECT :A;" << "";
        QTest::newRow("two statements") << "SELECT 1;\nSELECT 2;" << "";
        // The name is refused for its form alone; the statement never uses it.
        QTest::newRow("bad name") << "PARAMETERS A-B 3;\nSELECT 1;" << "";
        // A shared condition taken in: its parameters must be declared by the query.
        QTest::newRow("include") << "PARAMETERS UGYFID 3, TERMID 3, ANYAGKID 3, HATARIDO 7, FIZET 8, SZAMLAZ 8, AKTEV 8, HONAP 8;\n"
                                    "SELECT J.TERMJEGYID FROM TERMJEGY J WHERE\n@include TermJegySzuro\n;"
                                 << "UGYFID:3,TERMID:3,ANYAGKID:3,HATARIDO:7,FIZET:8,SZAMLAZ:8,AKTEV:8,HONAP:8";
        // The shared condition brings in parameters besides UGYFID, and these count as undeclared
        // uses.
        QTest::newRow("include, undeclared") << "PARAMETERS UGYFID 3;\nSELECT 1 FROM TERMJEGY J WHERE\n@include TermJegySzuro\n;" << "";
        QTest::newRow("include unknown") << "SELECT 1 WHERE\n@include Nincsilyen\n;" << "";
        // An include name may not lead out of its folder, whether or not a query of that name
        // exists.
        QTest::newRow("include outside the folder") << "SELECT 1 WHERE\n@include ../rpc_GetKod\n;" << "";
    }
    void parseQuery()
    {
        QFETCH(QString, text);
        QFETCH(QString, params);
        DbInstaller::QueryFile q;
        QString error;
        const bool ok = DbInstaller::ParseQuery(QStringLiteral("q"), text, Engine::Sqlite, &q, &error);
        // The expected verdict follows from the params column, so a row needs no separate flag.
        QCOMPARE(ok, !params.isEmpty());
        if (!ok) {
            QVERIFY(!error.isEmpty());
            return;
        }
        // Rebuilds the declarations in the parser's order, so A 3 and B 8 give "A:3,B:8" and a
        // changed order fails as well.
        QStringList got;
        for (const ParamDecl &d : q.params)
            got << QStringLiteral("%1:%2").arg(d.name).arg(d.type);
        QCOMPARE(got.isEmpty() ? QStringLiteral("-") : got.join(QLatin1Char(',')), params);
    }

    void everyShippedQueryParsesOnBothEngines()
    {
        // Counts the files, because an empty resource folder would otherwise let the loop pass
        // without checking anything.
        int n = 0;
        // Without the Subdirectories flag the iterator stays in this folder, so files in a folder
        // below are not parsed as queries of their own.
        QDirIterator it(QStringLiteral(":/database/queries"), {QStringLiteral("*.sql")});
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
                DbInstaller::QueryFile q;
                QString error;
                QVERIFY2(DbInstaller::ParseQuery(QFileInfo(path).completeBaseName(), text, e, &q, &error), qPrintable(error));
            }
            ++n;
        }
        QVERIFY(n >= 5);
    }

    void createWritesLabelAccountPrivately_data() { engineRows(); }
    void createWritesLabelAccountPrivately()
    {
        QFETCH(Engine, engine);
        TestDb t(engine, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        // The test does not know this password beforehand; the login below proves that the stored
        // value really opens the account.
        const QString pwd = t.ini().GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString(), 100, t.iniPath());
        QVERIFY(pwd.size() >= 20);
        // Masks out the two read bits and expects neither set, as the file holds a password.
        QCOMPARE(QFile::permissions(t.iniPath()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        DbConnection cnn;
        QVERIFY(t.connect(cnn, QStringLiteral("cimke"), pwd));
        QCOMPARE(cnn.group(), QStringLiteral("label"));
        // A second create does not touch the existing database.
        QString error;
        DbInstaller::ServerAdmin sa{qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD")};
        // The message is checked as well as the failure, so a create that fails for some other
        // reason, such as a bad server login, does not pass.
        QVERIFY(!DbInstaller::CreateDatabase(t.ini(), QStringLiteral("masik"), &sa, false, &error));
        QVERIFY(error.contains(QStringLiteral("már létezik")));
        DbConnection admin;
        // The administrator still gets in with the old password, so the refused create left the
        // account alone.
        QVERIFY(t.connect(admin, QStringLiteral("ADMIN"), TestDb::AdminPassword));
    }

    void upgradeKeepsData_data() { engineRows(); }
    void upgradeKeepsData()
    {
        QFETCH(Engine, engine);
        TestDb t(engine, true);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        // Three edits with three different fates: the added code must survive, the changed label
        // text must go back to the shipped one, and the deleted query must return.
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV) VALUES ('99', '1', 'Megmarad')")));
        QVERIFY(t.adminSql(QStringLiteral("UPDATE CIMKE SET TARTALOM = 'Átírt' WHERE KULCS = 'RENDBEN'")));
        QVERIFY(t.adminSql(QStringLiteral("DELETE FROM MSysObjects WHERE Name = 'rpc_GetLabMess'")));
        DbRows before;
        QVERIFY(t.adminSql(QStringLiteral("SELECT COUNT(*) FROM DOLGOZO"), {}, &before));

        DbConnection cnn;
        QVERIFY(t.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QString error;
        QVERIFY2(DbInstaller::Upgrade(cnn, t.settings({}, {}).workgroup, &error), qPrintable(error));
        // The second run shows that an upgrade can be repeated on a current database; the single
        // version row checked below depends on it.
        QVERIFY2(DbInstaller::Upgrade(cnn, t.settings({}, {}).workgroup, &error), qPrintable(error));

        DbRows r;
        QVERIFY(t.adminSql(QStringLiteral("SELECT KODENEV FROM KODSZOT WHERE KODTIP = '99'"), {}, &r));
        // value(0) gives an empty result when the row is gone, so a lost record fails the
        // comparison instead of reading past the end.
        QCOMPARE(r.rows.value(0).value(0).toString(), QStringLiteral("Megmarad"));
        QVERIFY(t.adminSql(QStringLiteral("SELECT COUNT(*) FROM DOLGOZO"), {}, &r));
        QCOMPARE(r.rows[0][0], before.rows[0][0]);
        // Asks the connection that ran the upgrade, so the restored query must be known there
        // without a new login.
        QVERIFY(cnn.hasQuery(QStringLiteral("rpc_GetLabMess")));
        QVERIFY(t.adminSql(QStringLiteral("SELECT TARTALOM FROM CIMKE WHERE KULCS = 'RENDBEN'"), {}, &r));
        QVERIFY(r.rows[0][0].toString() != QLatin1String("Átírt"));
        QVERIFY(t.adminSql(QStringLiteral("SELECT COUNT(*), MAX(VERSION) FROM ZVVERSION"), {}, &r));
        QCOMPARE(r.rows[0][0].toInt(), 1);
        QCOMPARE(r.rows[0][1].toInt(), DbInstaller::ShippedVersion());

        DbConnection office;
        QVERIFY(t.addUser(QStringLiteral("irodai"), QStringLiteral("office"), QStringLiteral("x1")));
        QVERIFY(t.connect(office, QStringLiteral("irodai"), QStringLiteral("x1")));
        // An account of the office group may not upgrade, even when the database is already
        // current.
        QVERIFY(!DbInstaller::Upgrade(office, t.settings({}, {}).workgroup, &error));
    }

    // A database from before the one-login rule, where two employees share a
    // login: the upgrade names them and changes nothing; once they are mended
    // it goes through, and the database refuses a shared login from then on.
    void upgradeWithSharedLogins_data() { engineRows(); }
    void upgradeWithSharedLogins()
    {
        QFETCH(Engine, engine);
        TestDb t(engine, true);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        // The index has to go first, or the second 'admin' row below would be refused.
        QVERIFY(t.adminSql(QStringLiteral("DROP INDEX UX_DOLGOZO_LOGNEV")));
        if (engine == Engine::Postgres)
            QVERIFY(t.adminSql(QStringLiteral("DROP COLLATION hu")));
        // This is also the number that the failed upgrade must leave in place.
        QVERIFY(t.adminSql(QStringLiteral("UPDATE ZVVERSION SET VERSION = 2")));
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO DOLGOZO (LOGNEV, BEOSZT, NEV) VALUES ('admin', '1', 'Másik Admin')")));
        // Gives -1 for a failed or empty query, which no count or version expected here can equal.
        auto scalar = [&](const QString &sql) {
            DbRows r;
            return t.adminSql(sql, {}, &r) && !r.rows.isEmpty() ? r.rows[0][0].toInt() : -1;
        };
        const int employees = scalar(QStringLiteral("SELECT COUNT(*) FROM DOLGOZO"));

        DbConnection cnn;
        QVERIFY(t.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QString error;
        QVERIFY(!DbInstaller::Upgrade(cnn, t.settings({}, {}).workgroup, &error));
        // 'admin' and 'ADMIN' count as one login, and the message names both holders so that
        // someone can mend it.
        QVERIFY2(error.contains(QStringLiteral("ADMIN: Kovács Erzsébet, Másik Admin")), qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("SELECT MAX(VERSION) FROM ZVVERSION")), 2);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM DOLGOZO")), employees);

        QVERIFY(t.adminSql(QStringLiteral("UPDATE DOLGOZO SET LOGNEV = 'MASIKA' WHERE NEV = 'Másik Admin'")));
        error.clear();
        QVERIFY2(DbInstaller::Upgrade(cnn, t.settings({}, {}).workgroup, &error), qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("SELECT MAX(VERSION) FROM ZVVERSION")), DbInstaller::ShippedVersion());
        // 'masika' differs from 'MASIKA' in case alone, so the refusal shows that the restored
        // rule ignores case.
        QVERIFY(!t.adminSql(QStringLiteral("INSERT INTO DOLGOZO (LOGNEV, BEOSZT, NEV) VALUES ('masika', '1', 'Harmadik')")));
        DbRows r;
        // Sorting by hu fails if the collation does not exist, so on PostgreSQL this also shows
        // that the upgrade put it back.
        QVERIFY(t.adminSql(QStringLiteral("SELECT X FROM (SELECT 'Zsolt' AS X UNION ALL SELECT 'Zoltán' AS X) T "
                                          "ORDER BY X COLLATE hu"), {}, &r));
        QCOMPARE(r.rows.value(0).value(0).toString(), QStringLiteral("Zoltán"));
    }

    void keyGeneration_data() { engineRows(); }
    void keyGeneration()
    {
        QFETCH(Engine, engine);
        TestDb t(engine, false);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, NEV) VALUES (NULL, 'Első')")));
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, NEV) VALUES (10, 'Tizedik')")));
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, NEV) VALUES (NULL, 'Következő')")));
        DbRows r;
        QVERIFY(t.adminSql(QStringLiteral("SELECT UGYFID FROM UGYFEL ORDER BY UGYFID"), {}, &r));
        QCOMPARE(r.rows.size(), 3);
        QCOMPARE(r.rows[0][0].toInt(), 1);
        // The keys come out as 1, 10 and 11. A generator that overlooked the key given by hand
        // would produce 2, and 10 would be last.
        QCOMPARE(r.rows[2][0].toInt(), 11);
    }
};

QTEST_GUILESS_MAIN(TestInstaller)
#include "tst_installer.moc"
