#include "Accounts.h"
#include "AppPaths.h"
#include "DbEngine.h"
#include "DbFixture.h"
#include "HuFormat.h"
#include "MessageRecorder.h"
#include "SystemParams.h"
#include "UiServices.h"

#include <QRandomGenerator>
#include <QtTest>
#include <sqlite3.h>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
const QString kLoginText = QStringLiteral("Nem megfelelő felhasználói név vagy jelszó miatt a program nem ") + CR
                           + QStringLiteral("tud beljelentkezni az adatbázis szerverre!!!") + CR + CR
                           + QStringLiteral("Megpróbál újra beljelentkezni?");

struct Section : IKodSink
{
    QList<QPair<QString, QString>> items;
    bool Add(const QString &e, const QString &n) override
    {
        for (const auto &i : items)
            if (i.first == e)
                return false;
        items.append({e, n});
        return true;
    }
};

struct Grid : IGridSink
{
    int rows = 1, cols = 1;
    QHash<QPair<int, int>, QString> cells;
    int rowCount() const override { return rows; }
    void setRowCount(int r) override { rows = r; }
    void setColCount(int c) override { cols = c; }
    void setCellText(int r, int c, const QString &t) override { cells[{r, c}] = t; }
};
}

// One database per engine for the whole run; tests that change data clean up or use own keys.
class TestConnection : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    MessageRecorder *m_msgs = nullptr;

    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }

    void addEngineColumn()
    {
        QTest::addColumn<Engine>("engine");
    }
    void engineRows()
    {
        addEngineColumn();
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        for (Engine e : TestDb::engines()) {
            auto *d = new TestDb(e);
            QVERIFY2(d->ok(), qPrintable(TestDb::engineName(e) + QStringLiteral(": ") + d->error()));
            m_dbs.insert(int(e), d);
            TestDb &t = *d;
            QVERIFY(t.addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
            QVERIFY(t.addUser(QStringLiteral("olvaso"), QStringLiteral("readonly"), QStringLiteral("Olvas-1")));
            // Test queries beside the shipped ones, to reach every loader and refusal.
            QVERIFY(t.addQuery(QStringLiteral("rpc_InsKodTeszt"), {{"KODTIP", 8}, {"KODERT", 8}, {"KODENEV", 8}, {"ADATUM", 7}, {"LOGIN", 8}},
                               QStringLiteral("INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV, ADATUM, LOGIN) VALUES (:KODTIP, :KODERT, :KODENEV, :ADATUM, :LOGIN)")));
            QVERIFY(t.addQuery(QStringLiteral("rpc_UpdKodTeszt"), {{"KODTIP", 8}, {"KODERT", 8}, {"KODENEV", 8}},
                               QStringLiteral("UPDATE KODSZOT SET KODENEV = :KODENEV WHERE KODTIP = :KODTIP AND KODERT = :KODERT")));
            QVERIFY(t.addQuery(QStringLiteral("rpc_DelUgyfTeszt"), {{"UGYFID", 3}},
                               QStringLiteral("DELETE FROM UGYFEL WHERE UGYFID = :UGYFID")));
            QVERIFY(t.addQuery(QStringLiteral("rpc_GetKodTeszt"), {{"KODTIP", 8}},
                               QStringLiteral("SELECT KODERT, KODENEV, ADATUM, LOGIN FROM KODSZOT WHERE KODTIP = :KODTIP ORDER BY KODERT")));
            QVERIFY(t.addQuery(QStringLiteral("viw_KodTeszt2"), {{"KODTIP", 8}},
                               QStringLiteral("SELECT KODERT, KODENEV FROM KODSZOT WHERE KODTIP = :KODTIP ORDER BY KODERT")));
            QVERIFY(t.addQuery(QStringLiteral("viw_KodTeszt3"), {},
                               QStringLiteral("SELECT KODTIP, KODERT, KODENEV FROM KODSZOT")));
            QVERIFY(t.addQuery(QStringLiteral("viw_NullNev"), {},
                               QStringLiteral("SELECT 'a' AS E, NULL AS N UNION ALL SELECT 'b', 'B'")));
            QVERIFY(t.addQuery(QStringLiteral("viw_DupErtek"), {},
                               QStringLiteral("SELECT 'a' AS E, 'x' AS N UNION ALL SELECT 'b', 'y' UNION ALL SELECT 'a', 'z'")));
            QVERIFY(t.addQuery(QStringLiteral("viw_Ures"), {}, QStringLiteral("SELECT KODERT FROM KODSZOT WHERE 1 = 0")));
            QVERIFY(t.addQuery(QStringLiteral("viw_Tipusok"), {{"N", 3}, {"D", 5}, {"T", 8}, {"DT", 7}},
                               QStringLiteral("SELECT :N AS N, :D AS D, :T AS T, :DT AS DT, :N AS N2")));
            // Values of every kind a list shows, some of them only as the engine writes them.
            QVERIFY(t.adminSql(QStringLiteral("CREATE TABLE TESZTERTEK (ID INTEGER, N DOUBLE PRECISION, D DATE, T VARCHAR(60))")));
            QVERIFY(t.addQuery(QStringLiteral("viw_Ertekek"), {},
                               QStringLiteral("SELECT ID, N, D, T, CAST(ID AS BIGINT) * 1000000000 AS NAGY, N * 3 AS HAROM, ID = 1 AS IGAZ "
                                              "FROM TESZTERTEK ORDER BY ID")));
            QVERIFY(t.addQuery(QStringLiteral("rpc_InsValtozo"), {{"KODERT", 8}},
                               QStringLiteral("INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV) VALUES ('VQ', :KODERT, 'régi')")));
            QVERIFY(t.addQuery(QStringLiteral("viw_SokParam"),
                               {{"P10", 8}, {"P02", 8}, {"P07", 8}, {"P01", 8}, {"P09", 8}, {"P03", 8}, {"P08", 8}, {"P04", 8}, {"P06", 8}, {"P05", 8}},
                               QStringLiteral("SELECT :P10 || :P02 || :P07 || :P01 || :P09 || :P03 || :P08 || :P04 || :P06 || :P05 AS S")));
        }
    }
    void cleanupTestCase() { qDeleteAll(m_dbs); }

    // The grid's texts come straight from the engine's cells; they read as the
    // program writes the values the other loaders give.
    void gridTextsAreTheValuesShown_data() { engineRows(); }
    void gridTextsAreTheValuesShown()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        QVERIFY(t.adminSql(QStringLiteral("DELETE FROM TESZTERTEK")));
        const QVariantList rows[] = {
            {1, 0.1, QDate(2026, 3, 4), QStringLiteral("Árvíztűrő tükörfúrógép")},
            {2, 550.8000000000001, QDate(1, 1, 1), QStringLiteral("😀 O'Brien \"idézet\"")},
            {3, -2.5e-7, QDate(9999, 12, 31), QString()},
            {4, 1e20, QVariant(), QStringLiteral("")},
            {5, -0.0, QDate(2024, 2, 29), QStringLiteral("kiss%_\\")},
            {6, 123456789.123456789, QDate(2026, 1, 1), QStringLiteral("x")},
            {7, 1.0 / 3, QDate(2026, 1, 1), QStringLiteral("y")},
            {8, QVariant(), QDate(2026, 1, 1), QStringLiteral("z")},
            {9, 9007199254740993.0, QDate(2026, 1, 1), QStringLiteral("w")},
        };
        for (const QVariantList &r : rows)
            QVERIFY(t.adminSql(QStringLiteral("INSERT INTO TESZTERTEK (ID, N, D, T) VALUES (?, ?, ?, ?)"), r));
        if (engine == Engine::Sqlite) {
            // Texts the embedded engine keeps in a date or number column as they were written.
            QVERIFY(t.adminSql(QStringLiteral("INSERT INTO TESZTERTEK (ID, N, D, T) VALUES (10, 'sok', '2026-02-30', 'a'), "
                                              "(11, '12', 'tegnap', 'b'), (12, 3, '2026-05-06 12:30', X'4142')")));
        }
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        CFieldList none;
        CArray values;
        const int n = h.ado->FillArray(QStringLiteral("viw_Ertekek"), none, values);
        QVERIFY2(n == (engine == Engine::Sqlite ? 12 : 9), qPrintable(m_msgs->texts()));
        Grid g;
        QCOMPARE(h.ado->FillGrid(QStringLiteral("viw_Ertekek"), none, g), n);
        QCOMPARE(g.cols, int(values.size()) + 1);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < values.size(); ++c)
                QCOMPARE(g.cells.value({r + 1, c + 1}), HuFormat::valueText(values[c][r]));
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // Every number of a list is written as HuFormat writes it.
    void numberTextMatchesTheProgram()
    {
        QList<double> values{0.1 * 3, 1.0 / 3, 2.0 / 3, 1e15, 1e15 + 0.5, 999999999999999.9, 1e16, 1e21, 1e300, 5e-324,
                             2.2250738585072014e-308, -1e-7, 0.000123456789012345678, 550.8000000000001, 9 * 61.2, 0.5,
                             -0.5, 1234.5678, 4503599627370496.5, -9223372036854775808.0};
        QRandomGenerator rnd(20260304);
        for (int i = 0; i < 100000; ++i) {
            quint64 bits = rnd.generate64();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            if (std::isfinite(d))
                values << d;
            values << double(qint64(rnd.generate64() % 100000000)) / 100 << rnd.generateDouble() * 1e6;
        }
        DbText::Buffer b;
        for (double v : std::as_const(values)) {
            b.clear();
            DbText::number(b, v);
            const QString fast = QString(reinterpret_cast<const QChar *>(b.data()), qsizetype(b.size()));
            if (fast != HuFormat::numberText(v))
                QFAIL(qPrintable(QStringLiteral("%1: %2, not %3").arg(v, 0, 'g', 17).arg(fast, HuFormat::numberText(v))));
        }
    }

    // A call right after a plain statement of the same connection runs once,
    // whatever the driver left set by its own reading.
    void callAfterPlainStatementRunsOnce_data() { engineRows(); }
    void callAfterPlainStatementRunsOnce()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        QVERIFY(t.adminSql(QStringLiteral("DELETE FROM KODSZOT WHERE KODTIP = 'EG'")));
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CFieldList f{{QStringLiteral("KODTIP"), QStringLiteral("EG")}, {QStringLiteral("KODERT"), QStringLiteral("1")},
                     {QStringLiteral("KODENEV"), QStringLiteral("x")}, {QStringLiteral("ADATUM")}, {QStringLiteral("LOGIN")}};
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKodTeszt"), f));
        for (int i = 2; i <= 3; ++i) {
            DbRows r;
            QVERIFY(h.ado->GetCnn().execRaw(QStringLiteral("SELECT KODERT FROM KODSZOT WHERE KODTIP = 'EG'"), {}, &r));
            f.add(QStringLiteral("KODERT"), QString::number(i));
            QVERIFY2(h.ado->Exec(QStringLiteral("rpc_InsKodTeszt"), f), qPrintable(m_msgs->texts()));
        }
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        DbRows r;
        QVERIFY(t.adminSql(QStringLiteral("SELECT COUNT(*) FROM KODSZOT WHERE KODTIP = 'EG'"), {}, &r));
        QCOMPARE(r.rows[0][0].toInt(), 3);
    }

    // A stored query changed in the catalogue (an upgrade) is the one the next
    // call runs, once; inside a transaction the transaction goes on.
    void changedQueryTakesEffectAtOnce_data()
    {
        addEngineColumn();
        QTest::addColumn<bool>("inTransaction");
        for (Engine e : TestDb::engines()) {
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e << false;
            QTest::newRow(qPrintable(TestDb::engineName(e) + " in a transaction")) << e << true;
        }
    }
    void changedQueryTakesEffectAtOnce()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, inTransaction);
        TestDb &t = db(engine);
        const QString query = QStringLiteral("rpc_InsValtozo");
        QVERIFY(t.adminSql(QStringLiteral("DELETE FROM KODSZOT WHERE KODTIP = 'VQ'")));
        QVERIFY(t.adminSql(QStringLiteral("UPDATE MSysObjects SET SqlText = ? WHERE Name = ?"),
                           {QStringLiteral("INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV) VALUES ('VQ', :KODERT, 'régi')"), query}));
        QVERIFY(t.adminSql(QStringLiteral("DELETE FROM MSysQueries WHERE Seq > 1 AND ObjectId = "
                                          "(SELECT Id FROM MSysObjects WHERE Name = ?)"), {query}));
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CFieldList f{{QStringLiteral("KODERT"), QStringLiteral("1")}};
        QVERIFY(h.ado->Exec(query, f));
        auto exec = [&] {
            if (inTransaction)
                QCOMPARE(h.ado->BeginTrans(), 1);
            QVERIFY(h.ado->Exec(query, f));
            if (inTransaction) {
                QCOMPARE(h.ado->CommitTrans(), 0);
                QVERIFY(h.ado->LastTransOk());
            }
        };
        // Another text, then another parameter too.
        QVERIFY(t.adminSql(QStringLiteral("UPDATE MSysObjects SET SqlText = REPLACE(SqlText, 'régi', 'új') WHERE Name = ?"), {query}));
        f.add(QStringLiteral("KODERT"), QStringLiteral("2"));
        exec();
        QVERIFY(t.adminSql(QStringLiteral("UPDATE MSysObjects SET SqlText = REPLACE(SqlText, '''új''', ':KODENEV') WHERE Name = ?"),
                           {query}));
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO MSysQueries (ObjectId, Attribute, Seq, Name1, Flag) "
                                          "SELECT Id, 2, 2, 'KODENEV', 8 FROM MSysObjects WHERE Name = ?"), {query}));
        f.add(QStringLiteral("KODERT"), QStringLiteral("3"));
        f.add(QStringLiteral("KODENEV"), QStringLiteral("harmadik"));
        exec();
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        DbRows r;
        QVERIFY(t.adminSql(QStringLiteral("SELECT KODERT, KODENEV FROM KODSZOT WHERE KODTIP = 'VQ' ORDER BY KODERT"), {}, &r));
        QStringList got;
        for (const auto &row : r.rows)
            got << row[0].toString() + QLatin1Char('=') + row[1].toString();
        QCOMPARE(got, (QStringList{"1=régi", "2=új", "3=harmadik"}));
    }
    void init()
    {
        m_msgs = new MessageRecorder;
        Clock::setToday(QDate());
    }
    void cleanup() { delete m_msgs; }

    void login_data()
    {
        addEngineColumn();
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " admin")) << e << "ADMIN" << TestDb::AdminPassword << 0 << 0;
            QTest::newRow(qPrintable(n + " name in lower case")) << e << "admin" << TestDb::AdminPassword << 0 << 0;
            QTest::newRow(qPrintable(n + " wrong password, retry")) << e << "ADMIN" << "rossz" << 6 << 6;
            QTest::newRow(qPrintable(n + " wrong password, give up")) << e << "ADMIN" << "rossz" << 7 << 7;
            QTest::newRow(qPrintable(n + " unknown user")) << e << "senki" << "x" << 7 << 7;
            QTest::newRow(qPrintable(n + " attributes in the name")) << e << "ADMIN;pwd=x;DBQ=/tmp/x" << TestDb::AdminPassword << 7 << 7;
            QTest::newRow(qPrintable(n + " quotes in the password")) << e << "ADMIN" << "a'b;c={d}" << 7 << 7;
        }
    }
    void login()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, answer);
        QFETCH(int, result);
        AdoHarness h(db(engine).ini());
        if (answer)
            m_msgs->setNextAnswer(answer);
        QCOMPARE(h.logIn(user, password), result);
        if (result == 0) {
            QVERIFY(h.ado->GetCnn().isOpen());
            QVERIFY(m_msgs->boxes.isEmpty());
        } else {
            QCOMPARE(m_msgs->boxes.size(), 1);  // once per attempt
            QCOMPARE(m_msgs->boxes[0].text, kLoginText);
            QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Bejelentkezési hibaüzenet"));
            QCOMPARE(m_msgs->boxes[0].icon, Msg::Exclamation);
            QCOMPARE(m_msgs->boxes[0].buttons, Msg::YesNo);
            QCOMPARE(m_msgs->beeps, 1);
            QVERIFY(!h.ado->GetCnn().isOpen());
        }
    }

    void unusableDriver_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("unknown") << "{Microsoft Access Driver (*.mdb)}";
        QTest::newRow("empty") << "";
    }
    void unusableDriver()
    {
        QFETCH(QString, driver);
        TestDb &t = db(Engine::Sqlite);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zaveduve.ini"));
        QVERIFY(QFile::copy(t.iniPath(), ini));
        QVERIFY(CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("DRIVER"), driver, ini));
        CIniFile file(ini);
        AdoHarness h(file);
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 1);
        QCOMPARE(m_msgs->boxes.size(), 1);
        const QString expected = QStringLiteral("A specifikált adatbázis driver név hibás:   '") + driver + CR
                                 + QStringLiteral("Módosítás a   '") + QFileInfo(ini).absolutePath()
                                 + QStringLiteral("/'   könyvtárban   '") + QFileInfo(ini).fileName()
                                 + QStringLiteral("'   file-ben lehetséges!") + CR + CR
                                 + QStringLiteral("([connect] section, DRIVER=... )");
        QCOMPARE(m_msgs->boxes[0].text, expected);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Adatbázis hibaüzenet"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        QVERIFY(h.ado->ConnectString(driver, QStringLiteral("u")).startsWith(QStringLiteral("DRIVER=") + driver + QStringLiteral(";uid=u;pwd=;")));
    }

    void openErrorShowsConnectStringWithoutPassword_data() { engineRows(); }
    void openErrorShowsConnectStringWithoutPassword()
    {
        QFETCH(Engine, engine);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zaveduve.ini"));
        const QString target = engine == Engine::Sqlite ? dir.filePath(QStringLiteral("nincs/Proc.Mdb"))
                                                        : QStringLiteral("host=127.0.0.1 port=1 dbname=x connect_timeout=2");
        TestDb::writeIni(ini, engine, target, dir.filePath(QStringLiteral("nincs/Rovovir.Mdw")));
        CIniFile file(ini);
        AdoHarness h(file);
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), QStringLiteral("TitkosJelszo")), 1);
        QVERIFY(!m_msgs->boxes.isEmpty());
        const auto &box = m_msgs->boxes.last();
        QCOMPARE(box.title, QStringLiteral("Adatbázis üzenet"));
        QVERIFY2(box.text.contains(QStringLiteral("( CAdminADO::Login() function )") + CR + QStringLiteral("Connect string:  'DRIVER=")),
                 qPrintable(box.text));
        QVERIFY(box.text.contains(QStringLiteral(";uid=ADMIN;pwd=;DBQ=")));
        QVERIFY(!m_msgs->texts().contains(QStringLiteral("TitkosJelszo")));
        // Calls on the closed connection are reported, not crashed.
        m_msgs->clear();
        CFieldList none;
        QVERIFY(!h.ado->Exec(QStringLiteral("rpc_GetRParam"), none));
        QCOMPARE(m_msgs->boxes.size(), 2);
    }

    void missingWorkgroup()
    {
        TestDb &t = db(Engine::Sqlite);
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("zaveduve.ini"));
        TestDb::writeIni(ini, Engine::Sqlite, t.settings({}, {}).database, dir.filePath(QStringLiteral("nincs.mdw")));
        CIniFile file(ini);
        AdoHarness h(file);
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 1);
        QVERIFY(m_msgs->texts().contains(QStringLiteral("munkacsoport-fájl nem található")));
    }

    void makeCommandStampsAndTypes_data() { engineRows(); }
    void makeCommandStampsAndTypes()
    {
        QFETCH(Engine, engine);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CFieldList f;
        f.add(QStringLiteral("kodtip"), QStringLiteral("T1"));
        f.add(QStringLiteral("KODERT"), QStringLiteral("1"));
        f.add(QStringLiteral("KODENEV"), QString(""));
        f.add(QStringLiteral("adatum"), QDate(2000, 1, 1), FieldType::Date);
        f.add(QStringLiteral("login"), QStringLiteral("valaki más"));
        f.add(QStringLiteral("EXTRA"), 5);
        Clock::setToday(QDate(2026, 12, 1));
        auto cmd = h.ado->MakeCommand(QStringLiteral("rpc_InsKodTeszt"), f);
        QVERIFY(cmd);
        QCOMPARE(cmd->Parameters.size(), 5);
        QCOMPARE(cmd->Parameters[0].Name, QStringLiteral("KODTIP"));
        QCOMPARE(cmd->Parameters[0].Size, 2);
        QVERIFY(!cmd->Parameters[2].Value.isValid());  // "" goes as null
        QCOMPARE(cmd->Parameters[2].Size, 0);
        QCOMPARE(cmd->Parameters[3].Type, quint8(FieldType::Date));
        QCOMPARE(f.value(QStringLiteral("LOGIN")).toString(), QStringLiteral("irodista"));
        QCOMPARE(f.value(QStringLiteral("ADATUM")).toDate(), QDate(2026, 12, 1));
        QVERIFY(cmd->Execute(nullptr));
        // Saved again another day: the stamp follows.
        Clock::setToday(QDate(2026, 12, 2));
        f.add(QStringLiteral("KODENEV"), QStringLiteral("második"));
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_UpdKodTeszt"), f));
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKodTeszt"), f) == false);  // same key again
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Adatbázis üzenet"));
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Az adatbázisban van már ilyen tétel!") + CR + QStringLiteral("A felvitel nem történt meg!"));
        CFieldList p{{QStringLiteral("KODTIP"), QStringLiteral("T1")}};
        CFieldList rec{{QStringLiteral("KODERT")}, {QStringLiteral("KODENEV")}, {QStringLiteral("ADATUM")}, {QStringLiteral("LOGIN")}};
        QVERIFY(h.ado->LoadFirstRecord(QStringLiteral("rpc_GetKodTeszt"), p, rec));
        QCOMPARE(rec.value(QStringLiteral("KODENEV")).toString(), QStringLiteral("második"));
        QCOMPARE(rec.value(QStringLiteral("ADATUM")), QVariant(QDate(2026, 12, 1)));  // the update query does not write it
        QCOMPARE(rec.value(QStringLiteral("LOGIN")).toString(), QStringLiteral("irodista"));
        // The second day's stamp is in the caller's fields, and a save that writes it stores it.
        QCOMPARE(f.value(QStringLiteral("ADATUM")).toDate(), QDate(2026, 12, 2));
        f.add(QStringLiteral("KODENEV"), QStringLiteral("harmadik"));
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_UpdKod"), f));
        QVERIFY(h.ado->LoadFirstRecord(QStringLiteral("rpc_GetKodTeszt"), p, rec));
        QCOMPARE(rec.value(QStringLiteral("KODENEV")).toString(), QStringLiteral("harmadik"));
        QCOMPARE(rec.value(QStringLiteral("ADATUM")), QVariant(QDate(2026, 12, 2)));
        QCOMPARE(m_msgs->boxes.size(), 1);
    }

    // A server connection string may carry a password; the failed-login detail never shows it.
    void connectStringHidesServerPassword_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("shown");
        QTest::newRow("keyword") << "host=db.plant password=Titok-1 dbname=zv" << "host=db.plant password= dbname=zv";
        QTest::newRow("quoted") << "host=db.plant password='Tit ok\\'1' dbname=zv" << "host=db.plant password= dbname=zv";
        QTest::newRow("spaces around =") << "dbname=zv PASSWORD = Titok-1" << "dbname=zv PASSWORD = ";
        QTest::newRow("url") << "postgresql://zv:Titok-1@db.plant:5432/zv" << "postgresql://zv:@db.plant:5432/zv";
        QTest::newRow("url parameter") << "postgresql://db.plant/zv?sslmode=require&password=Titok-1" << "postgresql://db.plant/zv?sslmode=require&password=";
        QTest::newRow("no password") << "host=db.plant dbname=zv" << "host=db.plant dbname=zv";
    }
    void connectStringHidesServerPassword()
    {
        QFETCH(QString, database);
        QFETCH(QString, shown);
        CIniFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("zv-nincs-%1.ini").arg(QCoreApplication::applicationPid())));
        AdoHarness h(file);
        h.ado->DbName = database;
        const QString s = h.ado->ConnectString(DbConnection::postgresDriverName(), QStringLiteral("ADMIN"));
        QVERIFY2(!s.contains(QStringLiteral("Titok")) && !s.contains(QStringLiteral("Tit ok")), qPrintable(s));
        QVERIFY2(s.contains(QStringLiteral(";DBQ=") + shown) || s.contains(QStringLiteral(";DBQ={") + shown + QLatin1Char('}')),
                 qPrintable(s));
        QFile::remove(file.IniFile());
    }

    void typedValues_data()
    {
        addEngineColumn();
        QTest::addColumn<QVariant>("n");
        QTest::addColumn<QVariant>("d");
        QTest::addColumn<QVariant>("dt");
        QTest::addColumn<bool>("ok");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " native")) << e << QVariant(0) << QVariant(2.5) << QVariant(QDate(2026, 3, 4)) << true;
            QTest::newRow(qPrintable(n + " texts")) << e << QVariant("12") << QVariant("2,5") << QVariant("2026.03.04.") << true;
            QTest::newRow(qPrintable(n + " nulls")) << e << QVariant() << QVariant() << QVariant() << true;
            QTest::newRow(qPrintable(n + " bad number")) << e << QVariant("abc") << QVariant(1.0) << QVariant() << false;
            QTest::newRow(qPrintable(n + " out of range")) << e << QVariant("3000000000") << QVariant(1.0) << QVariant() << false;
            QTest::newRow(qPrintable(n + " bad date")) << e << QVariant(1) << QVariant(1.0) << QVariant("2026.02.30") << false;
        }
    }
    void typedValues()
    {
        QFETCH(Engine, engine);
        QFETCH(QVariant, n);
        QFETCH(QVariant, d);
        QFETCH(QVariant, dt);
        QFETCH(bool, ok);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("olvaso"), QStringLiteral("Olvas-1")), 0);
        CFieldList p{{QStringLiteral("N"), n}, {QStringLiteral("D"), d}, {QStringLiteral("T"), QStringLiteral("O'Brien; --")}, {QStringLiteral("DT"), dt}};
        CArray out;
        const int rows = h.ado->FillArray(QStringLiteral("viw_Tipusok"), p, out);
        if (!ok) {
            QCOMPARE(rows, -1);
            QVERIFY(m_msgs->boxes[0].text.startsWith(QStringLiteral("Hibakód: 9002")));
            QVERIFY(m_msgs->boxes[0].text.endsWith(QStringLiteral("( CAdminADO::FillArray() function )") + CR + QStringLiteral("SQL string:  'viw_Tipusok")));
            return;
        }
        QCOMPARE(rows, 1);
        QVERIFY(m_msgs->boxes.isEmpty());
        QCOMPARE(out[0][0], n.isValid() ? QVariant(n.toInt()) : QVariant());
        QCOMPARE(out[4][0], out[0][0]);  // a parameter used twice
        QCOMPARE(out[2][0].toString(), QStringLiteral("O'Brien; --"));
        if (d.isValid())
            QCOMPARE(out[1][0].toDouble(), 2.5);
        else
            QVERIFY(!out[1][0].isValid());
    }

    void parameterOrderFollowsDeclaration_data() { engineRows(); }
    void parameterOrderFollowsDeclaration()
    {
        QFETCH(Engine, engine);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("olvaso"), QStringLiteral("Olvas-1")), 0);
        QList<ParamDecl> decl;
        QVERIFY(h.ado->GetCnn().catalogueParams(QStringLiteral("viw_SokParam"), &decl));
        QStringList names;
        for (const ParamDecl &d : decl)
            names << d.name;
        QCOMPARE(names.join(QLatin1Char(',')), QStringLiteral("P10,P02,P07,P01,P09,P03,P08,P04,P06,P05"));
        QVERIFY(h.ado->GetCnn().catalogueParams(QStringLiteral("rpc_GetRParam"), &decl));
        QVERIFY(decl.isEmpty());
    }

    void failuresAreReportedPerOperation_data() { engineRows(); }
    void failuresAreReportedPerOperation()
    {
        QFETCH(Engine, engine);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        CFieldList none;
        // Unknown query: MakeCommand reports, Exec reports again.
        QVERIFY(!h.ado->Exec(QStringLiteral("rpc_GetNincsIlyen"), none));
        QCOMPARE(m_msgs->boxes.size(), 2);
        QVERIFY(m_msgs->boxes[0].text.contains(QStringLiteral("( CAdminADO::MakeCommand() function )")));
        QVERIFY(m_msgs->boxes[1].text.contains(QStringLiteral("( CAdminADO::Exec() function )")));
        // A missing parameter field is no database error: the developer message only.
        m_msgs->clear();
        QVERIFY(!h.ado->MakeCommand(QStringLiteral("rpc_GetKodTeszt"), none));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Fejlesztői hibaüzenet"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        QVERIFY(m_msgs->boxes[0].text.startsWith(QStringLiteral("Hibakód: 3265  ") + CR));
        // A query without parameters runs with an empty list.
        m_msgs->clear();
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_GetRParam"), none));
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    void refusals_data()
    {
        addEngineColumn();
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString perm = QStringLiteral("Adatbázis jogosultsági üzenet");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " insert")) << e << "olvaso" << "Olvas-1" << "rpc_InsKodTeszt" << perm
                << QStringLiteral("Nincs felvitelhez jogosultsága!") + CR + QStringLiteral("A felvitel nem történt meg!");
            QTest::newRow(qPrintable(n + " update")) << e << "olvaso" << "Olvas-1" << "rpc_UpdKodTeszt" << perm
                << QStringLiteral("Nincs módosításhoz jogosultsága!") + CR + QStringLiteral("A módosítás nem történt meg!");
            QTest::newRow(qPrintable(n + " delete")) << e << "olvaso" << "Olvas-1" << "rpc_DelUgyfTeszt" << perm
                << QStringLiteral("Nincs törléshez jogosultsága!") + CR + QStringLiteral("A törlés nem történt meg!");
            QTest::newRow(qPrintable(n + " read")) << e << "cimke" << "" << "rpc_GetKodTeszt" << perm
                << QStringLiteral("Nincs jogosultsága a művelet végrehajtására!");
            QTest::newRow(qPrintable(n + " related data")) << e << "irodista" << "Iroda-1" << "rpc_DelUgyfTeszt"
                << "Referencia, integritás megsértése"
                << QStringLiteral("Ehhez a tételhez létezik kapcsolódó adat a rendszerben!") + CR
                       + QStringLiteral("Előbb erre a tételre való hivatkozást szüntesse meg!") + CR + CR
                       + QStringLiteral("Az Ön által kért művelet nem hajtódott végre.");
        }
    }
    void refusals()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestDb &t = db(engine);
        if (user == QLatin1String("cimke"))
            password = t.ini().GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString(), 100, t.iniPath());
        // A customer with a product, so that deleting it breaks a reference.
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, NEV) VALUES (900, 'Hivatkozott Kft.') ON CONFLICT DO NOTHING")));
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV) VALUES (900, 900, 'Konzol') ON CONFLICT DO NOTHING")));
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(user, password), 0);
        CFieldList f{{QStringLiteral("KODTIP"), QStringLiteral("T9")}, {QStringLiteral("KODERT"), QStringLiteral("1")},
                     {QStringLiteral("KODENEV"), QStringLiteral("x")}, {QStringLiteral("ADATUM")}, {QStringLiteral("LOGIN")},
                     {QStringLiteral("UGYFID"), 900}};
        QVERIFY(!h.ado->Exec(query, f));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].title, title);
        QCOMPARE(m_msgs->boxes[0].text, text);
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Exclamation);
        DbRows r;
        QVERIFY(t.adminSql(QStringLiteral("SELECT COUNT(*) FROM UGYFEL WHERE UGYFID = 900"), {}, &r));
        QCOMPARE(r.rows[0][0].toInt(), 1);
    }

    void loaders_data() { engineRows(); }
    void loaders()
    {
        QFETCH(Engine, engine);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        CFieldList none;
        CFieldList t{{QStringLiteral("KODTIP"), QStringLiteral("03")}};
        // Code list sections.
        Section s;
        QVERIFY(!h.ado->FillSection(QStringLiteral("viw_KodTeszt3"), none, s));
        QVERIFY(s.items.isEmpty());
        QVERIFY(m_msgs->boxes.isEmpty());
        QVERIFY(h.ado->FillSection(QStringLiteral("viw_NullNev"), none, s));
        QCOMPARE(s.items, (QList<QPair<QString, QString>>{{"a", ""}, {"b", "B"}}));
        Section dup;
        QVERIFY(!h.ado->FillSection(QStringLiteral("viw_DupErtek"), none, dup));
        QCOMPARE(dup.items.size(), 2);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QVERIFY(m_msgs->boxes[0].text.contains(QStringLiteral("( CAdminADO::FillSection() function )")));
        m_msgs->clear();
        // Grid: one more column than the result, data from column 1; no rows leaves the grid.
        Grid g;
        const int n = h.ado->FillGrid(QStringLiteral("viw_KodTeszt2"), t, g);
        QVERIFY(n > 0);
        QCOMPARE(g.cols, 3);
        QCOMPARE(g.rows, n + 1);
        QVERIFY(!g.cells.value({1, 1}).isEmpty());
        QVERIFY(!g.cells.contains({0, 0}) && !g.cells.contains({1, 0}));
        QCOMPARE(h.ado->FillGrid(QStringLiteral("viw_Ures"), none, g), 0);
        QCOMPARE(g.rows, n + 1);
        // Arrays: (column, row); none leaves the array as it was.
        CArray a{{QStringLiteral("régi")}};
        QCOMPARE(h.ado->FillArray(QStringLiteral("viw_Ures"), none, a), 0);
        QCOMPARE(a[0][0].toString(), QStringLiteral("régi"));
        QCOMPARE(h.ado->FillArray(QStringLiteral("viw_KodTeszt2"), t, a), n);
        QCOMPARE(a.size(), 2);
        QCOMPARE(a[0].size(), n);
        // Records: first and last row; a field that is no column fails and says so.
        CFieldList rec{{QStringLiteral("KODERT")}, {QStringLiteral("KODENEV")}};
        QVERIFY(h.ado->LoadFirstRecord(QStringLiteral("viw_KodTeszt2"), t, rec));
        QCOMPARE(rec.value(QStringLiteral("KODERT")), a[0][0]);
        QVERIFY(h.ado->LoadLastRecord(QStringLiteral("viw_KodTeszt2"), t, rec));
        QCOMPARE(rec.value(QStringLiteral("KODERT")), a[0][n - 1]);
        CFieldList bad{{QStringLiteral("KODERT")}, {QStringLiteral("NINCS")}};
        QVERIFY(!h.ado->LoadFirstRecord(QStringLiteral("viw_KodTeszt2"), t, bad));
        QVERIFY(h.ado->LoadFailed());
        QVERIFY(!bad.value(QStringLiteral("KODERT")).isValid());
        QCOMPARE(m_msgs->boxes.size(), 1);
        CFieldList empty{{QStringLiteral("KODERT"), QStringLiteral("marad")}};
        QVERIFY(!h.ado->LoadFirstRecord(QStringLiteral("viw_Ures"), none, empty));
        QVERIFY(!h.ado->LoadFailed());
        QCOMPARE(empty.value(QStringLiteral("KODERT")).toString(), QStringLiteral("marad"));
    }

    void transactions_data() { engineRows(); }
    void transactions()
    {
        QFETCH(Engine, engine);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CFieldList f{{QStringLiteral("KODTIP"), QStringLiteral("TR")}, {QStringLiteral("KODERT"), QStringLiteral("1")},
                     {QStringLiteral("KODENEV"), QStringLiteral("x")}, {QStringLiteral("ADATUM")}, {QStringLiteral("LOGIN")}};
        QCOMPARE(h.ado->BeginTrans(), 1);
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKodTeszt"), f));
        QCOMPARE(h.ado->BeginTrans(), 2);
        f.add(QStringLiteral("KODERT"), QStringLiteral("2"));
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKodTeszt"), f));
        QCOMPARE(h.ado->RollbackTrans(), 0);  // only the inner one
        QCOMPARE(h.ado->CommitTrans(), 0);
        QVERIFY(h.ado->LastTransOk());
        CArray a;
        CFieldList t{{QStringLiteral("KODTIP"), QStringLiteral("TR")}};
        QCOMPARE(h.ado->FillArray(QStringLiteral("viw_KodTeszt2"), t, a), 1);
        QCOMPARE(h.ado->BeginTrans(), 1);
        f.add(QStringLiteral("KODERT"), QStringLiteral("3"));
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKodTeszt"), f));
        QCOMPARE(h.ado->RollbackTrans(), 0);
        QCOMPARE(h.ado->FillArray(QStringLiteral("viw_KodTeszt2"), t, a), 1);
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    // After some failures (a full disk, an interrupt) the embedded engine rolls the
    // whole transaction back itself; the commit is then a failure, not a second box.
    void transactionRolledBackByEngine()
    {
        AdoHarness h(db(Engine::Sqlite).ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CFieldList f{{QStringLiteral("KODTIP"), QStringLiteral("RB")}, {QStringLiteral("KODERT"), QStringLiteral("1")},
                     {QStringLiteral("KODENEV"), QStringLiteral("x")}, {QStringLiteral("ADATUM")}, {QStringLiteral("LOGIN")}};
        QCOMPARE(h.ado->BeginTrans(), 1);
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKodTeszt"), f));
        sqlite3 *handle = h.ado->GetCnn().sqliteHandle();
        QVERIFY(handle);
        sqlite3_update_hook(
            handle, [](void *d, int, const char *, const char *, sqlite3_int64) { sqlite3_interrupt(static_cast<sqlite3 *>(d)); },
            handle);
        // Interrupted after its first row; its failure is the caller's to report.
        QVERIFY(!h.ado->GetCnn().execRaw(
            QStringLiteral("INSERT INTO KODSZOT (KODTIP, KODERT, KODENEV) VALUES ('RB', '2', 'a'), ('RB', '3', 'b'), ('RB', '4', 'c')")));
        sqlite3_update_hook(handle, nullptr, nullptr);
        QCOMPARE(h.ado->CommitTrans(), 0);
        QVERIFY(!h.ado->LastTransOk());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        CArray a;
        CFieldList t{{QStringLiteral("KODTIP"), QStringLiteral("RB")}};
        QCOMPARE(h.ado->FillArray(QStringLiteral("viw_KodTeszt2"), t, a), 0);
        // The connection goes on as before.
        QCOMPARE(h.ado->BeginTrans(), 1);
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_InsKodTeszt"), f));
        h.ado->CommitTrans();
        QVERIFY(h.ado->LastTransOk());
        QCOMPARE(h.ado->FillArray(QStringLiteral("viw_KodTeszt2"), t, a), 1);
        QVERIFY(m_msgs->boxes.isEmpty());
    }

    void labelsAndSystemParameters_data() { engineRows(); }
    void labelsAndSystemParameters()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        AdoHarness h(t.ini());
        QCOMPARE(h.ado->PreMessLoad(), qint16(1));
        QVERIFY(!h.ado->GetCnn().isOpen());
        QVERIFY(m_msgs->boxes.isEmpty());
        const CFVisSection *ok = h.ado->Labels().Find(QStringLiteral("rendben"));
        QVERIFY(ok);
        QVERIFY(!ok->Tartalom.isEmpty());
        QVERIFY(h.ado->Labels().Find(QStringLiteral("USER")));
        QVERIFY(!h.ado->Labels().Find(QStringLiteral("NINCS_ILYEN")));
        const SystemParams &p = SystemParameters();
        QVERIFY(p.Table.size() >= 18);
        QVERIFY(p.OwnerInfo.startsWith(p.Text(1) + QStringLiteral(" rendszer (") + p.Text(2) + QStringLiteral(")     verzió: ")));
        QVERIFY(p.SystemInfo.contains(CR + QStringLiteral("Tel.:") + p.Text(17)));
        QVERIFY(!p.Text(12).isEmpty());

        // A wrong label password loads nothing.
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("z.ini"));
        QVERIFY(QFile::copy(t.iniPath(), ini));
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QStringLiteral("rossz"), ini));
        CIniFile wrong(ini);
        AdoHarness w(wrong);
        QCOMPARE(w.ado->PreMessLoad(), qint16(0));
        QVERIFY(!w.ado->Labels().IsLoaded());
    }

    void userDisplayName_data() { engineRows(); }
    void userDisplayName()
    {
        QFETCH(Engine, engine);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        const QString admin = UserDisplayName(*h.ado);
        QVERIFY(admin != QLatin1String("Aktuális") && admin != QLatin1String("-1") && !admin.isEmpty());
        h.login.Name = QStringLiteral("nincsilyen");
        QCOMPARE(UserDisplayName(*h.ado), QStringLiteral("Aktuális"));
        h.ado->ConnectClose();
        QCOMPARE(UserDisplayName(*h.ado), QStringLiteral("-1"));
    }

    void usersView_data() { engineRows(); }
    void usersView()
    {
        QFETCH(Engine, engine);
        AdoHarness h(db(engine).ini());
        QCOMPARE(h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")), 0);
        CFieldList none;
        Section s;
        QVERIFY(h.ado->FillSection(QStringLiteral("viw_Users"), none, s));
        QStringList names;
        for (const auto &i : s.items)
            names << i.first.toUpper();
        QVERIFY2(names.contains(QStringLiteral("ADMIN")) && names.contains(QStringLiteral("IRODISTA")), qPrintable(names.join(',')));
        QVERIFY(!names.contains(QStringLiteral("CIMKE")));
        if (engine == Engine::Sqlite) {
            // The password hashes stay out of reach of the stored queries' SQL.
            DbRows r;
            QVERIFY(!h.ado->GetCnn().execRaw(QStringLiteral("SELECT Hash FROM wg.Users"), {}, &r));
            QCOMPARE(h.ado->GetCnn().errors().value(0).nativeError, qint64(NativeCode::NoPermission));
        }
    }

    // A database that is not there (e.g. a create cut off before it made one) is
    // told the same way on both engines, never with the server's own text.
    void missingDatabase_data() { engineRows(); }
    void missingDatabase()
    {
        QFETCH(Engine, engine);
        QTemporaryDir dir;
        const QString name = QStringLiteral("zvnincs_%1").arg(QCoreApplication::applicationPid());
        QString target, expected;
        if (engine == Engine::Sqlite) {
            target = dir.filePath(QStringLiteral("Proc.Mdb"));
            expected = QStringLiteral("Az adatbázis-fájl nem található: ") + target;
        } else {
            // The account is there, so the server gets as far as looking for the database.
            target = TestDb::pgConnInfo(name);
            expected = QStringLiteral("Az adatbázis nem található a szerveren: ") + name;
            DbConnection server;
            QVERIFY(server.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(QStringLiteral("postgres")), QString(),
                                 qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD"), true}));
            const QString role = Accounts::PgLoginRole(name, QStringLiteral("ADMIN"));
            QVERIFY(server.execRaw(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2")
                                       .arg(Accounts::PgIdentifier(server, role),
                                            Accounts::PgPasswordLiteral(server, role, TestDb::AdminPassword))));
        }
        const auto dropRole = qScopeGuard([&] {
            if (engine == Engine::Postgres)
                TestDb::dropServerDatabase(name);
        });
        const QString ini = dir.filePath(QStringLiteral("zaveduve.ini"));
        TestDb::writeIni(ini, engine, target, dir.filePath(QStringLiteral("Rovovir.Mdw")));
        CIniFile file(ini);
        AdoHarness h(file);
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 1);
        const QList<DbError> errors = h.ado->GetCnn().errors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0].number, qint64(NativeCode::DatabaseMissing));
        QCOMPARE(errors[0].nativeError, qint64(NativeCode::DatabaseMissing));
        QCOMPARE(errors[0].description, expected);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QVERIFY2(m_msgs->boxes[0].text.startsWith(QStringLiteral("Hibakód: 9003") + CR + expected + CR), qPrintable(m_msgs->boxes[0].text));
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
