// The change history on both engines: the database records every change of
// a business record field by field with its login, and nobody, not even an
// administrator, changes or deletes what it recorded; only administrators read it.
#include "CRecord.h"
#include "CRecordDef.h"
#include "ChangeHistory.h"
#include "DbFixture.h"
#include "MessageRecorder.h"
#include "TableCatalogue.h"

#include <QtTest>

using Engine = DbConnection::Engine;
// Lets an Engine be a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {

// One logged-in connection of its own. Several can be open on the same database at once, which is
// how a test plays two users working in turn.
struct Workstation
{
    AdoHarness h;
    Workstation(TestDb &db, const QString &user, const QString &password) : h(db.ini())
    {
        // Nothing after a failed login would mean anything, so the whole run ends here.
        if (h.logIn(user, password) != 0)
            qFatal("login failed");
    }
    CadminADO &ado() { return *h.ado; }
    // Read from the open connection, not from the constructor's argument; the expected history
    // rows are built with this name.
    QString login() { return h.ado->GetCnn().userName(); }
};

// The record is bound to the table but holds nothing yet: the caller goes on with InsertIni,
// UpdateIni or DeleteIni and then the matching Insert, Update or Delete. Find's result is used
// unchecked, so Tables().Build() must have run.
std::unique_ptr<CRecord> ticket(CadminADO &ado)
{
    auto rec = std::make_unique<CRecord>(ado);
    rec->ini(*Tables().Find(QStringLiteral("TERMJEGY")), 0);
    return rec;
}

// The history of one record as rpc_GetValtozas lists it: login, action,
// field, old, new; newest first.
QStringList history(CadminADO &ado, const QString &table, const QString &key)
{
    CFieldList p;
    p.add(QStringLiteral("TABLA"), table);
    p.add(QStringLiteral("KULCS"), key);
    CArray a;
    QStringList out;
    // The array is indexed by column first, then by row: a[0] is the time and a[1] to a[5] are the
    // login, action, field, old and new value.
    const int n = ado.FillArray(QStringLiteral("rpc_GetValtozas"), p, a);
    for (int i = 0; i < n; ++i) {
        // Every row has the database's time, to the second.
        if (!QDateTime::fromString(a[0][i].toString(), QStringLiteral("yyyy.MM.dd HH:mm:ss")).isValid())
            out << QStringLiteral("bad time: ") + a[0][i].toString();
        // A row becomes one string such as login|Módosítás|MENNY|10|12. The time is left out
        // because it differs from run to run; a malformed one has already added an extra entry,
        // which makes the comparison fail.
        out << QStringList{a[1][i].toString(), a[2][i].toString(), a[3][i].toString(), a[4][i].toString(), a[5][i].toString()}
                   .join(QLatin1Char('|'));
    }
    return out;
}

// On PostgreSQL the table sits in a schema of its own, so statements must name the schema; SQLite
// uses the bare name.
QString historyTable(Engine e)
{
    return e == Engine::Postgres ? QStringLiteral("zv_valtozas.ZVVALTOZAS") : QStringLiteral("ZVVALTOZAS");
}
}

// The databases are made once and shared by all tests, and the history in them cannot be emptied
// between tests. Tests therefore filter by a record's key or compare counts before and after, and
// do not expect a fixed total.
class TestHistory : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    // Exists only between init and cleanup, so the boxes a test sees are its own.
    MessageRecorder *m_msgs = nullptr;

    // Only for engines that initTestCase has put into the hash; any other would dereference a null
    // pointer. The data rows come from the same TestDb::engines() list.
    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }
    void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    // Counts with administrator rights, whichever user the test is about. A failed query gives -1,
    // which the caller's check for more than zero rows catches.
    int rows(TestDb &t)
    {
        DbRows r;
        return t.adminSql(QStringLiteral("SELECT COUNT(*) FROM ") + historyTable(t.engine()), {}, &r) ? r.rows[0][0].toInt() : -1;
    }

