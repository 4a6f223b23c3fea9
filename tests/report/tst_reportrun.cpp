/*
 * Prints reports to PDF files on a demo database of each engine, turns them back into text and
 * compares that text with values queried separately. A test asks fixture() for the logged-in
 * database of an engine, hands a CReport and a filter list to print(), and searches the text it
 * returns. The databases stay open from one test to the next, so queries and users added by one
 * row are still there for later rows. The program folder, status view and message recorder are set
 * up in initTestCase() and must be in place before a report is run.
 */
#include "CReport.h"
#include "DbFixture.h"
#include "HuFormat.h"
#include "MessageRecorder.h"
#include "PdfText.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportPrinting.h"
#include "SystemParams.h"
#include "AppPaths.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

using Engine = DbConnection::Engine;
// QTest keeps row values in QVariant, so both types need a metatype before they can serve as data
// columns and be fetched again with QFETCH.
Q_DECLARE_METATYPE(DbConnection::Engine)
Q_DECLARE_METATYPE(CFieldList)

namespace {
// Decodes literals as UTF-8, so the accented Hungarian texts compare equal to what pdfText()
// decodes from the PDF.
QString str(const char *s) { return QString::fromUtf8(s); }

// Filter values as a query screen hands them over: name, type, value.
struct P
{
    const char *name;
    // The echo query in parametersByPosition() shows the pairing: 3 is cast to an integer, 2 to a
    // small integer, 5 to a double, 7 to a date and 8 to text. The value is narrowed to quint8 in
    // params(), so it has to fit in 0 to 255.
    int type;
    // Written as {} in the lists, this is an invalid QVariant, a filter left without a value. That
    // differs from str(""), which is a valid but empty text.
    QVariant value;
};
// Adds the fields in the order of the list. Keep that order when editing a list, since values
// reach a report's query by position and not by name.
CFieldList params(std::initializer_list<P> list)
{
    CFieldList out;
    for (const P &p : list)
        out.add(QString::fromUtf8(p.name), p.value, quint8(p.type));
    return out;
}
// The ten filters in the order of the ticket query screen, customer first. Passing "" for a text
// filter gives an empty string, while the fields written {} carry no value at all.
CFieldList ticketParams(const QVariant &ugyfid, const char *fizet, const char *szamlaz, const char *aktev, const char *honap)
{
    return params({{"UGYFID", 3, ugyfid}, {"TERMID", 3, {}}, {"ANYAGKID", 3, {}}, {"HATARIDO", 7, {}},
                   {"FIZET", 8, str(fizet)}, {"SZAMLAZ", 8, str(szamlaz)}, {"AKTEV", 8, str(aktev)},
                   {"HONAP", 8, str(honap)}, {"LOGIN", 8, str("ADMIN")}, {"SZAMLASZAM", 8, {}}});
}
// The work screen's list starts with TERMJEGYID, so the customer is second here but first in
// ticketParams(). Rep007 is run with both lists and has to narrow to the same customer either way.
CFieldList workParams(const QVariant &ugyfid)
{
    return params({{"TERMJEGYID", 3, {}}, {"UGYFID", 3, ugyfid}, {"TERMID", 3, {}}, {"ANYAGKID", 3, {}},
                   {"HATARIDO", 7, {}}, {"SORSZAM", 2, {}}, {"FIZET", 8, str("")}, {"SZAMLAZ", 8, str("")},
                   {"AKTEV", 8, str("")}, {"HONAP", 8, str("")}, {"LOGIN", 8, str("ADMIN")}});
}

// Panel 2 of the status bar, every text written into it.
class StatusLog : public IStatusView
{
public:
    // Grows over the whole test run. A test that looks at it clears it first, so that last()
    // speaks of its own printing.
    QStringList texts;
    void setPanelText(int panel, const QString &text) override
    {
        if (panel == 2)
            texts << text;
    }
    // Gives back the latest text of panel 2, and a null string for other panels or before anything
    // has been written.
    QString panelText(int panel) const override { return panel == 2 && !texts.isEmpty() ? texts.last() : QString(); }
    void setPanelToolTip(int, const QString &) override {}
    void repaintNow() override {}
};

// One demo database per engine, logged in as the administrator, as the program is after start-up.
struct Fixture
{
    // Declared before the harness because members are built in this order and the harness reads
    // db.ini(). Destruction runs the other way, so the connection goes before its database.
    TestDb db;
    AdoHarness h;
    explicit Fixture(Engine e) : db(e), h(db.ini()) {}
};
}

