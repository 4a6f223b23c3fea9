// The monthly wage close on both engines: the database refuses the work
// registrations of a closed month whoever sends them, only administrators
// close and reopen, the price update leaves closed months' wages alone, and
// an existing database gets all of it from the upgrade.
#include "CRecord.h"
#include "CRecordDef.h"
#include "DbFixture.h"
#include "DbInstaller.h"
#include "MessageRecorder.h"
#include "PriceCarryOver.h"
#include "TableCatalogue.h"
#include "WageClose.h"
#include "WorkFixture.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using Engine = DbConnection::Engine;
// The engine is a column type of the test tables below, and addColumn and QFETCH carry it through
// Qt's meta-type system.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {

// One logged-in session with its own harness, so that a test can hold an administrator and an
// office user on the same database at the same time.
struct Workstation
{
    AdoHarness h;
    Workstation(TestDb &db, const QString &user, const QString &password) : h(db.ini())
    {
        // QVERIFY would only return from this constructor and let the test go on with a session
        // that is not logged in; qFatal ends the whole run.
        if (h.logIn(user, password) != 0)
            qFatal("login failed");
    }
    CadminADO &ado() { return *h.ado; }
};

// The upgrade test also puts this name after the @ of the server roles, as in admin@ and
// zv_history@.
QString dbName(TestDb &t) { return DbConnection::pgDatabaseName(t.settings({}, {}).database); }

// The server administrator's SQL in the test database.
bool serverSql(TestDb &t, const QString &sql, DbRows *rows = nullptr)
{
    DbConnection c;
    // The account comes from the environment, not from a login of the program. A failed open gives
    // false before the statement is sent.
    return c.open({DbConnection::postgresDriverName(), TestDb::pgConnInfo(dbName(t)), QString(),
                   qEnvironmentVariable("ZV_PG_USER"), qEnvironmentVariable("ZV_PG_PASSWORD"), true})
           && c.execRaw(sql, {}, rows);
}

// The whole text of the message box: the wage close's own sentence, then the program's line that
// the operation was not carried out. The test compares it in full, so a change to either part
// shows.
QString refusal() { return WageMonthClosedText() + CR + QStringLiteral("Az Ön által kért művelet nem hajtódott végre."); }

// The ticket's registrations, as they stand.
QString registrations(TestDb &t, int ticket)
{
    DbRows r;
    // The fixed order makes two snapshots comparable as plain text. At a rate of 50, 4 good pieces
    // and then 6 with 1 reject read like 7|2024-10-10|4|200;8|2024-11-05|6|250.
    t.adminSql(QStringLiteral("SELECT TERMMID, MIKOR, MENNY, BER FROM TERMMOZG WHERE TERMJEGYID = ? ORDER BY TERMMID"), {ticket}, &r);
    QStringList rows;
    for (const auto &row : r.rows) {
        QStringList cells;
        // A day can arrive as a date value or as ISO text, depending on the engine; both end up as
        // ISO text here.
        for (const QVariant &v : row)
            cells << (v.metaType().id() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString());
        rows << cells.join(QLatin1Char('|'));
    }
    // The separator stands between rows, so n registrations give n - 1 semicolons and none give an
    // empty string. The upgrade test counts on this.
    return rows.join(QLatin1Char(';'));
}

// Takes the highest id as the newest, so call it right after the insert whose id is wanted. A
// ticket without registrations gives NULL, which becomes 0.
int lastRegistration(TestDb &t, int ticket)
{
    return adminValue(t, QStringLiteral("SELECT MAX(TERMMID) FROM TERMMOZG WHERE TERMJEGYID = ?"), {ticket}).toInt();
}

// Reads the stored row through the given session, so that a test can change one field and send the
// others back as they were. A failed load gives nullptr.
std::unique_ptr<CRecord> loaded(CadminADO &ado, int termmid)
{
    auto rec = std::make_unique<CRecord>(ado);
    // Find's result is used unchecked: the catalogue must have been built first, which
    // initTestCase does.
    rec->ini(*Tables().Find(QStringLiteral("TERMMOZG")), 0);
    CFieldList keys;
    keys.add(QStringLiteral("TERMMID"), termmid, FieldType::Int32);
    if (!rec->Load(keys))
        return nullptr;
    return rec;
}
}