private slots:
    void initTestCase()
    {
        // Without this a missing but required server would merely shorten the engine list, and the
        // PostgreSQL rows would vanish unnoticed.
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        // Must come before the first ticket(), which looks its table up in this catalogue.
        Tables().Build();
        for (Engine e : TestDb::engines()) {
            auto *d = new TestDb(e);
            QVERIFY2(d->ok(), qPrintable(d->error()));
            // Two office accounts are needed to tell who made which change; the read-only one
            // serves the reading test.
            QVERIFY(d->addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
            QVERIFY(d->addUser(QStringLiteral("masodik"), QStringLiteral("office"), QStringLiteral("Iroda-2")));
            QVERIFY(d->addUser(QStringLiteral("olvaso"), QStringLiteral("readonly"), QStringLiteral("Olvas-1")));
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

    // A ticket entered, changed by two office workers in turn and deleted:
    // its history lists exactly those changes, newest first, each with its
    // fields' old and new values and who made it.
    void ticketHistory_data() { engineRows(); }
    // The first worker enters, changes and deletes the ticket, the second changes it in between,
    // and the administrator reads the history, as office accounts may not.
    void ticketHistory()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        Workstation a(t, QStringLiteral("irodista"), QStringLiteral("Iroda-1"));
        Workstation b(t, QStringLiteral("masodik"), QStringLiteral("Iroda-2"));
        Workstation admin(t, QStringLiteral("ADMIN"), TestDb::AdminPassword);

        // The history is fetched by this key, so the rows of the demo data and of other tests stay
        // out of the comparison.
        const int id = 9000;
        auto rec = ticket(a.ado());
        QVERIFY(rec->InsertIni());
        CFieldList &f = rec->Fields();
        f.find(QStringLiteral("TERMJEGYID"))->Value = id;
        f.find(QStringLiteral("UGYFID"))->Value = 1;
        f.find(QStringLiteral("TERMID"))->Value = 1;
        f.find(QStringLiteral("ANYAGKID"))->Value = 2;
        f.find(QStringLiteral("NYVDATUM"))->Value = QDate(2026, 3, 2);
        f.find(QStringLiteral("MENNY"))->Value = 10;
        f.find(QStringLiteral("HATARIDO"))->Value = QDate(2026, 3, 16);
        f.find(QStringLiteral("AR"))->Value = 1000.0;
        f.find(QStringLiteral("AFAK"))->Value = 27;
        f.find(QStringLiteral("FIZET"))->Value = QStringLiteral("n");
        f.find(QStringLiteral("SZAMLAZ"))->Value = QStringLiteral("n");
        f.find(QStringLiteral("MEGJ"))->Value = QStringLiteral("első");
        QVERIFY(rec->Insert());

        // The same key finds the ticket for both updates and for the delete.
        CFieldList key;
        key.add(QStringLiteral("TERMJEGYID"), id, FieldType::Int32);
        // Every step takes a new record object and loads the ticket afresh. Only the fields set
        // after UpdateIni differ from the database, so each update should leave two history rows,
        // one per changed field.
        auto first = ticket(a.ado());
        QVERIFY(first->UpdateIni(key));
        first->Fields().find(QStringLiteral("MENNY"))->Value = 12;
        first->Fields().find(QStringLiteral("MEGJ"))->Value = QStringLiteral("második");
        QVERIFY(first->Update());
        // Loaded after the first worker's update, so this change starts from MENNY 12 and must not
        // bring a row for it under the second login.
        auto second = ticket(b.ado());
        QVERIFY(second->UpdateIni(key));
        second->Fields().find(QStringLiteral("HATARIDO"))->Value = QDate(2026, 3, 20);
        second->Fields().find(QStringLiteral("AR"))->Value = 1250.5;
        QVERIFY(second->Update());
        // Deleted by the first worker again, so the delete rows carry that login although the
        // second made the last change.
        auto gone = ticket(a.ado());
        QVERIFY(gone->DeleteIni(key));
        QVERIFY(gone->Delete());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));

        const QString k = QString::number(id);
        const QString la = a.login(), lb = b.login();
        // Joins the parts in the same order as history() does, so the two lists can be compared as
        // text. Values and actions go through fromUtf8 because of their accented letters.
        auto row = [](const QString &login, const char *what, const char *field, const char *old, const char *now) {
            return QStringList{login, QString::fromUtf8(what), QLatin1String(field), QString::fromUtf8(old), QString::fromUtf8(now)}
                .join(QLatin1Char('|'));
        };
        // Built newest first: 12 rows for the delete, 2 for each of the two updates and 12 for the
        // insert, 28 in all. Within one action the fields keep the order in which they are listed
        // here.
        QStringList expected;
        // The delete: what the ticket held.
        for (const auto &[field, value] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"TERMJEGYID", "9000"}, {"UGYFID", "1"}, {"TERMID", "1"}, {"ANYAGKID", "2"}, {"NYVDATUM", "2026-03-02"},
                 {"MENNY", "12"}, {"HATARIDO", "2026-03-20"}, {"AR", "1250.5"}, {"AFAK", "27"}, {"FIZET", "n"},
                 {"SZAMLAZ", "n"}, {"MEGJ", "második"}})
            expected << row(la, "Törlés", field, value, "");
        // The second worker's update is the later one and so comes first. Values are compared as
        // the history gives them: 1000.0 reads 1000 and dates are in ISO form.
        expected << row(lb, "Módosítás", "HATARIDO", "2026-03-16", "2026-03-20") << row(lb, "Módosítás", "AR", "1000", "1250.5")
                 << row(la, "Módosítás", "MENNY", "10", "12") << row(la, "Módosítás", "MEGJ", "első", "második");
        // The insert rows must still show the first values, MENNY 10 and AR 1000, where the delete
        // rows show 12 and 1250.5: later changes do not touch what was recorded.
        for (const auto &[field, value] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"TERMJEGYID", "9000"}, {"UGYFID", "1"}, {"TERMID", "1"}, {"ANYAGKID", "2"}, {"NYVDATUM", "2026-03-02"},
                 {"MENNY", "10"}, {"HATARIDO", "2026-03-16"}, {"AR", "1000"}, {"AFAK", "27"}, {"FIZET", "n"},
                 {"SZAMLAZ", "n"}, {"MEGJ", "első"}})
            expected << row(la, "Felvitel", field, "", value);
        QCOMPARE(history(admin.ado(), QStringLiteral("TERMJEGY"), k), expected);
        // If both connections reported the same name, the comparison above would pass without
        // proving that changes are told apart by login.
        QVERIFY(la != lb);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // Nobody changes or deletes the history, nor reaches around the table's
    // rights; a refused statement leaves every row where it was.
    void historyCannotBeChanged_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("statements");  // the last one must be refused
        for (Engine e : TestDb::engines()) {
            const QString h = historyTable(e);
            const QString name = TestDb::engineName(e) + QLatin1Char(' ');
            // The administrator gets the same statements as the office worker, since the higher
            // role must not help here.
            for (const QString &user : {QStringLiteral("irodista"), QStringLiteral("ADMIN")}) {
                const QString who = name + user + QLatin1Char(' ');
                QTest::newRow(qPrintable(who + "delete")) << e << user << QStringList{QStringLiteral("DELETE FROM ") + h};
                QTest::newRow(qPrintable(who + "update"))
                    << e << user << QStringList{QStringLiteral("UPDATE ") + h + QStringLiteral(" SET LOGIN = 'senki'")};
                // A forged entry under a made-up login and date. Being able to add rows would make
                // the history as worthless as being able to change them.
                QTest::newRow(qPrintable(who + "insert"))
                    << e << user
                    << QStringList{QStringLiteral("INSERT INTO ") + h + QStringLiteral(" (TABLA, KULCS, MUVELET, MEZO, REGI, UJ, LOGIN, IDOPONT)"
                                                                          " VALUES ('UGYFEL', '1', 'M', 'NEV', 'a', 'b', 'senki', '2020-01-01 00:00:00')")};
            }
            if (e == Engine::Sqlite) {
                QTest::newRow(qPrintable(name + "ADMIN drop")) << e << QStringLiteral("ADMIN") << QStringList{QStringLiteral("DROP TABLE ZVVALTOZAS")};
                QTest::newRow(qPrintable(name + "ADMIN rename"))
                    << e << QStringLiteral("ADMIN") << QStringList{QStringLiteral("ALTER TABLE ZVVALTOZAS RENAME TO REGI_VALTOZAS")};
                // RAISE(IGNORE) in a BEFORE INSERT trigger skips the row without an error, so
                // later changes would go unrecorded and nobody would be told. Creating the trigger
                // must already fail.
                QTest::newRow(qPrintable(name + "ADMIN trigger on the history"))
                    << e << QStringLiteral("ADMIN")
                    << QStringList{QStringLiteral("CREATE TRIGGER NEM_NAPLOZ BEFORE INSERT ON ZVVALTOZAS BEGIN SELECT RAISE(IGNORE); END")};
                // A trigger of one's own gets no further than the statement itself.
                QTest::newRow(qPrintable(name + "ADMIN delete from a trigger"))
                    << e << QStringLiteral("ADMIN")
                    << QStringList{QStringLiteral("CREATE TRIGGER TORLO AFTER UPDATE OF MEGJ ON UGYFEL BEGIN DELETE FROM ZVVALTOZAS; END"),
                                   QStringLiteral("UPDATE UGYFEL SET MEGJ = 'x' WHERE UGYFID = 1")};
            } else {
                for (const QString &user : {QStringLiteral("irodista"), QStringLiteral("ADMIN")}) {
                    const QString who = name + user + QLatin1Char(' ');
                    QTest::newRow(qPrintable(who + "truncate")) << e << user << QStringList{QStringLiteral("TRUNCATE ") + h};
                    // CASCADE would take the table along with everything else in the schema.
                    QTest::newRow(qPrintable(who + "drop schema"))
                        << e << user << QStringList{QStringLiteral("DROP SCHEMA zv_valtozas CASCADE")};
                    // The role's name contains the database's name, which is known only in the
                    // test function; it fills in %1 there.
                    QTest::newRow(qPrintable(who + "become its owner"))
                        << e << user << QStringList{QStringLiteral("SET ROLE \"zv_history@%1\"")};
                    QTest::newRow(qPrintable(who + "call its function"))
                        << e << user << QStringList{QStringLiteral("SELECT zv_valtozas.naplo()")};
                }
                // Would switch off the triggers on the history table. In PostgreSQL only a table's
                // owner or a superuser may alter it, so this also shows that ADMIN is neither.
                QTest::newRow(qPrintable(name + "ADMIN alter")) << e << QStringLiteral("ADMIN")
                                                                << QStringList{QStringLiteral("ALTER TABLE ") + h + QStringLiteral(" DISABLE TRIGGER ALL")};
            }
        }
    }
    // Runs the statements one by one on a connection of the given user, then counts the history
    // rows again as administrator.
    void historyCannotBeChanged()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, user);
        QFETCH(QStringList, statements);
        TestDb &t = db(engine);
        const int before = rows(t);
        // With an empty table a delete that went through would leave the count as it was and prove
        // nothing.
        QVERIFY(before > 0);
        DbConnection cnn;
        // Only these two users are provided for: a data row with another name needs its password
        // added here.
        QVERIFY(t.connect(cnn, user, user == QLatin1String("ADMIN") ? TestDb::AdminPassword : QStringLiteral("Iroda-1")));
        const QString dbname = DbConnection::pgDatabaseName(t.settings({}, {}).database);
        for (int i = 0; i < statements.size(); ++i) {
            // Only a statement with a place for it gets the name, as arg() on text without a
            // marker prints a warning.
            const QString sql = statements[i].contains(QLatin1String("%1")) ? statements[i].arg(dbname) : statements[i];
            const bool ok = cnn.execRaw(sql);
            // All but the last are preparation and have to succeed. In the trigger case CREATE
            // TRIGGER passes and the UPDATE that sets the trigger off is the one refused.
            if (i + 1 < statements.size())
                QVERIFY2(ok, qPrintable(sql));
            else
                QVERIFY2(!ok, qPrintable(sql));
        }
        // The refused UPDATE on UGYFEL must not leave a history row of its own either, so the
        // count has to match exactly, not just be no smaller.
        QCOMPARE(rows(t), before);
        // The trigger was created for real in the shared database; left there, it would make later
        // changes of UGYFEL's MEGJ fail.
        if (engine == Engine::Sqlite)
            cnn.execRaw(QStringLiteral("DROP TRIGGER IF EXISTS TORLO"));
    }

    // Administrators read the history; the office and read-only accounts do not.
    void onlyAdministratorsRead_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("reads");
        for (Engine e : TestDb::engines()) {
            const QString name = TestDb::engineName(e) + QLatin1Char(' ');
            QTest::newRow(qPrintable(name + "admin")) << e << QStringLiteral("ADMIN") << TestDb::AdminPassword << true;
            QTest::newRow(qPrintable(name + "office")) << e << QStringLiteral("irodista") << QStringLiteral("Iroda-1") << false;
            QTest::newRow(qPrintable(name + "readonly")) << e << QStringLiteral("olvaso") << QStringLiteral("Olvas-1") << false;
        }
    }
    // The right to read is checked three ways that must agree: what MayRead tells the program, the
    // procedure call, and a plain SELECT on the table.
    void onlyAdministratorsRead()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, reads);
        TestDb &t = db(engine);
        DbConnection cnn;
        QVERIFY(t.connect(cnn, user, password));
        QCOMPARE(ChangeHistory::MayRead(cnn), reads);
        DbRows r;
        const bool ok = cnn.call(QStringLiteral("rpc_GetValtozas"), {{QStringLiteral("TABLA"), QStringLiteral("UGYFEL")},
                                                                   {QStringLiteral("KULCS"), QStringLiteral("1")}},
                                 &r);
        QCOMPARE(ok, reads);
        // The rows mean something only after a successful call. A refused one must fail for lack
        // of permission, so that a misspelt name or a lost connection does not pass as a refusal.
        if (reads)
            QVERIFY(!r.rows.isEmpty());  // the demo customer's insert
        else
            QCOMPARE(cnn.errors().value(0).nativeError, qint64(NativeCode::NoPermission));
        // Goes past the procedure, so the refusal has to come from the rights on the table as
        // well.
        QCOMPARE(cnn.execRaw(QStringLiteral("SELECT COUNT(*) FROM ") + historyTable(engine)), reads);
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
