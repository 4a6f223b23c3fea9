/*
 * Checks CListData from the outside: a CListDef goes in through ini, items join by AddItem,
 * AktItem chooses one, and then Insert, Update, Copy or Delete runs against a fake screen. The
 * screen logs its calls and keeps the field values it was handed, so a test can compare the order
 * of steps, the prepared record and the result. Tests that stop before any database work share one
 * offline harness, while the saving tests run once per engine through Station, on databases opened
 * in initTestCase. Message boxes land in m_msgs and status texts in g_status, both of which must
 * be in place before a list is used.
 */
#include "CKodSzotar.h"
#include "CListData.h"
#include "CListDef.h"
#include "CRecord.h"
#include "DbFixture.h"
#include "MessageRecorder.h"
#include "TableCatalogue.h"

#include <QtTest>
#include <functional>

using Engine = DbConnection::Engine;
// QTest keeps column values in QVariant, so Engine has to be a known metatype before
// addColumn<Engine> and QFETCH can use it. The macro must stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
const QString kTitle = QStringLiteral("Raroruzed Zaveduve Rendszer");
const QString kMsg = QStringLiteral("Az ügyfél adat");
// Static because the view factory set in initTestCase hands out its address, and FakeScreen reads
// the current text from it in the middle of a list action.
StatusRecorder g_status;

// A data screen that records what the list did with it and answers as the user would.
class FakeScreen : public IDataScreen
{
public:
    QStringList calls;
    QStringList status;      // status text at Load and at ShowModal
    CFieldList seen;         // the record's fields as ini got them
    bool answer = false;     // brendben
    // Runs inside ShowModal on the record that ini left behind, so whatever it changes comes after
    // the copy in seen was taken.
    std::function<void(CRecord &)> edit;  // the user's typing
    // Not owned. It needs every field name of the original record, because ini looks each one up
    // and writes through the result.
    CRecord *replacement = nullptr;       // handed back by ini when set

    void Load() override
    {
        calls << QStringLiteral("Load");
        // Sampled during the call, since the list changes the text again before the action ends
        // and a later look would show just the last one.
        status << g_status.texts[2];
    }
    void Unload() override { calls << QStringLiteral("Unload"); }
    void Refresh() override { calls << QStringLiteral("Refresh"); }
    void ini(CRecord *&record, bool bUpdate) override
    {
        calls << (bUpdate ? QStringLiteral("ini(true)") : QStringLiteral("ini(false)"));
        // Copied before the swap and before any typing, so tests see what the list itself
        // prepared. In updateSaves this still holds "Régi Kft." after the edit has put "Új Kft."
        // in the record.
        seen = record->Fields();
        if (replacement) {
            for (const CField &f : record->Fields())
                replacement->Fields().find(f.Name)->Value = f.Value;
            // The parameter is a reference to the caller's pointer, so this assignment makes the
            // list go on with the other record. The values were moved over by name first, so the
            // prepared data is not lost.
            record = replacement;
        }
        // Taken after the swap, so the edit in ShowModal reaches the record that will be saved.
        // ShowModal with an edit therefore depends on ini having run.
        m_record = record;
    }
    void ShowModal() override
    {
        calls << QStringLiteral("ShowModal");
        status << g_status.texts[2];
        if (edit)
            edit(*m_record);
    }
    bool brendben() const override { return answer; }

private:
    CRecord *m_record = nullptr;
};

// A screen that runs the opener's save on each OK, as the data screens do:
// the user types, presses OK, and after a refusal types again or cancels.
class ConfirmingScreen : public FakeScreen
{
public:
    bool onConfirm = true;  // whether it takes the save at all
    // An upper limit: the loop in ShowModal ends earlier when a save succeeds. Running out of
    // attempts stands for the user's cancel.
    int attempts = 1;       // OKs the user presses before giving up
    std::function<bool()> save;
    // Counts calls that pass an empty function, which is how the list withdraws its save from the
    // screen.
    int saveTakenBack = 0;

    bool SaveOnConfirm(std::function<bool()> s) override
    {
        // False tells the list that this screen will not run the save, so the list has to do it
        // after the screen has closed. Such a refusal is not counted in saveTakenBack.
        if (!onConfirm)
            return false;
        if (!s)
            ++saveTakenBack;
        save = std::move(s);
        return true;
    }
    void ShowModal() override
    {
        FakeScreen::ShowModal();
        // Leaves answer as the test set it, so brendben reports a plain OK or cancel just as in
        // FakeScreen.
        if (!onConfirm)
            return;
        // From here a successful save is what makes the answer true. Without the reset, a true
        // value set by the test would skip the loop and no save would run.
        answer = false;
        // With two attempts and a writer answering false then true, the first pass types "Kísérlet
        // 1" and is refused, the second types "Kísérlet 2" and is saved, and brendben then gives
        // true.
        for (int i = 0; i < attempts && !answer; ++i) {
            typed = QStringLiteral("Kísérlet %1").arg(i + 1);
            record->Fields().find(QStringLiteral("NEV"))->Value = typed;
            // The first test guards against calling an empty std::function, which would throw.
            // With no save handed over, the OK counts as refused.
            answer = save && save();
        }
    }
    void ini(CRecord *&r, bool bUpdate) override
    {
        // The base runs first because it may replace r. The pointer kept below is then the final
        // record, and it needs its own member since the base's m_record is private.
        FakeScreen::ini(r, bUpdate);
        record = r;
    }
    QString typed;
    CRecord *record = nullptr;
};