// The cases share one database per engine, so each makes its own ticket and closes a month of its
// own: October 2024, March 2019, September 2023. A month left closed would refuse the
// registrations of later rows. Keep new cases to an unused month; the upgrade case builds its own
// database.
class TestWageClose : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    // Made anew for each data row by init and deleted by cleanup, so no row sees the boxes of the
    // one before.
    MessageRecorder *m_msgs = nullptr;
    // Goes into product and connection names, so that repeated rows do not reuse one.
    int m_seq = 0;

    // An engine that is not in the hash would give a null pointer here. The data functions and
    // initTestCase both walk TestDb::engines(), so each row finds its database.
    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }
    void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

private slots:
    void initTestCase()
    {
        // When initTestCase fails, Qt Test runs none of the test functions, so they never meet a
        // missing database.
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        Tables().Build();
        for (Engine e : TestDb::engines()) {
            auto *d = new TestDb(e);
            QVERIFY2(d->ok(), qPrintable(d->error()));
            // The account without administrator rights that the cases log in as for office work.
            QVERIFY(d->addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
            m_dbs.insert(int(e), d);
        }
    }
    void cleanupTestCase() { qDeleteAll(m_dbs); }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
    }

    // A direct call of the registration's stored queries is refused in the
    // closed month, whichever way the day touches it, and told in the
    // program's words; once the month is reopened the same call goes through.
    void closedMonthRefusesRegistrations_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("change");
        // Five changes for each engine. The updates differ in which day lies in the closed month:
        // both the old and the new, only the new, or only the old.
        for (Engine e : TestDb::engines())
            for (const char *c : {"insert", "update inside", "update into", "update out of", "delete"})
                QTest::newRow(qPrintable(TestDb::engineName(e) + QLatin1Char(' ') + QLatin1String(c))) << e << QString::fromLatin1(c);
    }
    void closedMonthRefusesRegistrations()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, change);
        TestDb &t = db(engine);
        Workstation admin(t, QStringLiteral("ADMIN"), TestDb::AdminPassword);
        Workstation office(t, QStringLiteral("irodista"), QStringLiteral("Iroda-1"));
        const TestTicket tt = addTestTicket(t, QStringLiteral("Zárt hónap %1").arg(++m_seq), 50, 1, 0);
        QVERIFY(tt.jegy > 0);
        QVERIFY(addRegistration(t, tt, 3, QStringLiteral("2024-10-10"), 4, 0));
        // Read before the second insert, which would otherwise become the ticket's highest id.
        const int october = lastRegistration(t, tt.jegy);
        QVERIFY(addRegistration(t, tt, 3, QStringLiteral("2024-11-05"), 6, 1));
        const int november = lastRegistration(t, tt.jegy);
        QVERIFY(closeWageMonth(admin.ado(), 2024, 10, true).ok);
        // A failing check returns from the function at once, and the next row needs October open
        // to add its registration. The guard is declared after admin, so it runs while that
        // session still exists. After a full pass it reopens an open month, and the result is
        // ignored.
        auto reopen = qScopeGuard([&] { closeWageMonth(admin.ado(), 2024, 10, false); });
        m_msgs->clear();
        // Taken after the close, so it also holds whatever the close itself might have touched.
        const QString before = registrations(t, tt.jegy);

        // The change as the work registration screen sends it.
        auto send = [&]() -> bool {
            // Each call builds its record afresh from the database, so the second call, after the
            // reopen, repeats the change and does not depend on what the refused one left in
            // memory.
            CadminADO &ado = office.ado();
            if (change == QLatin1String("insert")) {
                auto rec = std::make_unique<CRecord>(ado);
                rec->ini(*Tables().Find(QStringLiteral("TERMMOZG")), 0);
                rec->InsertIni();
                CFieldList &f = rec->Fields();
                f.add(QStringLiteral("TERMJEGYID"), tt.jegy, FieldType::Int32);
                f.add(QStringLiteral("TERMTID"), tt.elem, FieldType::Int32);
                f.add(QStringLiteral("DOLGID"), 3, FieldType::Int32);
                // The last day of the closed month, to test its upper edge. The wage below is 2
                // pieces at 50.
                f.add(QStringLiteral("MIKOR"), QDate(2024, 10, 31), FieldType::Date);
                f.add(QStringLiteral("MENNY"), 2, FieldType::Int32);
                f.add(QStringLiteral("SELEJT"), 0, FieldType::Int32);
                f.add(QStringLiteral("BER"), 100.0, FieldType::Double);
                return ado.Exec(rec->InsSQL(), rec->Fields());
            }
            if (change == QLatin1String("delete")) {
                CFieldList keys;
                keys.add(QStringLiteral("TERMMID"), october, FieldType::Int32);
                return ado.Exec(QStringLiteral("rpc_DelTermMozg"), keys);
            }
            // Only the move into October starts from the November row. Loading works in the closed
            // month as well: reading is not refused.
            auto rec = loaded(ado, change == QLatin1String("update into") ? november : october);
            if (!rec)
                return false;
            CFieldList &f = rec->Fields();
            // Inside, the pieces go from 4 to 5 and the day stays. Into moves 5 November to 31
            // October, and out of moves 10 October to 1 November, so both moves land on a day next
            // to the month's edge.
            if (change == QLatin1String("update inside"))
                f.find(QStringLiteral("MENNY"))->Value = 5;
            else if (change == QLatin1String("update into"))
                f.find(QStringLiteral("MIKOR"))->Value = QDate(2024, 10, 31);
            else
                f.find(QStringLiteral("MIKOR"))->Value = QDate(2024, 11, 1);
            return ado.Exec(rec->UpdSQL(), rec->Fields());
        };

        QVERIFY(!send());
        // Exactly one box: the refusal must not be followed by a second, general error message.
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, refusal());
        QCOMPARE(m_msgs->boxes[0].title, WageCloseTitle);
        QCOMPARE(registrations(t, tt.jegy), before);

        // The administrator's own statement meets the same refusal.
        DbConnection cnn;
        // A plain connection without the program's stored query or message handling, so the error
        // code seen is the database's own.
        QVERIFY(t.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QVERIFY(!cnn.execRaw(QStringLiteral("DELETE FROM TERMMOZG WHERE TERMMID = ?"), {october}));
        QCOMPARE(cnn.errors().value(0).nativeError, qint64(NativeCode::WageMonthClosed));
        QCOMPARE(registrations(t, tt.jegy), before);

        // Reopened, the very same change is made.
        QVERIFY(closeWageMonth(admin.ado(), 2024, 10, false).ok);
        // If the repeated change fails, the text printed below then holds only its own messages.
        m_msgs->clear();
        QVERIFY2(send(), qPrintable(m_msgs->texts()));
        QVERIFY(registrations(t, tt.jegy) != before);
    }

    // Only an administrator closes and reopens a month, in the unit and in
    // the database; each close and reopen is kept in the history with who did it.
    void closeIsForAdministrators_data() { engineRows(); }
    void closeIsForAdministrators()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        Workstation admin(t, QStringLiteral("ADMIN"), TestDb::AdminPassword);
        Workstation office(t, QStringLiteral("irodista"), QStringLiteral("Iroda-1"));
        // The history check below expects exactly four entries for 2019.3, so no other case may
        // close this month in the shared database.
        const int year = 2019;

        // The unit answers with notices in its result and shows no box itself; the caller has to
        // display them.
        WageClose r = closeWageMonth(office.ado(), year, 3, true);
        QVERIFY(!r.ok);
        QCOMPARE(r.notices, (Notices{{QStringLiteral("A bérhónapot csak rendszergazda zárhatja le vagy oldhatja fel!"),
                                      WageCloseTitle, Msg::Critical}}));
        // Nor does the database take it from an office account.
        CFieldList p;
        p.add(QStringLiteral("EV"), year, FieldType::Int16);
        p.add(QStringLiteral("HO"), 3, FieldType::Int16);
        p.add(QStringLiteral("ZARVA"), QStringLiteral("y"));
        p.add(QStringLiteral("ADATUM"), QString(), FieldType::Date);
        p.add(QStringLiteral("LOGIN"), QString());
        // Calls the stored query directly, past the check in closeWageMonth, so only the database
        // can refuse it.
        QVERIFY(!office.ado().Exec(QStringLiteral("rpc_UpdBerZaras"), p));
        QCOMPARE(office.ado().GetCnn().errors().value(0).nativeError, qint64(NativeCode::NoPermission));
        // The refused Exec may have raised a box, and the last check of this case wants none.
        m_msgs->clear();
        // Neither refused attempt has left a trace of the month.
        QVERIFY(!readWageMonth(office.ado(), year, 3).ever);

        r = closeWageMonth(admin.ado(), year, 3, true);
        QVERIFY(r.ok && r.changed);
        QCOMPARE(r.notices.size(), 1);
        QCOMPARE(r.notices[0].icon, Msg::Information);
        QVERIFY(r.notices[0].text.startsWith(QStringLiteral("A 2019. március havi bérek lezárva.")));
        // Read through the office session: the state of a month is open to users who may not
        // change it.
        WageMonth m = readWageMonth(office.ado(), year, 3);
        QVERIFY(m.read && m.closed);
        QCOMPARE(m.login, QStringLiteral("ADMIN"));
        // Twice is once; the office cannot reopen either.
        r = closeWageMonth(admin.ado(), year, 3, true);
        // Closing a closed month succeeds without a change. It also adds no history, or the count
        // of four below would not hold.
        QVERIFY(r.ok && !r.changed);
        QCOMPARE(r.notices[0].text, QStringLiteral("A 2019. március havi bérek már le vannak zárva."));
        QVERIFY(!closeWageMonth(office.ado(), year, 3, false).ok);
        QVERIFY(readWageMonth(admin.ado(), year, 3).closed);

        r = closeWageMonth(admin.ado(), year, 3, false);
        QVERIFY(r.ok && r.changed);
        QVERIFY(!readWageMonth(admin.ado(), year, 3).closed);

        // The history: the reopen, then the close, newest first, each with its login.
        CFieldList h;
        h.add(QStringLiteral("TABLA"), QStringLiteral("BERZARAS"));
        h.add(QStringLiteral("KULCS"), QStringLiteral("2019.3"));
        CArray a;
        // The close inserts a row and gives one entry for each of EV, HO and ZARVA; the reopen
        // changes ZARVA alone and gives one more.
        QCOMPARE(admin.ado().FillArray(QStringLiteral("rpc_GetValtozas"), h, a), 4);
        // The history is compared with the connection's user name, not with the plain ADMIN that
        // readWageMonth gives.
        const QString login = admin.ado().GetCnn().userName();
        QStringList got;
        // The array is indexed by column, then row. Columns 1 to 5 are the login, the kind of
        // change, the field, the old value and the new one.
        for (int i = 0; i < 4; ++i)
            got << QStringList{a[1][i].toString(), a[2][i].toString(), a[3][i].toString(), a[4][i].toString(), a[5][i].toString()}
                       .join(QLatin1Char('|'));
        QCOMPARE(got, (QStringList{login + "|Módosítás|ZARVA|y|n", login + "|Felvitel|EV||2019", login + "|Felvitel|HO||3",
                                   login + "|Felvitel|ZARVA||y"}));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // The price update recomputes the wages of open months and leaves those
    // of a closed month as they were paid, saying how many it left.
    void priceUpdateLeavesClosedMonths_data() { engineRows(); }
    void priceUpdateLeavesClosedMonths()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        Workstation admin(t, QStringLiteral("ADMIN"), TestDb::AdminPassword);
        Workstation office(t, QStringLiteral("irodista"), QStringLiteral("Iroda-1"));
        const TestTicket tt = addTestTicket(t, QStringLiteral("Bérváltozás %1").arg(++m_seq), 10, 1, 0);
        QVERIFY(tt.jegy > 0);
        // Paid at 10 Ft a piece: two in the closed September, one in October.
        QVERIFY(addRegistration(t, tt, 3, QStringLiteral("2023-09-12"), 5, 0));
        // The last day of the closed month, with the first open day in the next line, so a month
        // boundary off by one day would change the counts below.
        QVERIFY(addRegistration(t, tt, 4, QStringLiteral("2023-09-30"), 7, 1));
        QVERIFY(addRegistration(t, tt, 3, QStringLiteral("2023-10-01"), 8, 0));
        // Must follow the inserts: the closed month would refuse its own registrations.
        QVERIFY(closeWageMonth(admin.ado(), 2023, 9, true).ok);
        QVERIFY(t.adminSql(QStringLiteral("UPDATE TERMTETEL SET BER = 12 WHERE TERMTID = ?"), {tt.elem}));

        CFieldList fields;
        fields.add(QStringLiteral("TERMID"), tt.termek, FieldType::Int32);
        fields.add(QStringLiteral("EGYSAR"), 0.0, FieldType::Double);
        fields.add(QStringLiteral("ADATUM"), QString(), FieldType::Date);
        fields.add(QStringLiteral("LOGIN"), QString(), FieldType::Text);
        PriceUpdate r = updateProductPrice(office.ado(), fields);
        QVERIFY2(r.ok, qPrintable(m_msgs->texts()));
        // Only the October wage is recomputed, while the two of September are counted as left.
        QCOMPARE(r.wages, 1);
        QCOMPARE(r.wagesClosed, 2);
        QVERIFY(r.notices.contains(Notice{wagesRecomputedText(1), QStringLiteral("Bér módosítás"), Msg::Information}));
        QVERIFY(r.notices.contains(Notice{wagesClosedText(2), QStringLiteral("Bér módosítás"), Msg::Information}));
        DbRows rows;
        QVERIFY(t.adminSql(QStringLiteral("SELECT BER FROM TERMMOZG WHERE TERMJEGYID = ? ORDER BY TERMMID"), {tt.jegy}, &rows));
        QCOMPARE(rows.rows.size(), 3);
        // The September wages stay at the old rate, 5 x 10 and (7 - 1) x 10; October follows the
        // new one, 8 x 12 = 96.
        QCOMPARE(rows.rows[0][0].toDouble(), 50.0);
        QCOMPARE(rows.rows[1][0].toDouble(), 60.0);
        QCOMPARE(rows.rows[2][0].toDouble(), 96.0);

        // Once the month is reopened its wages follow the price too.
        QVERIFY(closeWageMonth(admin.ado(), 2023, 9, false).ok);
        r = updateProductPrice(office.ado(), fields);
        QVERIFY(r.ok);
        // Only the two September wages are counted this time: October already stands at 96, which
        // the rate of 12 gives again.
        QCOMPARE(r.wages, 2);
        QCOMPARE(r.wagesClosed, 0);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // A database from before the wage close gets it, with the history, from
    // the upgrade, keeping its data. On the server the history's role needs
    // the right to create roles once: without it nothing changes, and the
    // upgrade takes the right away again.
    void upgradeAddsCloseAndHistory_data() { engineRows(); }
    void upgradeAddsCloseAndHistory()
    {
        QFETCH(Engine, engine);
        // A database of its own, because this case drops tables, triggers and roles that the
        // shared ones need.
        TestDb t(engine, true);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        auto scalar = [&](const QString &sql) { return adminValue(t, sql); };
        const int customers = scalar(QStringLiteral("SELECT COUNT(*) FROM UGYFEL")).toInt();
        if (engine == Engine::Sqlite) {
            // The earlier file, opened as it is, without the program's rights.
            const QString name = QStringLiteral("regi_%1").arg(++m_seq);
            {
                // The inner block ends the lives of the connection and query objects before
                // removeDatabase, which warns of a connection still in use otherwise.
                QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                raw.setDatabaseName(t.settings({}, {}).database);
                QVERIFY(raw.open());
                QSqlQuery q(raw);
                // In LIKE an underscore matches any character, so the ! escapes it to mean itself.
                // Triggers with _KERES_ in their names are kept.
                QVERIFY(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name NOT LIKE '%!_KERES!_%' ESCAPE '!'")));
                QStringList triggers;
                // The names are collected first, because the same query object runs the drops and
                // would lose its result set.
                while (q.next())
                    triggers << q.value(0).toString();
                // Pins how many triggers are dropped: adding or removing one in the schema means
                // changing this number as well.
                QCOMPARE(triggers.size(), 30);
                for (const QString &tr : std::as_const(triggers))
                    QVERIFY(q.exec(QStringLiteral("DROP TRIGGER ") + tr));
                // The version is set back so that Upgrade finds work to do; dropping the tables
                // alone would leave it at the present number.
                for (const char *st : {"DROP TABLE ZVVALTOZAS", "DROP TABLE BERZARAS", "UPDATE ZVVERSION SET VERSION = 39"})
                    QVERIFY2(q.exec(QLatin1String(st)), st);
                raw.close();
            }
            QSqlDatabase::removeDatabase(name);
        } else {
            // The order matters: PostgreSQL does not drop a role that still owns objects, so the
            // schema goes first. CASCADE on the function also takes the triggers that call it.
            for (const QString &st : {QStringLiteral("DROP SCHEMA zv_valtozas CASCADE"),
                                      QStringLiteral("DROP ROLE \"zv_history@%1\"").arg(dbName(t)),
                                      QStringLiteral("DROP FUNCTION ZV_BERZARAS_ELLENOR() CASCADE"), QStringLiteral("DROP TABLE BERZARAS"),
                                      QStringLiteral("UPDATE ZVVERSION SET VERSION = 39")})
                QVERIFY2(serverSql(t, st), qPrintable(st));
        }
        // Written while there is no history, so this insert must not appear among the entries
        // checked after the upgrade.
        QVERIFY(t.adminSql(QStringLiteral("INSERT INTO UGYFEL (NEV) VALUES ('Régi ügyfél')")));

        DbConnection cnn;
        QVERIFY(t.connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        QString error;
        if (engine == Engine::Postgres) {
            // The first try lacks the right to create roles. It must fail as a whole: the version
            // stays 39 and to_regclass, which gives NULL for a missing table, finds no berzaras.
            QVERIFY(!DbInstaller::Upgrade(cnn, QString(), &error));
            QVERIFY2(error.contains(QStringLiteral("zv_history@")) && error.contains(QStringLiteral("CREATEROLE")), qPrintable(error));
            QCOMPARE(scalar(QStringLiteral("SELECT MAX(VERSION) FROM ZVVERSION")).toInt(), 39);
            QVERIFY(scalar(QStringLiteral("SELECT to_regclass('berzaras') IS NULL")).toBool());
            // Granted by the server administrator; the check after the upgrade expects the right
            // to be gone again.
            QVERIFY(serverSql(t, QStringLiteral("ALTER ROLE \"admin@%1\" CREATEROLE").arg(dbName(t))));
        }
        QVERIFY2(DbInstaller::Upgrade(cnn, t.settings({}, {}).workgroup, &error), qPrintable(error));
        // The second run meets a database that is already up to date and must succeed without
        // changing the version or the customers.
        QVERIFY2(DbInstaller::Upgrade(cnn, t.settings({}, {}).workgroup, &error), qPrintable(error));
        QCOMPARE(scalar(QStringLiteral("SELECT MAX(VERSION) FROM ZVVERSION")).toInt(), DbInstaller::ShippedVersion());
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM UGYFEL")).toInt(), customers + 1);
        if (engine == Engine::Postgres) {
            DbRows r;
            QVERIFY(serverSql(t, QStringLiteral("SELECT rolcreaterole FROM pg_roles WHERE rolname = 'admin@%1'").arg(dbName(t)), &r));
            QCOMPARE(r.rows.value(0).value(0).toBool(), false);
        }

        // The history records again, and a closed month is closed.
        Workstation admin(t, QStringLiteral("ADMIN"), TestDb::AdminPassword);
        QVERIFY(t.adminSql(QStringLiteral("UPDATE UGYFEL SET VAROS = 'Makó' WHERE NEV = 'Régi ügyfél'")));
        CFieldList h;
        h.add(QStringLiteral("TABLA"), QStringLiteral("UGYFEL"));
        h.add(QStringLiteral("KULCS"), scalar(QStringLiteral("SELECT UGYFID FROM UGYFEL WHERE NEV = 'Régi ügyfél'")).toString());
        CArray a;
        // One entry, for the town set just above.
        QCOMPARE(admin.ado().FillArray(QStringLiteral("rpc_GetValtozas"), h, a), 1);
        QCOMPARE(a[3][0].toString(), QStringLiteral("VAROS"));
        QCOMPARE(a[5][0].toString(), QStringLiteral("Makó"));
        const TestTicket tt = addTestTicket(t, QStringLiteral("Frissítés után"), 10, 1, 0);
        QVERIFY(tt.jegy > 0 && addRegistration(t, tt, 3, QStringLiteral("2024-11-05"), 2, 0));
        // November can be closed here without harm to the other cases, since this database is
        // theirs in no part.
        QVERIFY(closeWageMonth(admin.ado(), 2024, 11, true).ok);
        QVERIFY(!t.adminSql(QStringLiteral("DELETE FROM TERMMOZG WHERE TERMJEGYID = ?"), {tt.jegy}));
        // No semicolon means one row at most; together with the next check, exactly one
        // registration has survived the refused delete.
        QCOMPARE(registrations(t, tt.jegy).count(QLatin1Char(';')), 0);
        QVERIFY(!registrations(t, tt.jegy).isEmpty());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestWageClose)
#include "tst_wageclose.moc"