// Reports rendered to PDF on the demo data through the printing steps of the
// query screens, on both engines, and read back with pdftotext.
class TestReportRun : public QObject
{
    Q_OBJECT
    std::map<Engine, std::unique_ptr<Fixture>> m_fixtures;
    QTemporaryDir m_folder;  // the program folder: the shipped reports and the test's own
    // Receives the PDFs. It is separate from the program folder, so output never mixes with the
    // report definitions.
    QTemporaryDir m_out;
    // Lives from initTestCase() to cleanupTestCase(); init() empties it before each test row.
    MessageRecorder *m_msgs = nullptr;
    // Lent to CStatusBar by address, so it has to stay a member that lives until the factory is
    // reset in cleanupTestCase().
    StatusLog m_status;

    // Builds the database of an engine on first use and returns the same one afterwards. A failure
    // ends the program with qFatal, because a function returning a reference cannot leave through
    // QVERIFY. The system parameters are loaded on each call, not just the first, as tests switch
    // between engines and users.
    Fixture &fixture(Engine e)
    {
        // operator[] puts an empty pointer under a new engine, and the reference lets the code
        // below fill that slot in place.
        auto &f = m_fixtures[e];
        if (!f) {
            f = std::make_unique<Fixture>(e);
            if (!f->db.ok())
                qFatal("test database: %s", qPrintable(f->db.error()));
            // logIn() returns 0 on success; quotedPassword() relies on the same value.
            if (f->h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword) != 0)
                qFatal("login failed");
        }
        // The system parameters and the display name come from the connection in use.
        LoadSystemParams(*f->h.ado);
        return *f;
    }

    // Prints to a PDF file as the query screen would; the PDF's text, "" on failure.
    QString print(CReport &report, const QString &code, const QString &head, const CFieldList &p)
    {
        report.Destination = CReport::Target::File;
        report.PrintFileName = m_out.filePath(code + QStringLiteral(".pdf"));
        // Removes the PDF of an earlier run with the same code. Without this, the checks that a
        // failed print leaves no file could trip over the old one.
        QFile::remove(report.PrintFileName);
        if (!PrintReport(report, code, head, p))
            return QString();
        // pdfText() also returns "" when pdftotext fails or runs past its time limit, so an empty
        // result does not by itself tell a failed print from a failed read. Tests therefore show
        // the recorded messages as well.
        return pdfText(report.PrintFileName);
    }

    // Puts a report definition of the test's own beside the copied ones, replacing an earlier one
    // of that code. A failing QVERIFY leaves just this helper: the test is marked failed, but its
    // caller goes on.
    void writeReport(const QString &code, const QString &text)
    {
        // The destructor closes and flushes the file on return, so the text is on disk before the
        // report is read.
        QFile f(QDir(m_folder.path()).filePath(code + QStringLiteral(".rpt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    // Formats the first row of a control query the way the total line should show it. The decimals
    // list sets both how many columns are taken and their precision: {0, 1, 0} reads three columns
    // and gives the second one decimal place. If the SQL fails or yields no row, the returned
    // marker text holds the statement, so the later comparison fails and shows it.
    QStringList numbers(Fixture &f, const QString &sql, const QList<int> &decimals)
    {
        DbRows rows;
        if (!f.db.adminSql(sql, {}, &rows) || rows.rows.isEmpty())
            return {QStringLiteral("<hibás SQL: ") + sql + QLatin1Char('>')};
        QStringList out;
        for (int i = 0; i < decimals.size(); ++i)
            out << ReportDocument::numberText(rows.rows[0].value(i).toDouble(), decimals[i], true)
                       .replace(QChar(0x00A0), QLatin1Char(' '));
        return out;
    }

    // Data for tests that need no more than the engine, one row for each that TestDb offers.
    static void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }

private slots:
    // Copies the shipped reports into a temporary program folder, so that writeReport() can add
    // files without touching the originals. A failure here makes QTest skip the test functions.
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        const QDir shipped(qEnvironmentVariable("ZV_PROGRAM_DIR"));
        // QFile::copy() does not overwrite, but the target folder is new, so false here means a
        // real copying error.
        for (const QString &f : shipped.entryList({QStringLiteral("*.rpt")}))
            QVERIFY(QFile::copy(shipped.filePath(f), QDir(m_folder.path()).filePath(f)));
        // Has to come before the first report, since the .rpt path is looked up in this folder.
        AppPaths::setProgramFolder(m_folder.path());
        CStatusBar::setViewFactory([this] { return &m_status; });
        m_msgs = new MessageRecorder;
    }
    // Runs even when initTestCase() stopped early, in which case m_msgs is still null and delete
    // does nothing. The fixtures are destroyed while the status view is still installed.
    void cleanupTestCase()
    {
        delete m_msgs;
        m_fixtures.clear();
        CStatusBar::setViewFactory({});
        AppPaths::setProgramFolder(QString());
    }
    // QTest calls this before each data row, so the box counts the tests check belong to that row
    // alone. The status texts are not cleared here.
    void init() { m_msgs->clear(); }

    // Each row names a report, its filters, texts that must and must not appear, and how to check
    // one total line. An empty totalLabel switches the total check off, and the anchor, SQL and
    // decimals then go unused.
    void reports_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<CFieldList>("filters");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("anchor");      // the total line is the first after this text
        QTest::addColumn<QString>("totalLabel");
        QTest::addColumn<QString>("totalSql");    // the numbers of the total line, computed apart
        QTest::addColumn<QList<int>>("decimals");

        const CFieldList customers = params({{"UGYFELNEV", 8, {}}, {"VAROS", 8, {}}, {"TIPUS", 8, {}}});
        for (Engine e : TestDb::engines()) {
            const QString en = TestDb::engineName(e) + QLatin1Char(' ');
            // Starts a row and fills its first column with the engine. The rest is streamed by the
            // caller and has to follow the order of the addColumn() calls above.
            auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(en + str(name))) << e; };
            row("Rep001 all customers")
                << str("Rep001") << customers << QStringList{str("Szegedi Kapugyártó Kft."), str("Dorozsmai út 112.")}
                << QStringList{} << QString() << str("Összesen:") << str("SELECT COUNT(*) FROM UGYFEL") << QList<int>{0};
            // The accented letters are the hard part, since SQLite's built-in case folding covers
            // ASCII alone: Á and Ó must still match á and ó.
            row("Rep001 name in other letter case")
                << str("Rep001") << params({{"UGYFELNEV", 8, str("KAPUGYÁRTÓ")}, {"VAROS", 8, {}}, {"TIPUS", 8, {}}})
                << QStringList{str("Szegedi Kapugyártó Kft."), str("Összesen: 1 ügyfél")}
                << QStringList{str("Tisza-Lakatos Bt.")} << QString() << QString() << QString() << QList<int>{};
            // "domasz" is only part of the city name and in lower case. The trailing space in
            // "Szeged " aims at the city itself and would not match a name such as "Szegedi".
            row("Rep001 city and type")
                << str("Rep001") << params({{"UGYFELNEV", 8, {}}, {"VAROS", 8, str("domasz")}, {"TIPUS", 8, str("3")}})
                << QStringList{str("Domaszék Nagyközség")} << QStringList{str("Kft."), str("Szeged ")} << QString()
                << QString() << QString() << QList<int>{};
            // Taken as a LIKE pattern, % would match all customers. Taken literally it matches
            // none, so the empty-list text must appear and no "Kft." may.
            row("Rep001 wildcard is a plain character")
                << str("Rep001") << params({{"UGYFELNEV", 8, str("%")}, {"VAROS", 8, {}}, {"TIPUS", 8, {}}})
                << QStringList{str("Nincs listázható tétel.")} << QStringList{str("Kft.")} << QString() << QString()
                << QString() << QList<int>{};
            row("Rep003 employees")
                << str("Rep003") << params({{"DOLGNEV", 8, {}}, {"BEOSZT", 8, {}}})
                << QStringList{str("Varga László"), str("Petőfi utca 27."), str("+36 20 367 9012")}
                << QStringList{} << QString() << str("Összesen:") << str("SELECT COUNT(*) FROM DOLGOZO") << QList<int>{0};
            // With the position filter set to 1 Nagy Péter stays in the list, while Varga László,
            // who is in the unfiltered one, must drop out.
            row("Rep003 by position")
                << str("Rep003") << params({{"DOLGNEV", 8, {}}, {"BEOSZT", 8, str("1")}}) << QStringList{str("Nagy Péter")}
                << QStringList{str("Varga László")} << QString() << QString() << QString() << QList<int>{};
            // The three figures are the count, the quantity with one decimal and the value with
            // none, expected in that order on the line.
            row("Rep004 stock")
                << str("Rep004") << params({{"RAL", 8, {}}, {"TIPUS", 8, {}}}) << QStringList{str("Mélyfekete")}
                << QStringList{} << QString() << str("Összesen:")
                << str("SELECT COUNT(*), SUM(MENNY), SUM(MENNY * EGYSAR) FROM ANYAGKESZL") << QList<int>{0, 1, 0};
            // The total label can occur on several product sheets, so the anchor, a product name
            // with its dash, first moves the search to the sheet of product 1. The wage is summed
            // as BER * DB, counting how often an element is made.
            row("Rep005 product sheets")
                << str("Rep005")
                << params({{"UGYFID", 3, {}}, {"TERMID", 3, {}}, {"ANYAGKID", 3, {}}, {"GARN", 8, str("n")}})
                << QStringList{str("Tolókapu 4 m"), str("(a terméklapnak még nincs eleme)")} << QStringList{}
                << str("Tolókapu 4 m –") << str("A termék ára és darabbére:")
                << str("SELECT SUM(EGYSAR), SUM(BER * DB) FROM TERMTETEL WHERE TERMID = 1") << QList<int>{0, 2};
            // Elements made 2 and 4 times: the wage of one product is 2 × 25,76 + 4 × 3,68.
            row("Rep005 a product's wage and guarantee")
                << str("Rep005")
                << params({{"UGYFID", 3, {}}, {"TERMID", 3, 4}, {"ANYAGKID", 3, {}}, {"GARN", 8, {}}})
                << QStringList{str("Erkélykonzol – Algyői Fémszerkezet Kft."), str("garanciális: nem)"), str("66,24")}
                << QStringList{str("29,44"), str("garanciális: n)")} << str("Erkélykonzol –")
                << str("A termék ára és darabbére:")
                << str("SELECT SUM(EGYSAR), SUM(BER * DB) FROM TERMTETEL WHERE TERMID = 4") << QList<int>{0, 2};
            // The label includes the customer's name, which picks that customer's subtotal without
            // an anchor. The control query counts customer 3 accordingly.
            row("Rep007 tickets by customer")
                << str("Rep007") << ticketParams({}, "", "", "", "") << QStringList{str("Lépcsőkorlát 3 m")}
                << QStringList{} << QString() << str("Algyői Fémszerkezet Kft. összesen")
                << str("SELECT COUNT(*), SUM(MENNY), SUM(AR) FROM TERMJEGY WHERE UGYFID = 3") << QList<int>{0, 0, 0};
            row("Rep007 filters by position")
                << str("Rep007") << ticketParams(4, "n", "n", "", "") << QStringList{str("Makói Kerítéselem Kft.")}
                << QStringList{str("Algyői"), str("2025/0128")} << QString() << str("Mindösszesen")
                << str("SELECT COUNT(*), SUM(MENNY), SUM(AR) FROM TERMJEGY WHERE UGYFID = 4 AND FIZET = 'n'")
                << QList<int>{0, 0, 0};
            // The same report fed from the other filter list. The customer must still be found
            // although it is in second place there.
            row("Rep007 from the work program")
                << str("Rep007") << workParams(4) << QStringList{str("Makói Kerítéselem Kft.")}
                << QStringList{str("Algyői")} << QString() << str("Mindösszesen")
                << str("SELECT COUNT(*), SUM(MENNY), SUM(AR) FROM TERMJEGY WHERE UGYFID = 4") << QList<int>{0, 0, 0};
            // A year without a month covers January to December: the control query takes both end
            // dates in, and the heading for January 2026 must be absent. The anchor moves to the
            // employee's block before the total is looked for.
            row("Rep008 wages of a year")
                << str("Rep008") << params({{"DOLGID", 3, {}}, {"AKTEV", 8, str("2025")}, {"HONAP", 8, {}}})
                << QStringList{str("2025. Február")} << QStringList{str("2026. Január")} << str("Nagy Péter")
                << str("Nagy Péter összesen:")
                << str("SELECT SUM(MENNY), SUM(SELEJT), SUM(BER) FROM TERMMOZG WHERE DOLGID = 3 "
                       "AND MIKOR >= '2025-01-01' AND MIKOR <= '2025-12-31'")
                << QList<int>{0, 0, 2};
            // Year 2026 and month 12 turn into 2026-12-01 to 2026-12-31 in the control query. The
            // anchor selects the block of customer 3, as the label carries no customer name.
            row("Rep009 invoice summary")
                << str("Rep009") << ticketParams({}, "n", "n", "2026", "12")
                << QStringList{str("Adószám: 25452291-2-06")} << QStringList{str("2025/0177")}
                << str("Algyői Fémszerkezet Kft.") << str("Számlázandó")
                << str("SELECT COUNT(*), SUM(MENNY), SUM(AR) FROM TERMJEGY WHERE UGYFID = 3 AND SZAMLAZ = 'n' "
                       "AND NYVDATUM >= '2026-12-01' AND NYVDATUM <= '2026-12-31'")
                << QList<int>{0, 0, 0};
            // From the invoicing dialog: exactly the printed tickets, whatever else the filters select.
            row("Rep009 the printed tickets")
                << str("Rep009")
                << [] {
                       // Built in a lambda called on the spot, because one more field has to be
                       // added to a finished list in the middle of a streamed row.
                       CFieldList p = ticketParams({}, "n", "n", "2026", "12");
                       // The key list goes in as text after the ordinary filters, which stay as
                       // they are. Tickets 29 and 33 must be printed, and the total checked below
                       // is that of ticket 33, under its customer's heading.
                       p.add(str("KULCSOK"), str("[29,33]"));
                       return p;
                   }()
                << QStringList{str("Makói Kerítéselem Kft."), str("Algyői Fémszerkezet Kft.")}
                << QStringList{str("Maros Korlát Kft."), str("Vásárhelyi")} << str("Algyői Fémszerkezet Kft.")
                << str("Számlázandó") << str("SELECT COUNT(*), SUM(MENNY), SUM(AR) FROM TERMJEGY WHERE TERMJEGYID = 33")
                << QList<int>{0, 0, 0};
            // No filter is set, yet the control query counts just the tickets with SORSZAM above
            // 0, so the worksheet has to leave the others out by itself.
            row("Rep010 worksheet")
                << str("Rep010") << workParams({}) << QStringList{str("Maros Korlát Kft."), str("Dolgozó, aláírás")}
                << QStringList{} << QString() << str("Összesen:")
                << str("SELECT COUNT(*), SUM(MENNY) FROM TERMJEGY WHERE SORSZAM > 0") << QList<int>{0, 0};
        }
    }
    // Prints one row's report and checks in turn the page headings, the column titles, the
    // expected and forbidden texts and finally the total line.
    void reports()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, code);
        QFETCH(CFieldList, filters);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QString, anchor);
        QFETCH(QString, totalLabel);
        QFETCH(QString, totalSql);
        QFETCH(QList<int>, decimals);
        Fixture &f = fixture(engine);
        CReport report(*f.h.ado);
        // The code makes the heading text distinctive, so counting it in the PDF counts pages and
        // not chance matches in the data.
        const QString head = str("Próbafejléc ") + code;
        const QString text = print(report, code, head, filters);
        QVERIFY2(!text.isEmpty(), qPrintable(m_msgs->texts()));
        QVERIFY(m_msgs->boxes.isEmpty());

        // The heading on every page: report code, the user's display name, the header text.
        const int pages = report.LastPageCount();
        // With a page count of 0, the comparisons below could pass on headings that are missing
        // altogether.
        QVERIFY(pages >= 1);
        QCOMPARE(int(text.count(str("Lista: ") + code)), pages);
        QCOMPARE(int(text.count(str("Felhasználó: Kovács Erzsébet"))), pages);
        QCOMPARE(int(text.count(head)), pages);
        QVERIFY2(text.contains(str("Oldal: 1 / %1").arg(pages)), qPrintable(text));
        // arg() replaces both %1 markers, so a three-page report must contain "Oldal: 3 / 3", the
        // number of its last page.
        QVERIFY(text.contains(str("Oldal: %1 / %1").arg(pages)));

        // Column titles (long ones may take two lines).
        ReportDefinition def;
        QString error;
        QVERIFY(ReportFile::read(ReportFilePath(code), &def, &error));
        // Looks for the title words one by one: a title broken over two lines is not one
        // continuous text in the PDF.
        for (const ReportColumn &c : def.columns)
            for (const QString &word : c.title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                QVERIFY2(text.contains(word), qPrintable(code + str(": ") + word));

        for (const QString &s : present)
            QVERIFY2(text.contains(s), qPrintable(s + str("\n") + text));
        for (const QString &s : absent)
            QVERIFY2(!text.contains(s), qPrintable(s));
        if (!totalLabel.isEmpty()) {
            // When the anchor or label is not found the line is "", and inOrder() then returns
            // false, so a missing total line fails the test too.
            const QString line = lineAfter(text, anchor, totalLabel);
            const QStringList expected = numbers(f, totalSql, decimals);
            QVERIFY2(inOrder(line, totalLabel, expected), qPrintable(line + str(" <> ") + expected.join(str(" | "))));
        }
    }

    // The report's query gets the texts by position whatever the fields are
    // called, converted by the fields' types (the double comes back times ten).
    void parametersByPosition_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<CFieldList>("filters");
        QTest::addColumn<QString>("expected");
        // The expected texts are the five parameters as the database received them, with (null)
        // for NULL.
        for (Engine e : TestDb::engines()) {
            const QString en = TestDb::engineName(e);
            // Empty values are treated by type: the integer, double and small integer arrive as 0,
            // the text and the date as NULL.
            QTest::newRow(qPrintable(en + str(" empty values")))
                << e << params({{"UGYFID", 3, {}}, {"NEV", 8, {}}, {"HATARIDO", 7, str("")}, {"AR", 5, {}}, {"DB", 2, str("")}})
                << str("<0|(null)|(null)|0|0>");
            // 12.5 comes back as 125 after the multiplication by ten, and the text "7" arrives as
            // the small integer 7.
            QTest::newRow(qPrintable(en + str(" values")))
                << e
                << params({{"UGYFID", 3, 17}, {"NEV", 8, str("Kiss Anna")}, {"HATARIDO", 7, QDate(2024, 3, 15)},
                           {"AR", 5, 12.5}, {"DB", 2, str("7")}})
                << str("<17|Kiss Anna|2024-03-15|125|7>");
            // A parameter with no field at all becomes NULL whatever its type, unlike an empty
            // numeric field, which becomes 0.
            QTest::newRow(qPrintable(en + str(" fewer values than parameters")))
                << e << params({{"UGYFID", 3, 5}}) << str("<5|(null)|(null)|(null)|(null)>");
        }
    }
    void parametersByPosition()
    {
        QFETCH(Engine, engine);
        QFETCH(CFieldList, filters);
        QFETCH(QString, expected);
        Fixture &f = fixture(engine);
        DbRows have;
        // The fixture outlives the row, so the query may already be stored and is added just once
        // per database. If the count cannot be read, value() falls back to an empty value, which
        // counts as 0.
        f.db.adminSql(QStringLiteral("SELECT COUNT(*) FROM MSysObjects WHERE Name = 'rpc_Visszhang'"), {}, &have);
        if (have.rows.value(0).value(0).toInt() == 0) {
            // PostgreSQL needs explicit casts to settle the parameter types, and to_char to write
            // the date; the SQLite text uses the date parameter as it stands. Both return one
            // column, SOR, in the same format, so one expected text serves both engines.
            const QString sql = engine == Engine::Sqlite
                                    ? str("SELECT '<' || COALESCE(CAST(:E AS VARCHAR(20)), '(null)') || '|' || COALESCE(:S, '(null)') || '|' "
                                          "|| COALESCE(:D, '(null)') || '|' || COALESCE(CAST(CAST(CAST(:V AS DOUBLE PRECISION) * 10 AS INTEGER) AS VARCHAR(20)), '(null)') "
                                          "|| '|' || COALESCE(CAST(:K AS VARCHAR(20)), '(null)') || '>' AS SOR")
                                    : str("SELECT '<' || COALESCE(CAST(CAST(:E AS INTEGER) AS VARCHAR(20)), '(null)') || '|' "
                                          "|| COALESCE(CAST(:S AS VARCHAR(40)), '(null)') || '|' || COALESCE(to_char(CAST(:D AS DATE), 'YYYY-MM-DD'), '(null)') "
                                          "|| '|' || COALESCE(CAST(CAST(CAST(:V AS DOUBLE PRECISION) * 10 AS INTEGER) AS VARCHAR(20)), '(null)') "
                                          "|| '|' || COALESCE(CAST(CAST(:K AS SMALLINT) AS VARCHAR(20)), '(null)') || '>' AS SOR");
            // The parameter names differ from the filter field names, so matching by name could
            // not fill them. The types must stay in step with the filter lists above.
            QVERIFY(f.db.addQuery(str("rpc_Visszhang"), {{str("E"), 3}, {str("S"), 8}, {str("D"), 7}, {str("V"), 5}, {str("K"), 2}}, sql));
        }
        writeReport(str("RepVissz"), str("[Report]\nQuery = rpc_Visszhang\n[Column]\nTitle = Sor\nField = SOR\n"));
        CReport report(*f.h.ado);
        const QString text = print(report, str("RepVissz"), str("Visszhang"), filters);
        QVERIFY2(text.contains(expected), qPrintable(m_msgs->texts() + text));
    }

    // Checks what PrintReport() leaves in the CReport and on the status bar, where reports() looks
    // at the PDF. One engine is enough for that.
    void printingSteps()
    {
        Fixture &f = fixture(Engine::Sqlite);
        CReport report(*f.h.ado);
        m_status.texts.clear();
        QVERIFY(!print(report, str("Rep003"), str("Dolgozók listája"), params({{"DOLGNEV", 8, {}}, {"BEOSZT", 8, {}}})).isEmpty());
        QCOMPARE(report.WindowTitle, str("Raroruzed Zaveduve rendszer (RZV) verzió: 2.0 - Dolgozók listája"));
        QCOMPARE(report.Formulas, QStringList({str("TabAzText= 'Rep003'"), str("AktUserText= 'Kovács Erzsébet'"),
                                               str("FejlecText= 'Dolgozók listája'")}));
        QCOMPARE(report.ReportFileName, QDir(m_folder.path()).filePath(str("Rep003.rpt")));
        // Two filters without a value still give two entries, which keeps later parameters in
        // their places.
        QCOMPARE(report.StoredProcParam, QStringList({QString(), QString()}));
        QVERIFY(report.Connect.isEmpty());  // the password does not outlive the run
        QVERIFY(m_status.texts.contains(str("Nyomtatási oldalak összeállítása ...")));
        // The status bar must end on the ready text, not on the progress message.
        QCOMPARE(m_status.texts.last(), CStatusBar::Ready);
    }

    void missingFile_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("unknown report") << str("Rep999");
        // An empty code makes the file name just ".rpt", which must be reported as missing like
        // any unknown report.
        QTest::newRow("nothing chosen") << QString();
    }
    void missingFile()
    {
        QFETCH(QString, code);
        Fixture &f = fixture(Engine::Sqlite);
        CReport report(*f.h.ado);
        m_status.texts.clear();
        // The list of filters may be empty here, as the run ends before a query needs them.
        QVERIFY(print(report, code, str("Fejléc"), {}).isEmpty());
        QCOMPARE(m_msgs->boxes.size(), 1);
        const MessageRecorder::Box &b = m_msgs->boxes[0];
        QCOMPARE(b.text, str("Hiányzó listafile: ") + QDir(m_folder.path()).filePath(code + str(".rpt")));
        QCOMPARE(b.title, str("Hiányzó file"));
        QCOMPARE(b.icon, Msg::Critical);
        QCOMPARE(b.buttons, Msg::OkOnly);
        QVERIFY(!QFile::exists(report.PrintFileName));
        // The ready text has to return after a failure as well.
        QCOMPARE(m_status.texts.last(), CStatusBar::Ready);
    }

    // Each row gives a connection string, whether the report runs, and part of the error message
    // if it does not.
    void dataSource_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("message");
        const QString pwd = TestDb::AdminPassword;
        QTest::newRow("configured name") << ReportConnectString(str("Rovovir"), str("ADMIN"), pwd) << true << QString();
        // Braces quote a value in the connection string, and the data source name is compared
        // without regard to letter case.
        QTest::newRow("name in braces, other case") << str("DSN={ROVOVIR};UID=ADMIN;PWD={") + pwd + str("}") << true << QString();
        QTest::newRow("unknown name") << ReportConnectString(str("Masik"), str("ADMIN"), pwd) << false
                                      << str("A lista adatforrása ismeretlen:   'Masik'");
        QTest::newRow("no name") << str("UID=ADMIN;PWD=") + pwd << false << str("ismeretlen");
        // The opening brace is never closed, so no name can be read and the result is the same
        // message as for a missing name.
        QTest::newRow("string that does not parse") << str("DSN={Rovovir;UID=ADMIN;PWD=") + pwd << false
                                                    << str("ismeretlen");
        // The message may repeat the source and the user, but PWD= has to stand empty in it. The
        // semicolon in the password tests that its second half does not slip through either.
        QTest::newRow("wrong password") << ReportConnectString(str("Rovovir"), str("ADMIN"), str("rossz;jelszó")) << false
                                        << str("Connect string:  'DSN=Rovovir;UID=ADMIN;PWD=' ");
    }
    // Calls Run() directly instead of going through print(), so that the row's own connection
    // string is the one used.
    void dataSource()
    {
        QFETCH(QString, connect);
        QFETCH(bool, runs);
        QFETCH(QString, message);
        Fixture &f = fixture(Engine::Sqlite);
        CReport report(*f.h.ado);
        report.ReportFileName = ReportFilePath(str("Rep003"));
        report.Connect = connect;
        report.Destination = CReport::Target::File;
        report.PrintFileName = m_out.filePath(str("dsn.pdf"));
        // All rows write to the same file, so a PDF left by an earlier row would look like a
        // result of a failing one.
        QFile::remove(report.PrintFileName);
        QCOMPARE(report.Run(), runs);
        QCOMPARE(QFile::exists(report.PrintFileName), runs);
        if (!runs) {
            QVERIFY2(m_msgs->texts().contains(message), qPrintable(m_msgs->texts()));
            QVERIFY(!m_msgs->texts().contains(TestDb::AdminPassword));
            QVERIFY(!m_msgs->texts().contains(str("rossz;jelszó")));
        }
    }

    // A password with the separators of the connection string still logs in.
    void quotedPassword_data() { engineRows(); }
    // In a connection string ; ends a value and } closes a quoted one, so this password gets
    // through only if it is quoted and read back correctly.
    void quotedPassword()
    {
        QFETCH(Engine, engine);
        Fixture &f = fixture(engine);
        const QString pwd = str("ab;c=d}{e");
        // The user stays in the shared database, so it must not be added twice. The flag is set
        // after QVERIFY, which leaves the function on failure.
        static std::map<Engine, bool> added;
        if (!added[engine])
            QVERIFY(f.db.addUser(str("RIPORTOS"), str("office"), pwd));
        added[engine] = true;
        // A second session on the same database; the administrator's connection in the fixture
        // stays open beside it.
        AdoHarness user(f.db.ini());
        QCOMPARE(user.logIn(str("RIPORTOS"), pwd), 0);
        CReport report(*user.ado);
        const QString text = print(report, str("Rep003"), str("Dolgozók"), params({{"DOLGNEV", 8, {}}, {"BEOSZT", 8, {}}}));
        QVERIFY2(text.contains(str("Varga László")), qPrintable(m_msgs->texts()));
        // RIPORTOS has no employee record: the display name is the fallback.
        QVERIFY(text.contains(str("Felhasználó: Aktuális")));
    }

    // Two ways to fail: a stored query whose SQL names a column that does not exist, and a query
    // name that was never stored.
    void failingQuery_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("message");
        for (Engine e : TestDb::engines()) {
            const QString en = TestDb::engineName(e);
            QTest::newRow(qPrintable(en + str(" failing query"))) << e << str("rpc_RepHibas") << str("SQL string:  'rpc_RepHibas");
            QTest::newRow(qPrintable(en + str(" unknown query"))) << e << str("rpc_RepNincs") << str("rpc_RepNincs");
        }
    }
    void failingQuery()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, query);
        QFETCH(QString, message);
        Fixture &f = fixture(engine);
        DbRows have;
        // Stored once per database, like the echo query in parametersByPosition().
        f.db.adminSql(QStringLiteral("SELECT COUNT(*) FROM MSysObjects WHERE Name = 'rpc_RepHibas'"), {}, &have);
        if (have.rows.value(0).value(0).toInt() == 0)
            QVERIFY(f.db.addQuery(str("rpc_RepHibas"), {}, str("SELECT NINCSILYEN FROM UGYFEL")));
        writeReport(str("RepHiba"), str("[Report]\nQuery = ") + query + str("\n[Column]\nField = NEV\n"));
        CReport report(*f.h.ado);
        QVERIFY(print(report, str("RepHiba"), str("Hiba"), {}).isEmpty());
        QVERIFY(!QFile::exists(report.PrintFileName));
        QVERIFY(!m_msgs->boxes.isEmpty());
        QVERIFY2(m_msgs->texts().contains(message), qPrintable(m_msgs->texts()));
        QVERIFY(!m_msgs->texts().contains(TestDb::AdminPassword));
    }

    void adminCommand_data() { engineRows(); }
    // Runs the separate command-line program against the fixture's database and checks its exit
    // codes: 0 when the PDF is made, 1 for a refused login or a missing report file, 2 for a
    // filter name it does not know.
    void adminCommand()
    {
        QFETCH(Engine, engine);
        Fixture &f = fixture(engine);
        auto run = [&](const QStringList &args, const QString &input, QString *err) {
            QProcess p;
            p.start(qEnvironmentVariable("ZV_PROGRAM_DIR") + str("/zaveduve-admin"),
                    QStringList{str("--ini"), f.db.iniPath(), str("report")} + args);
            // The password goes in through standard input, not as an argument. Closing the channel
            // gives the program an end of input instead of leaving it waiting.
            p.write(input.toUtf8());
            p.closeWriteChannel();
            p.waitForFinished(120000);
            *err = QString::fromUtf8(p.readAllStandardError());
            return p.exitCode();
        };
        const QString pdf = m_out.filePath(str("admin.pdf"));
        QFile::remove(pdf);
        QString err;
        // Filters are given as NAME=value, and the ones not named are left out. Customer 4 must
        // appear and another customer must not.
        QCOMPARE(run({str("ADMIN"), str("Rep007"), pdf, str("UGYFID=4"), str("FIZET=n")}, TestDb::AdminPassword + str("\n"), &err), 0);
        QVERIFY2(QFile::exists(pdf), qPrintable(err));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(str("Termékjegyek ügyfelenként")));
        QVERIFY(text.contains(str("Makói Kerítéselem Kft.")));
        QVERIFY(!text.contains(str("Algyői")));
        QVERIFY(!err.contains(TestDb::AdminPassword));

        // The good run left a PDF behind. Once it is gone, the checks below prove that the failing
        // runs wrote none.
        QFile::remove(pdf);
        QCOMPARE(run({str("ADMIN"), str("Rep007"), pdf}, str("rossz\n"), &err), 1);
        QVERIFY(err.contains(str("Bejelentkezési hibaüzenet")));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(run({str("ADMIN"), str("Rep999"), pdf}, TestDb::AdminPassword + str("\n"), &err), 1);
        QVERIFY2(err.contains(str("Hiányzó listafile: ")), qPrintable(err));
        QCOMPARE(run({str("ADMIN"), str("Rep007"), pdf, str("NINCS=1")}, TestDb::AdminPassword + str("\n"), &err), 2);
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestReportRun)
#include "tst_reportrun.moc"