class FakeBound : public IBoundControl
{
public:
    QString tag;
    // Stays 0 until the list asks for a refill, so cleanUp can tell one refresh from none and from
    // two.
    int refills = 0;
    QString Tag() const override { return tag; }
    void Refill() override { ++refills; }
};

// List data whose rights object answers with a chosen mask.
class RightsListData : public CListData
{
public:
    RightsListData(CadminADO &ado, quint8 rights) : CListData(ado), m_rights(rights) {}

protected:
    // Ignores the object name and asks nobody, so the rights of a list depend neither on a login
    // nor on a database.
    quint8 ObjectPermis(const QString &) const override { return m_rights; }

private:
    quint8 m_rights;
};

// The customer list as the menu builds it.
void customerList(CListDef &def)
{
    // Order matters to the tests: three parameters are added here, so one that a test adds
    // afterwards is found at index 3. None of the three gets a type, which leaves them as text,
    // and KeyType applies to the key added just before it.
    def.PermisSourceName = QStringLiteral("UGYFEL");
    def.RecordDef = Tables().Find(QStringLiteral("UGYFEL"));
    def.RecordMsg(kMsg);
    def.AddParam(QStringLiteral("UGYFELNEV"));
    def.AddParam(QStringLiteral("VAROS"));
    def.AddParam(QStringLiteral("TIPUS"));
    def.AddKey(QStringLiteral("UGYFID"));
    def.KeyType(FieldType::Int32);
}

// QTest checks the static type of each value against its column, so a text in a QVariant column
// must be passed as a QVariant and not as a QString.
QVariant str(const QString &s) { return s; }
}

class TestListData : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    // Replaced for every test function and data row by init, so box counts start from zero each
    // time.
    MessageRecorder *m_msgs = nullptr;
    QTemporaryDir m_dir;
    // Declared between the directory and the harness, so destruction runs backwards: harness
    // first, then the ini, then the directory that holds its path.
    std::unique_ptr<CIniFile> m_offlineIni;
    std::unique_ptr<AdoHarness> m_offline;  // no database: for paths that never reach it

    // Dereferences without a check, which holds because the data rows and initTestCase take their
    // engines from the same TestDb::engines().
    TestDb &db(Engine e) { return *m_dbs.value(int(e)); }
    void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    int customer(TestDb &t, const QString &name)
    {
        DbRows r;
        // COALESCE turns the NULL that MAX gives on an empty table into 0, so the first customer
        // gets key 1; after a highest key of 7 the next is 8.
        if (!t.adminSql(QStringLiteral("SELECT COALESCE(MAX(UGYFID), 0) + 1 FROM UGYFEL"), {}, &r))
            qFatal("customer key");
        const int id = r.rows[0][0].toInt();
        // The fixed city matters to copySaves, which expects "Szeged" in the copied record.
        if (!t.adminSql(QStringLiteral("INSERT INTO UGYFEL (UGYFID, TIPUS, NEV, VAROS) VALUES (?, '2', ?, 'Szeged')"), {id, name}))
            qFatal("customer");
        return id;
    }
    QVariant stored(TestDb &t, int id, const QString &col)
    {
        DbRows r;
        // The column name is put into the SQL text because a placeholder can stand for a value but
        // not for a column. The key still goes through a placeholder.
        t.adminSql(QStringLiteral("SELECT %1 FROM UGYFEL WHERE UGYFID = ?").arg(col), {id}, &r);
        // The marker keeps a deleted row apart from a row whose column is empty, which deleteAsks
        // relies on.
        return r.rows.isEmpty() ? QVariant(QStringLiteral("<nincs>")) : r.rows[0][0];
    }
    int countNamed(TestDb &t, const QString &name)
    {
        DbRows r;
        t.adminSql(QStringLiteral("SELECT COUNT(*) FROM UGYFEL WHERE NEV = ?"), {name}, &r);
        // COUNT(*) gives a row even when nothing matches, so no row at all means the query failed.
        // The -1 keeps that from passing as the expected 0 of a cancelled insert.
        return r.rows.isEmpty() ? -1 : r.rows[0][0].toInt();
    }
    // A logged-in workstation with the customer list and its one item.
    struct Station
    {
        // Declared before list, so the list is destroyed first. Its release may still reload a
        // dictionary section through this connection, as cleanUp shows.
        AdoHarness h;
        CListDef def;
        std::unique_ptr<CListData> list;
        explicit Station(TestDb &t, FakeScreen &screen, IBoundControl *bound = nullptr) : h(t.ini())
        {
            // A failed QVERIFY would leave just this constructor and let the test run on with half
            // a station, so failures here end the whole run.
            if (h.logIn(QStringLiteral("irodista"), QStringLiteral("Iroda-1")) != 0)
                qFatal("login failed");
            customerList(def);
            list = std::make_unique<CListData>(*h.ado);
            if (!list->ini(def, bound))
                qFatal("ini");
            // Rights 0 means the item takes those of the list, which come from the logged-in user.
            // AktItem must follow, since the actions work on the chosen item.
            list->AddItem(QStringLiteral("UGYFEL"), &screen, *Tables().Find(QStringLiteral("UGYFEL")), 0, kMsg);
            list->AktItem(QStringLiteral("UGYFEL"));
        }
    };

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        // Must come before the tests, because they dereference what Tables().Find gives them
        // without checking it.
        Tables().Build();
        CStatusBar::setViewFactory([] { return &g_status; });
        m_offlineIni = std::make_unique<CIniFile>(m_dir.filePath(QStringLiteral("zaveduve.ini")));
        m_offline = std::make_unique<AdoHarness>(*m_offlineIni);
        for (Engine e : TestDb::engines()) {
            auto *d = new TestDb(e, false);
            QVERIFY2(d->ok(), qPrintable(d->error()));
            // The same name and password that Station logs in with; the two places have to change
            // together.
            QVERIFY(d->addUser(QStringLiteral("irodista"), QStringLiteral("office"), QStringLiteral("Iroda-1")));
            m_dbs.insert(int(e), d);
        }
    }
    void cleanupTestCase()
    {
        qDeleteAll(m_dbs);
        // An empty factory stops later status output from reaching g_status once the tests are
        // over.
        CStatusBar::setViewFactory({});
    }
    // QTest calls init and cleanup around every data row as well, so no message from one row can
    // count in the next.
    void init() { m_msgs = new MessageRecorder; }
    void cleanup() { delete m_msgs; }

    // Reading RecordMsg rewinds: a definition read twice gives the same lists.
    void listDefinition()
    {
        CListDef def;
        // A definition with no parameters answers with the empty end mark at once.
        QCOMPARE(def.Param(), QString());
        def.AddParam(QStringLiteral("UGYFID"));
        def.ParamType(FieldType::Int32);
        def.AddParam(QStringLiteral("NEV"));
        def.AddKey(QStringLiteral("TERMID"));
        def.KeyType(FieldType::Int32);
        def.RecordMsg(QStringLiteral("A termék adat"));
        // The second pass proves the rewind: after the first one both lists stand at their end, so
        // without RecordMsg moving them back Param would give "" where "UGYFID" is expected.
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(def.RecordMsg(), QStringLiteral("A termék adat"));
            QCOMPARE(def.Param(), QStringLiteral("UGYFID"));
            // Belongs to the parameter that Param has just returned, so the two have to be read as
            // a pair and in this order.
            QCOMPARE(def.ParamType(), quint8(FieldType::Int32));
            QCOMPARE(def.Param(), QStringLiteral("NEV"));
            // NEV was added without a type, so this pins text as the default.
            QCOMPARE(def.ParamType(), quint8(FieldType::Text));
            QCOMPARE(def.Param(), QString());
            // Reading past the end goes on giving "" and does not wrap round to the first
            // parameter.
            QCOMPARE(def.Param(), QString());
            QCOMPARE(def.Key(), QStringLiteral("TERMID"));
            QCOMPARE(def.KeyType(), quint8(FieldType::Int32));
            QCOMPARE(def.Key(), QString());
        }
    }

    void iniByRights_data()
    {
        QTest::addColumn<int>("rights");
        QTest::addColumn<bool>("opens");
        // Bit 1 is the read right and it alone decides whether the list opens: 1 has it, while 14
        // = 15 - 1 has all the other bits and is still refused.
        QTest::newRow("all") << 15 << true;
        QTest::newRow("read only") << 1 << true;
        QTest::newRow("everything but read") << 14 << false;
        QTest::newRow("none") << 0 << false;
    }
    void iniByRights()
    {
        QFETCH(int, rights);
        QFETCH(bool, opens);
        CListDef def;
        customerList(def);
        def.AddParam(QStringLiteral("EV"));
        def.ParamType(FieldType::Int16);
        RightsListData list(*m_offline->ado, quint8(rights));
        QCOMPARE(list.ini(def), opens);
        // The mask is kept even when ini refuses, so a caller can still ask what the rights were.
        QCOMPARE(list.ListPermis(), quint8(rights));
        // ini refuses without a message box; telling the user is left to the caller.
        QVERIFY(m_msgs->boxes.isEmpty());
        QCOMPARE(list.Inserting(), opens);
        QCOMPARE(list.Updating(), opens);
        if (!opens) {
            // A refused ini takes nothing over from the definition, so there are no half-filled
            // lists to work with.
            QVERIFY(list.Params().isEmpty());
            QVERIFY(list.Keys().isEmpty());
            QCOMPARE(list.RecordMsg(), QString());
            return;
        }
        QCOMPARE(list.RecordMsg(), kMsg);
        QCOMPARE(list.Params().size(), 4);
        // Index 3 follows the three parameters from customerList.
        const CField &ev = list.Params().at(3);
        QCOMPARE(ev.Name, QStringLiteral("EV"));
        QCOMPARE(ev.Tipus, quint8(FieldType::Int16));
        for (const CField &p : list.Params()) {
            // Every filter starts as an empty string whatever its declared type, so even the
            // 16-bit EV holds "" and not 0.
            QCOMPARE(p.Value, QVariant(QString()));
            QCOMPARE(p.Value.metaType().id(), QMetaType::QString);
            QCOMPARE(p.Permis, quint8(2));
        }
        QCOMPARE(list.Keys().size(), 1);
        QCOMPARE(list.Keys().at(0).Tipus, quint8(FieldType::Int32));
        // The same definition opens a second list just the same.
        RightsListData again(*m_offline->ado, quint8(rights));
        // def has already been read to its end by the first list, so this opens properly thanks to
        // the rewind.
        QVERIFY(again.ini(def));
        QCOMPARE(again.Params().size(), 4);
    }

    void addItemRights_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("record");
        // The list's own mask is 5, and 0 is the one value that means "use that".
        QTest::newRow("0 takes the list's rights") << 0 << 5;
        // The item's mask replaces the list's and is not combined with it: with 5 and 9, an OR
        // would give 13 and an AND 1, but the record gets 9.
        QTest::newRow("own mask") << 9 << 9;
        // An item may hold more rights than its list, as 15 is not cut down to 5.
        QTest::newRow("own full mask") << 15 << 15;
    }
    void addItemRights()
    {
        QFETCH(int, given);
        QFETCH(int, record);
        CListDef def;
        customerList(def);
        RightsListData list(*m_offline->ado, 5);
        QVERIFY(list.ini(def));
        FakeScreen screen;
        list.AddItem(QStringLiteral("UGYFEL"), &screen, *Tables().Find(QStringLiteral("UGYFEL")), quint16(given), kMsg);
        QVERIFY(list.AktItem(QStringLiteral("UGYFEL")));
        QCOMPARE(list.Record()->Permis(), quint8(record));
        QCOMPARE(list.Record()->Name(), QStringLiteral("UGYFEL"));
        QCOMPARE(list.Screen(), &screen);
    }

    void aktItem()
    {
        CListDef def;
        customerList(def);
        CListData list(*m_offline->ado);
        QVERIFY(list.ini(def));
        FakeScreen termek, tetel;
        list.AddItem(QStringLiteral("TERMEK"), &termek, *Tables().Find(QStringLiteral("TERMEK")), 0, QStringLiteral("A termék adat"));
        list.AddItem(QStringLiteral("TERMTETEL"), &tetel, *Tables().Find(QStringLiteral("TERMTETEL")), 0,
                     QStringLiteral("A terméktétel adat"));
        QCOMPARE(list.RecordMsg(), kMsg);  // the definition's until an item is chosen
        QVERIFY(list.AktItem(QStringLiteral("TERMTETEL")));
        QCOMPARE(list.RecordMsg(), QStringLiteral("A terméktétel adat"));
        QCOMPARE(list.Record()->Name(), QStringLiteral("TERMTETEL"));
        // Kept as a pointer so the check after the failed AktItem proves it is the same object,
        // not just one with the same name.
        CRecord *chosen = list.Record();

        // An unknown name changes one thing: GetItem gives the failed name. Record, screen and
        // message stay with the item chosen before, so callers must look at the return value and
        // not at GetItem.
        QVERIFY(!list.AktItem(QStringLiteral("TERMEKEK")));
        QCOMPARE(list.GetItem(), QStringLiteral("TERMEKEK"));
        QCOMPARE(list.Record(), chosen);
        QCOMPARE(list.Screen(), &tetel);
        QCOMPARE(list.RecordMsg(), QStringLiteral("A terméktétel adat"));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text,
                 QStringLiteral("Hibakód: 0  \r\r\rAz CListData::AktItem() nem futott le!!! Valószínű hibás Item név."));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Fejlesztői hibaüzenet"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkOnly);
    }

    // A missing right stops the action with its message before the screen is loaded.
    void rightsRefused_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("message");
        // Each mask is 15 less one bit: 14 lacks 1 (read), 11 lacks 4 (insert), 7 lacks 8
        // (delete). The texts start with a space because the item's record message is put in front
        // of them.
        QTest::newRow("update without read") << "Update" << 14 << " adatok olvasásához nincs jogosultsága!";
        QTest::newRow("insert without insert") << "Insert" << 11 << " felvételére nincs jogosultsága!";
        QTest::newRow("copy without insert") << "Copy" << 11 << " felvételére nincs jogosultsága!";
        QTest::newRow("delete without delete") << "Delete" << 7 << " törlésére nincs jogosultsága";
    }
    void rightsRefused()
    {
        QFETCH(QString, action);
        QFETCH(int, mask);
        QFETCH(QString, message);
        CListDef def;
        customerList(def);
        CListData list(*m_offline->ado);
        QVERIFY(list.ini(def));
        FakeScreen screen;
        // The mask goes to the item, not to the list, so ini still succeeds and the refusal comes
        // from the action's own check.
        list.AddItem(QStringLiteral("UGYFEL"), &screen, *Tables().Find(QStringLiteral("UGYFEL")), quint16(mask), kMsg);
        QVERIFY(list.AktItem(QStringLiteral("UGYFEL")));
        // Keys are passed as a flat list of name and value in turn, here one pair.
        const QVariantList key{QStringLiteral("UGYFID"), QStringLiteral("1")};
        // Starts true so that the expected false has to come from the action itself.
        bool result = true;
        if (action == QLatin1String("Update"))
            result = list.Update(key);
        else if (action == QLatin1String("Insert"))
            result = list.Insert();
        else if (action == QLatin1String("Copy"))
            result = list.Copy(key);
        else
            result = list.Delete(key, QStringLiteral("Törölni akarja?"));
        QVERIFY(!result);
        QVERIFY(screen.calls.isEmpty());
        QVERIFY(!list.Changed());
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, kMsg + message);
        QCOMPARE(m_msgs->boxes[0].title, kTitle);
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Question);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkOnly);
    }

    // Keys are stored before the rights check, so a refused Update shows what was stored.
    void keyConversions_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("32-bit from text") << 3 << str("42") << QVariant(42);
        // The number is stored as an int, so a double from the caller does not stay a double.
        QTest::newRow("32-bit from a number") << 3 << QVariant(42.0) << QVariant(42);
        QTest::newRow("32-bit negative") << 3 << str("-7") << QVariant(-7);
        QTest::newRow("text unchanged") << 8 << str("0042") << str("0042");
        // A text key is stored as it was given, so a number stays a number and is not turned into
        // "42".
        QTest::newRow("text keeps a number") << 8 << QVariant(42) << QVariant(42);
        // Key types other than 32-bit and text are not stored in these rows: the key keeps the ""
        // it got from ini, and the given value is dropped without a message.
        QTest::newRow("double untouched") << 5 << str("1,5") << str("");
        QTest::newRow("date untouched") << 7 << str("2024.09.02") << str("");
        QTest::newRow("16-bit untouched") << 2 << str("7") << str("");
    }
    void keyConversions()
    {
        QFETCH(int, type);
        QFETCH(QVariant, given);
        QFETCH(QVariant, stored);
        CListDef def;
        def.PermisSourceName = QStringLiteral("UGYFEL");
        def.AddKey(QStringLiteral("K"));
        def.KeyType(quint8(type));
        CListData list(*m_offline->ado);
        QVERIFY(list.ini(def));
        FakeScreen screen;
        // 14 lacks the read bit, so Update stops right after storing the keys and no database is
        // needed.
        list.AddItem(QStringLiteral("UGYFEL"), &screen, *Tables().Find(QStringLiteral("UGYFEL")), 14, kMsg);
        list.AktItem(QStringLiteral("UGYFEL"));
        QVERIFY(!list.Update({QStringLiteral("K"), given}));
        const QVariant v = list.Keys().value(QStringLiteral("K"));
        // The types are compared separately because QVariant finds equal numbers of different
        // types equal, so a stored 42.0 would pass for 42.
        QCOMPARE(v.metaType(), stored.metaType());
        QCOMPARE(v, stored);
    }

    // A key value that is no number, or a name that is not a key: a developer
    // message, and the action stops before anything else.
    void badKeys_data()
    {
        QTest::addColumn<QVariantList>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a number") << QVariantList{QStringLiteral("UGYFID"), QStringLiteral("x")}
                                      << "Hibakód: 13  \rTípuseltérés: a(z) 'UGYFID' kulcs értéke 'x'.\r\r( CListData::Update() function )";
        // An empty text is refused like any other text that is no number; it does not count as 0.
        QTest::newRow("empty") << QVariantList{QStringLiteral("UGYFID"), QString()}
                               << "Hibakód: 13  \rTípuseltérés: a(z) 'UGYFID' kulcs értéke ''.\r\r( CListData::Update() function )";
        QTest::newRow("not a key") << QVariantList{QStringLiteral("NEV"), QStringLiteral("x")}
                                   << "Hibakód: 5  \rA(z) 'NEV' nem kulcsa a listának.\r\r( CListData::Update() function )";
    }
    void badKeys()
    {
        QFETCH(QVariantList, key);
        QFETCH(QString, message);
        CListDef def;
        customerList(def);
        CListData list(*m_offline->ado);
        QVERIFY(list.ini(def));
        FakeScreen screen;
        // With 14 the rights check would also refuse. A single box with the key message therefore
        // proves that the key check comes first and ends the action.
        list.AddItem(QStringLiteral("UGYFEL"), &screen, *Tables().Find(QStringLiteral("UGYFEL")), 14, kMsg);
        list.AktItem(QStringLiteral("UGYFEL"));
        QVERIFY(!list.Update(key));
        QCOMPARE(m_msgs->boxes.size(), 1);  // no rights message after it
        QCOMPARE(m_msgs->boxes[0].text, message);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Fejlesztői hibaüzenet"));
    }

    // Presets of a new ticket: literals converted by the field's type, names copied from the filters.
    void paramSet_data()
    {
        // A preset that starts with "@" is a literal for the field; without it the preset names a
        // filter whose present value is copied.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QVariant>("value");
        // 63 characters long, so it has to lose 13 to fit the 50 that MEGJ takes.
        const QString sixty = QStringLiteral("Ötvenkarakteres megjegyzés, amely itt még folytatódik és tovább");
        QTest::newRow("text literal cut at 50") << "MEGJ" << QStringLiteral("@") + sixty << str(sixty.left(50));
        // The "@" is not part of the length: 51 characters go in and all 50 of the text are kept.
        QTest::newRow("text literal of 50") << "MEGJ" << QStringLiteral("@") + sixty.left(50) << str(sixty.left(50));
        QTest::newRow("empty literal") << "MEGJ" << "@" << str("");
        // The decimal sign in a literal is a comma, so "12,5" becomes 12.5.
        QTest::newRow("double literal") << "AR" << "@12,5" << QVariant(12.5);
        QTest::newRow("32-bit literal") << "TERMID" << "@1234" << QVariant(1234);
        // The value arrives as an int variant although the field is 16-bit, and the type check
        // below holds it to that.
        QTest::newRow("16-bit literal") << "AFAK" << "@27" << QVariant(27);
        // Date literals are not converted and give no message; the field stays "".
        QTest::newRow("date literal untouched") << "HATARIDO" << "@2024.09.02" << str("");
        QTest::newRow("from a filter") << "UGYFID" << "UGYFID" << QVariant(901);
        QTest::newRow("from an empty filter") << "MEGJ" << "SZLATIP" << str("");
    }
    void paramSet()
    {
        QFETCH(QString, field);
        QFETCH(QString, preset);
        QFETCH(QVariant, value);
        CListDef def;
        def.PermisSourceName = QStringLiteral("TERMJEGY");
        def.AddParam(QStringLiteral("UGYFID"));
        def.ParamType(FieldType::Int32);
        def.AddParam(QStringLiteral("SZLATIP"));
        CListData list(*m_offline->ado);
        QVERIFY(list.ini(def));
        // Set after ini, because ini is what creates the list's filters with their "" values. This
        // 901 is what the "from a filter" row expects.
        list.Params().find(QStringLiteral("UGYFID"))->Value = 901;
        FakeScreen screen;
        list.AddItem(QStringLiteral("TERMJEGY"), &screen, *Tables().Find(QStringLiteral("TERMJEGY")), 0, QStringLiteral("A termékjegy adat"));
        list.AktItem(QStringLiteral("TERMJEGY"));
        QVERIFY(!list.Insert({field, preset}));  // cancelled: nothing saved
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        // The full order of an insert. The false in ini marks a new record, and Unload follows
        // even though the user cancelled.
        QCOMPARE(screen.calls, QStringList({"Load", "Refresh", "ini(false)", "ShowModal", "Unload"}));
        const QVariant v = screen.seen.value(field);
        QCOMPARE(v.metaType(), value.metaType());
        QCOMPARE(v, value);
        QCOMPARE(screen.seen.value(QStringLiteral("NYVDATUM")), QVariant(QString()));  // the rest stays ""
    }

    // A literal that does not fit its field stops the insert before the screen gets the record.
    void paramSetBadLiteral()
    {
        CListDef def;
        def.PermisSourceName = QStringLiteral("TERMJEGY");
        CListData list(*m_offline->ado);
        QVERIFY(list.ini(def));
        FakeScreen screen;
        // With the user's OK set, the false result of Insert cannot come from a cancel.
        screen.answer = true;
        list.AddItem(QStringLiteral("TERMJEGY"), &screen, *Tables().Find(QStringLiteral("TERMJEGY")), 0, QStringLiteral("A termékjegy adat"));
        list.AktItem(QStringLiteral("TERMJEGY"));
        // 70000 is more than any 16-bit number can hold (at most 65535 unsigned), so the
        // conversion has to fail.
        QVERIFY(!list.Insert({QStringLiteral("AFAK"), QStringLiteral("@70000")}));
        // Load and Refresh come before the presets are worked out, so a bad literal is found with
        // the screen already loaded. Unload must still run, while ini and ShowModal must not.
        QCOMPARE(screen.calls, QStringList({"Load", "Refresh", "Unload"}));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Fejlesztői hibaüzenet"));
        QVERIFY(!list.Changed());
    }

    // Insert without presets: every field "", whatever the record held; with
    // Inserting off the confirmation is the result and nothing is written.
    void insertWithoutPresetsNotSaving()
    {
        CListDef def;
        customerList(def);
        CListData list(*m_offline->ado);
        QVERIFY(list.ini(def));
        FakeScreen screen;
        screen.answer = true;
        list.AddItem(QStringLiteral("UGYFEL"), &screen, *Tables().Find(QStringLiteral("UGYFEL")), 0, kMsg);
        list.AktItem(QStringLiteral("UGYFEL"));
        // Old values in each field show that Insert clears the record itself and does not rely on
        // finding it blank.
        for (CField &f : list.Record()->Fields())
            f.Value = QStringLiteral("régi");
        // Comes after ini, which switches Inserting on when the list opens.
        list.Inserting(false);
        QVERIFY(list.Insert());
        QVERIFY(list.Changed());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));  // no database was asked
        // The loading text is up during Load and has to be back to Ready before the screen is
        // shown, or the user would see it for as long as the screen stays open.
        QCOMPARE(screen.status, QStringList({QStringLiteral("Adatmegjelenítő képernyő betöltése..."), CStatusBar::Ready}));
        QCOMPARE(screen.seen.size(), 14);
        for (const CField &f : screen.seen)
            QVERIFY2(f.Value.metaType().id() == QMetaType::QString && f.Value.toString().isEmpty(), qPrintable(f.Name));
    }

    void updateSaves_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("saving");  // Updating
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("written");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            // The columns show the rule: the result follows the user's answer alone, while the row
            // is written when the answer and the saving flag are both true.
            QTest::newRow(qPrintable(n + " confirmed")) << e << true << true << true << true;
            QTest::newRow(qPrintable(n + " cancelled")) << e << false << true << false << false;
            QTest::newRow(qPrintable(n + " confirmed, caller saves")) << e << true << false << true << false;
            QTest::newRow(qPrintable(n + " cancelled, caller saves")) << e << false << false << false << false;
        }
    }
    void updateSaves()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, answer);
        QFETCH(bool, saving);
        QFETCH(bool, result);
        QFETCH(bool, written);
        TestDb &t = db(engine);
        const int id = customer(t, QStringLiteral("Régi Kft."));
        FakeScreen screen;
        screen.answer = answer;
        // Typing happens in the cancelled rows too, so an unchanged database proves that the edit
        // was dropped.
        screen.edit = [](CRecord &r) { r.Fields().find(QStringLiteral("NEV"))->Value = QStringLiteral("Új Kft."); };
        Station s(t, screen);
        s.list->Updating(saving);
        QCOMPARE(s.list->Update({QStringLiteral("UGYFID"), QString::number(id)}), result);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(screen.calls, QStringList({"Load", "Refresh", "ini(true)", "ShowModal", "Unload"}));
        QCOMPARE(screen.seen.value(QStringLiteral("NEV")).toString(), QStringLiteral("Régi Kft."));
        // The key was passed as text and is kept as an int, as the key's type asks.
        QCOMPARE(s.list->Keys().value(QStringLiteral("UGYFID")), QVariant(id));
        // Changed is set even when the caller does the saving, because it follows the user's OK
        // and not the write.
        QCOMPARE(s.list->Changed(), result);
        QCOMPARE(stored(t, id, QStringLiteral("NEV")).toString(), written ? QStringLiteral("Új Kft.") : QStringLiteral("Régi Kft."));
    }

    // The screen may hand back another record object: that one is saved.
    void screenReplacesRecord_data() { engineRows(); }
    void screenReplacesRecord()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        const int id = customer(t, QStringLiteral("Csere Bt."));
        FakeScreen screen;
        screen.answer = true;
        Station s(t, screen);
        // Built on the station's connection and declared after it, so it is destroyed while that
        // connection still exists.
        CRecord other(*s.h.ado);
        other.ini(*Tables().Find(QStringLiteral("UGYFEL")), 0);
        screen.replacement = &other;
        screen.edit = [](CRecord &r) { r.Fields().find(QStringLiteral("VAROS"))->Value = QStringLiteral("Algyő"); };
        CFieldList k{{QStringLiteral("UGYFID"), id, FieldType::Int32}};
        QVERIFY(other.Load(k));  // the replacement carries its own snapshot
        QVERIFY(s.list->Update({QStringLiteral("UGYFID"), QString::number(id)}));
        // The list keeps the replacement as its current record after the save, so the object has
        // to live as long as the list may use it.
        QCOMPARE(s.list->Record(), &other);
        QCOMPARE(stored(t, id, QStringLiteral("VAROS")).toString(), QStringLiteral("Algyő"));
    }

    void insertSaves_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("answer");
        for (Engine e : TestDb::engines()) {
            QTest::newRow(qPrintable(TestDb::engineName(e) + " confirmed")) << e << true;
            QTest::newRow(qPrintable(TestDb::engineName(e) + " cancelled")) << e << false;
        }
    }
    void insertSaves()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, answer);
        TestDb &t = db(engine);
        // The engine name and the answer (as 1 or 0) make the name different in each row, so the
        // count at the end sees just this row's insert.
        const QString name = QStringLiteral("Új ügyfél %1 %2").arg(TestDb::engineName(engine)).arg(answer);
        FakeScreen screen;
        screen.answer = answer;
        Station s(t, screen);
        s.list->Params().find(QStringLiteral("VAROS"))->Value = QStringLiteral("Deszk");
        // Two pairs of field and preset: NEV gets a literal, and VAROS gets the value of the
        // filter that has the same name, "Deszk".
        QCOMPARE(s.list->Insert({QStringLiteral("NEV"), QStringLiteral("@") + name, QStringLiteral("VAROS"), QStringLiteral("VAROS")}),
                 answer);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(s.list->Changed(), answer);
        QCOMPARE(screen.seen.value(QStringLiteral("VAROS")).toString(), QStringLiteral("Deszk"));
        QCOMPARE(countNamed(t, name), answer ? 1 : 0);
    }

    // A copy starts from the loaded record without its key and is saved as a new one.
    void copySaves_data() { engineRows(); }
    void copySaves()
    {
        QFETCH(Engine, engine);
        TestDb &t = db(engine);
        const QString name = QStringLiteral("Másolandó %1").arg(TestDb::engineName(engine));
        const int id = customer(t, name);
        FakeScreen screen;
        screen.answer = true;
        Station s(t, screen);
        QVERIFY(s.list->Copy({QStringLiteral("UGYFID"), QString::number(id)}));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(screen.calls, QStringList({"Load", "Refresh", "ini(false)", "ShowModal", "Unload"}));
        // The key is blanked before the screen gets the record. With the old key left in, the copy
        // would not be a new customer.
        QCOMPARE(screen.seen.value(QStringLiteral("UGYFID")), QVariant(QString()));
        QCOMPARE(screen.seen.value(QStringLiteral("NEV")).toString(), name);
        QCOMPARE(screen.seen.value(QStringLiteral("VAROS")).toString(), QStringLiteral("Szeged"));
        QVERIFY(s.list->Changed());
        // The original and its copy; a count of 1 would mean that the copy was not stored as a
        // second row.
        QCOMPARE(countNamed(t, name), 2);
    }

    void deleteAsks_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("answer");
        for (Engine e : TestDb::engines()) {
            QTest::newRow(qPrintable(TestDb::engineName(e) + " OK")) << e << int(Msg::Ok);
            QTest::newRow(qPrintable(TestDb::engineName(e) + " Cancel")) << e << int(Msg::Cancel);
        }
    }
    void deleteAsks()
    {
        QFETCH(Engine, engine);
        QFETCH(int, answer);
        TestDb &t = db(engine);
        const int id = customer(t, QStringLiteral("Törlendő Kft."));
        FakeScreen screen;
        Station s(t, screen);
        // Must be set before Delete, which asks its question and gets this answer within the same
        // call.
        m_msgs->setNextAnswer(answer);
        const QString question = QStringLiteral("Törölni akarja a Törlendő Kft. nevü ügyfelet?");
        QCOMPARE(s.list->Delete({QStringLiteral("UGYFID"), QString::number(id)}, question), answer == Msg::Ok);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, question);
        QCOMPARE(m_msgs->boxes[0].title, kTitle);
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Question);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkCancel);
        // Deleting works from the key and the question alone, so the screen is not even loaded.
        QVERIFY(screen.calls.isEmpty());
        QCOMPARE(s.list->Changed(), answer == Msg::Ok);
        QCOMPARE(stored(t, id, QStringLiteral("NEV")).toString(),
                 answer == Msg::Ok ? QStringLiteral("<nincs>") : QStringLiteral("Törlendő Kft."));
    }

    // Releasing the list reloads and refills the bound control's list only after a save.
    void cleanUp_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<bool>("bound");
        QTest::addColumn<bool>("saved");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            QTest::newRow(qPrintable(n + " bound, saved")) << e << true << true;
            QTest::newRow(qPrintable(n + " bound, cancelled")) << e << true << false;
            QTest::newRow(qPrintable(n + " not bound, saved")) << e << false << true;
        }
    }
    void cleanUp()
    {
        QFETCH(Engine, engine);
        QFETCH(bool, bound);
        QFETCH(bool, saved);
        TestDb &t = db(engine);
        // Unique in each row, so finding the name in the dictionary cannot come from an earlier
        // row's insert.
        const QString name = QStringLiteral("Kombóba %1 %2 %3").arg(TestDb::engineName(engine)).arg(bound).arg(saved);
        FakeScreen screen;
        screen.answer = saved;
        FakeBound control;
        control.tag = QStringLiteral("ugyfelek");
        // Held by pointer to members that can go one by one: the list is released below while the
        // harness and its connection live on for the reload.
        auto s = std::make_unique<Station>(t, screen, bound ? &control : nullptr);
        CKodSzotar dict(*s->h.ado);
        // The list finds the dictionary through this shared pointer when it is released, so it has
        // to be set before that and cleared before dict goes out of scope.
        SetKodSzotar(&dict);
        // Loaded before the insert, so the new name is missing from the section at first and can
        // turn up there only through a reload.
        dict.Load(QStringLiteral("rpc_GetUgyfelek"), {}, QStringLiteral("UGYFELEK"), QStringLiteral("Ügyfélek"), 4);
        QCOMPARE(s->list->Insert({QStringLiteral("NEV"), QStringLiteral("@") + name}), saved);

        // This release is the step under test: the reload and the refill happen as the list goes
        // away, not when the insert is saved.
        s->list.reset();
        const CKodSection *sec = dict.Section(QStringLiteral("UGYFELEK"));
        // Both are needed: without a bound control there is nothing to refill, and without a save
        // nothing has changed.
        const bool refreshed = bound && saved;
        QCOMPARE(control.refills, refreshed ? 1 : 0);
        QCOMPARE(sec->StorageMemNow, refreshed);
        bool listed = false;
        for (const CKod &k : sec->KodList)
            listed = listed || k.Nev == name;
        QCOMPARE(listed, refreshed);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        SetKodSzotar(nullptr);
    }

    // A writer's save runs on the screen's OK where the screen can: refused,
    // the screen stays shown once with what the user typed, for another OK or
    // a cancel; a screen that cannot gets the save after it closed.
    void writerSavesOnConfirm_data()
    {
        QTest::addColumn<bool>("onConfirm");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QList<bool>>("answers");  // the writer's, one per save
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("written");  // NEV at each save
        QTest::newRow("refused, typed again, saved")
            << true << 2 << QList<bool>{false, true} << true << QStringList{"Kísérlet 1", "Kísérlet 2"};
        QTest::newRow("refused, then cancelled") << true << 1 << QList<bool>{false} << false << QStringList{"Kísérlet 1"};
        QTest::newRow("saved at once") << true << 2 << QList<bool>{true} << true << QStringList{"Kísérlet 1"};
        // Nothing is typed here because ShowModal returns before its loop, so the writer sees the
        // "" that Insert prepared. Its refusal still makes the result false although the user
        // pressed OK.
        QTest::newRow("screen that cannot: after it closed") << false << 1 << QList<bool>{false} << false << QStringList{""};
    }
    void writerSavesOnConfirm()
    {
        QFETCH(bool, onConfirm);
        QFETCH(int, attempts);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, result);
        QFETCH(QStringList, written);
        CListDef def;
        customerList(def);
        CListData list(*m_offline->ado);
        QVERIFY(list.ini(def));
        ConfirmingScreen screen;
        screen.onConfirm = onConfirm;
        screen.attempts = attempts;
        // Matters to the screen that cannot save on OK, where it is the user's answer. The other
        // kind clears it in ShowModal and sets it from the save.
        screen.answer = true;
        list.AddItem(QStringLiteral("UGYFEL"), &screen, *Tables().Find(QStringLiteral("UGYFEL")), 0, kMsg);
        list.AktItem(QStringLiteral("UGYFEL"));
        QStringList seen;
        list.SetWriter([&](CRecord &r, CListData::Write what) {
            if (what != CListData::Write::Insert)
                qFatal("not an insert");
            seen << r.Fields().value(QStringLiteral("NEV")).toString();
            // The name is added first, so the size counts the save now running: 1 reads
            // answers[0]. A save beyond the given answers is refused, and its extra name fails the
            // comparison below.
            return seen.size() <= answers.size() && answers[seen.size() - 1];
        });
        QCOMPARE(list.Insert({QStringLiteral("VAROS"), QStringLiteral("@Deszk")}), result);
        QCOMPARE(seen, written);
        QCOMPARE(list.Changed(), result);
        // Shown once, prepared once: nothing typed was preset again.
        QCOMPARE(screen.calls, QStringList({"Load", "Refresh", "ini(false)", "ShowModal", "Unload"}));
        // The preset has to survive the refused saves, since the screen goes on with the same
        // record and is not prepared again.
        QCOMPARE(list.Record()->Fields().value(QStringLiteral("VAROS")).toString(), QStringLiteral("Deszk"));
        // A screen that took the save must have it withdrawn exactly once, because the function
        // belongs to this one action. Where the screen declined, there is nothing to take back.
        QCOMPARE(screen.saveTakenBack, onConfirm ? 1 : 0);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }
};

// Supplies main and runs the private slots as tests. The include after it is needed because a
// Q_OBJECT class defined in a .cpp file has its moc code compiled in the same file.
QTEST_MAIN(TestListData)
#include "tst_listdata.moc"
