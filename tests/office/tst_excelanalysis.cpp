/*
 * Runs ExcelAnalysis end to end on real test databases and checks the workbook it writes, the
 * messages it shows, the status text and the paths handed to the launcher. The databases and their
 * three product rows are made once per engine, while the message recorder, launcher recorder and
 * temporary folder are new for each test row. A test calls analyse(), takes the workbook path from
 * the launcher recorder and parses that file with Sheet, which reads the XML itself. The result is
 * then compared with expectedColumns(), which has to agree with the rows and the query set up in
 * initTestCase().
 */
#include "DbFixture.h"
#include "ExceCall.h"
#include "MessageRecorder.h"
#include "OfficeTestSupport.h"

#include <QtTest>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {

const QString kQuery = QStringLiteral("viw_XlsTermek");
const QString kExcelStatus = QStringLiteral("Microsoft Excel alkalmazás indítása...");

// Column letters to a 0-based index and back ("A" = 0).
int colIndex(const QString &ref)
{
    // Letters count as digits 1 to 26, so "AB12" gives 1 * 26 + 2 = 28 and returns 27. Capital
    // letters are expected; a reference without letters gives -1.
    int c = 0;
    for (const QChar ch : ref) {
        if (!ch.isLetter())
            break;
        c = c * 26 + (ch.unicode() - 'A' + 1);
    }
    return c - 1;
}
// Cuts at the first digit, so "B12" gives 12; rows stay 1-based, unlike the columns.
int rowIndex(const QString &ref) { return ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt(); }
// Builds one-letter columns only, so col must be 0 to 25; ref(2, 1) is "C1".
QString ref(int col, int row) { return QString(QChar(u'A' + col)) + QString::number(row); }

// What the spreadsheet application reads: cells, shared strings and styles.
struct Sheet
{
    struct Cell
    {
        QString type;  // "s" shared string, "n" or empty number, "b" boolean
        int style = 0;
        QString value;
    };
    struct Xf
    {
        int font = 0;
        int numFmt = 0;
    };
    struct Font
    {
        bool bold = false;
        double size = 0;
    };
    QHash<QString, Cell> cells;
    QStringList shared;
    QList<Xf> xfs;
    QList<Font> fonts;
    QHash<int, QString> numFmts;
    // Keyed from 1 as in the file's col elements, so a 0-based column needs + 1 on lookup.
    QHash<int, double> widths;  // 1-based column -> width in characters

    // Fills the members by appending, and shared strings, fonts and xfs are found by position, so
    // call it once on a fresh Sheet. False means a required part is missing or the XML is broken.
    bool load(const QString &path)
    {
        bool a = false, b = false, c = false;
        const QByteArray sheet = ZipRead::entry(path, "xl/worksheets/sheet1.xml", &a);
        const QByteArray strings = ZipRead::entry(path, "xl/sharedStrings.xml", &b);
        const QByteArray styles = ZipRead::entry(path, "xl/styles.xml", &c);
        // Shared strings may be absent, as in a sheet without text; the sheet and the styles may
        // not.
        if (!a || !c)
            return false;
        QXmlStreamReader r(sheet);
        QString current;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("c")) {
                current = r.attributes().value(QStringLiteral("r")).toString();
                // The cell is entered even if it has no value, so has() is also true for a cell
                // that carries nothing but a style.
                Cell &cell = cells[current];
                cell.type = r.attributes().value(QStringLiteral("t")).toString();
                cell.style = r.attributes().value(QStringLiteral("s")).toInt();
            } else if (r.isStartElement() && r.name() == QLatin1String("col")) {
                const int lo = r.attributes().value(QStringLiteral("min")).toInt();
                const int hi = r.attributes().value(QStringLiteral("max")).toInt();
                // One col element can cover a range: min 2 and max 4 set the width of columns 2, 3
                // and 4.
                for (int i = lo; i <= hi; ++i)
                    widths.insert(i, r.attributes().value(QStringLiteral("width")).toDouble());
            } else if (r.isStartElement() && r.name() == QLatin1String("v")) {
                // The v element sits inside its c element, so current still names the cell it
                // belongs to.
                cells[current].value = r.readElementText();
            }
        }
        if (r.hasError())
            return false;
        if (b) {
            QXmlStreamReader s(strings);
            while (!s.atEnd()) {
                s.readNext();
                // Each si is one string, and its position is the number that cells refer to. Its t
                // parts are joined, so text split into runs "Ab" and "cd" becomes the single entry
                // "Abcd".
                if (s.isStartElement() && s.name() == QLatin1String("si"))
                    shared << QString();
                else if (s.isStartElement() && s.name() == QLatin1String("t"))
                    shared.last() += s.readElementText();
            }
            if (s.hasError())
                return false;
        }
        QXmlStreamReader y(styles);
        // Remembers the last list entered, because the same element names occur in several places.
        // Cells index the xf entries of cellXfs, so those of cellStyleXfs must not be counted, and
        // a font met outside the fonts list would shift the font numbers.
        QString section;
        while (!y.atEnd()) {
            y.readNext();
            if (!y.isStartElement())
                continue;
            // A b element without a val attribute means bold, which is why only an explicit "0"
            // turns it off below.
            const auto n = y.name();
            if (n == QLatin1String("fonts") || n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs"))
                section = n.toString();
            else if (n == QLatin1String("numFmt"))
                numFmts.insert(y.attributes().value(QStringLiteral("numFmtId")).toInt(),
                               y.attributes().value(QStringLiteral("formatCode")).toString());
            else if (n == QLatin1String("font") && section == QLatin1String("fonts"))
                fonts << Font();
            else if (n == QLatin1String("b") && section == QLatin1String("fonts"))
                fonts.last().bold = y.attributes().value(QStringLiteral("val")) != QLatin1String("0");
            else if (n == QLatin1String("sz") && section == QLatin1String("fonts"))
                fonts.last().size = y.attributes().value(QStringLiteral("val")).toDouble();
            else if (n == QLatin1String("xf") && section == QLatin1String("cellXfs"))
                xfs << Xf{y.attributes().value(QStringLiteral("fontId")).toInt(),
                          y.attributes().value(QStringLiteral("numFmtId")).toInt()};
        }
        return !y.hasError();
    }
    bool has(const QString &r) const { return cells.contains(r); }
    QString text(const QString &r) const
    {
        const Cell c = cells.value(r);
        // Gives an empty string for a cell that is missing or not a shared string, so text stored
        // in another way does not match.
        return c.type == QLatin1String("s") ? shared.value(c.value.toInt()) : QString();
    }
    bool isNumber(const QString &r) const
    {
        const Cell c = cells.value(r);
        // A missing cell has an empty type as well, so has() is needed to keep it from passing as
        // a number.
        return has(r) && (c.type.isEmpty() || c.type == QLatin1String("n"));
    }
    // Goes from the cell's style to the xf and from there to the font. A missing cell falls back
    // to style 0 and an index out of range to a default Font, so ask has() first where that
    // matters.
    Font font(const QString &r) const { return fonts.value(xfs.value(cells.value(r).style).font); }
    // Finds only formats written out in the styles part; a built-in format number gives an empty
    // string.
    QString format(const QString &r) const { return numFmts.value(xfs.value(cells.value(r).style).numFmt); }
};

// The expected content of one result column.
struct Column
{
    QString name;
    QVariantList values;  // QString, double, QDate, or invalid for null
};

const QDate kDate1(2025, 2, 10);
const QDate kDate2(1999, 12, 31);

// Order matters twice: the columns follow the SELECT list of kQuery, and the values follow TERMID.
// A position in this list is also the number used in leftOut. The texts include markup characters,
// a leading "=" and outer spaces, all of which must come back unchanged.
QList<Column> expectedColumns()
{
    return {
        {QStringLiteral("TERMID"), {9001.0, 9002.0, 9003.0}},
        {QStringLiteral("NEV"), {QStringLiteral("Tolókapu & <társai>"), QStringLiteral("=SUM(A1)"), QStringLiteral("Lépcsőkorlát 3 m")}},
        {QStringLiteral("EGYSAR"), {8578.5, QVariant(), 2700.0}},
        {QStringLiteral("VONDAT"), {kDate1, kDate2, QVariant()}},
        {QStringLiteral("MEGJ"), {QStringLiteral("Első"), QVariant(), QStringLiteral("  szóközökkel ")}},
    };
}

}

class TestExcelAnalysis : public QObject
{
    Q_OBJECT
    QHash<int, TestDb *> m_dbs;
    MessageRecorder *m_msgs = nullptr;
    LauncherRecorder *m_launcher = nullptr;
    QTemporaryDir *m_dir = nullptr;
    StatusRecorder m_status;

    // Only the parent exists after init(); creating this folder is left to the analysis unless a
    // test makes it first.
    QString folder() const { return m_dir->filePath(QStringLiteral("elemzes")); }
    QStringList workbooks() const
    {
        // Hidden files are listed too, so a hidden leftover with the .xlsx ending would upset the
        // counts.
        return QDir(folder()).entryList({QStringLiteral("*.xlsx")}, QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Runs the analysis for products 9001 .. last as the given user would.
    bool analyse(Engine e, const QList<int> &leftOut, int last = 9003, const QString &query = kQuery)
    {
        // Each call logs in afresh. A failed login also returns false, so tests that expect false
        // check the messages as well.
        AdoHarness h(m_dbs.value(int(e))->ini());
        if (h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword) != 0)
            return false;
        // Both ends belong to the range, so the default covers 9001 to 9003, and a last of 9000
        // selects nothing.
        CFieldList p{{QStringLiteral("TOL"), 9001, FieldType::Int32}, {QStringLiteral("IG"), last, FieldType::Int32}};
        return ExcelAnalysis(*h.ado, query, p, leftOut);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        // The status bar gets the address of a member, so the factory must be taken away again
        // before this object goes.
        CStatusBar::setViewFactory([this] { return &m_status; });
        for (Engine e : TestDb::engines()) {
            auto *d = new TestDb(e);
            QVERIFY2(d->ok(), qPrintable(TestDb::engineName(e) + QStringLiteral(": ") + d->error()));
            m_dbs.insert(int(e), d);
            // %1 and %2 are replaced in the SQL text, which lets the date and the price be either
            // a literal or NULL. The three question marks are bound in the order TERMID, NEV,
            // MEGJ.
            const QString insert = QStringLiteral(
                "INSERT INTO TERMEK (TERMID, UGYFID, VONDAT, NEV, EGYSAR, GARN, MEGJ, ADATUM, LOGIN) "
                "VALUES (?, 1, %1, ?, %2, 'n', ?, '2025-02-10', 'ADMIN')");
            QVERIFY(d->adminSql(insert.arg(QStringLiteral("'2025-02-10'"), QStringLiteral("8578.5")),
                                {9001, QStringLiteral("Tolókapu & <társai>"), QStringLiteral("Első")}));
            QVERIFY(d->adminSql(insert.arg(QStringLiteral("'1999-12-31'"), QStringLiteral("NULL")),
                                {9002, QStringLiteral("=SUM(A1)"), QVariant()}));
            QVERIFY(d->adminSql(insert.arg(QStringLiteral("NULL"), QStringLiteral("2700")),
                                {9003, QStringLiteral("Lépcsőkorlát 3 m"), QStringLiteral("  szóközökkel ")}));
            // The quoted aliases keep the column titles in capitals, as PostgreSQL would fold
            // unquoted ones to lower case. ORDER BY fixes the row order that the cell checks rely
            // on.
            QVERIFY(d->addQuery(kQuery, {{"TOL", 3}, {"IG", 3}},
                                QStringLiteral("SELECT TERMID AS \"TERMID\", NEV AS \"NEV\", EGYSAR AS \"EGYSAR\", "
                                               "VONDAT AS \"VONDAT\", MEGJ AS \"MEGJ\" FROM TERMEK "
                                               "WHERE TERMID BETWEEN :TOL AND :IG ORDER BY TERMID")));
            // This query is registered, so it can be found by name, and fails only when the server
            // runs it.
            QVERIFY(d->addQuery(QStringLiteral("viw_XlsHibas"), {{"TOL", 3}, {"IG", 3}},
                                QStringLiteral("SELECT NEV FROM NINCSTABLA WHERE :TOL < :IG")));
        }
    }
    void cleanupTestCase()
    {
        qDeleteAll(m_dbs);
        CStatusBar::setViewFactory(nullptr);
    }
    // Runs before every data row, so recorded messages, opened paths and workbooks start out empty
    // each time.
    void init()
    {
        m_msgs = new MessageRecorder;
        m_launcher = new LauncherRecorder;
        m_dir = new QTemporaryDir;
        ExceCall::setWorkFolder(folder());
    }
    void cleanup()
    {
        ExceCall::setWorkFolder(QString());
        // Removes the folder with its workbooks, after the work folder setting has been moved off
        // it.
        delete m_dir;
        delete m_launcher;
        delete m_msgs;
    }

    void sheetHoldsTheRows_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QList<int>>("leftOut");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e);
            // The numbers are 0-based result columns. Leaving out {1, 3} drops NEV and VONDAT, so
            // TERMID, EGYSAR and MEGJ must move to A, B and C; in {4, 9} the 9 matches no column
            // and must change nothing.
            QTest::newRow(qPrintable(n + " key column left out")) << e << QList<int>{0};
            QTest::newRow(qPrintable(n + " nothing left out")) << e << QList<int>{};
            QTest::newRow(qPrintable(n + " two in the middle")) << e << QList<int>{1, 3};
            QTest::newRow(qPrintable(n + " last and one past the end")) << e << QList<int>{4, 9};
        }
    }
    void sheetHoldsTheRows()
    {
        QFETCH(Engine, engine);
        QFETCH(QList<int>, leftOut);
        QString statusWhileOpening;
        // The status text is gone by the time analyse() returns, so it has to be caught while the
        // launcher is being called.
        m_launcher->onOpen = [&](const QString &) { statusWhileOpening = m_status.texts[3]; };

        QVERIFY(analyse(engine, leftOut));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(statusWhileOpening, kExcelStatus);
        QCOMPARE(m_status.texts[3], QString());
        QCOMPARE(workbooks().size(), 1);
        QCOMPARE(m_launcher->paths, QStringList{QDir(folder()).filePath(workbooks().first())});

        Sheet s;
        QVERIFY(s.load(m_launcher->paths.first()));
        QList<Column> kept;
        const QList<Column> all = expectedColumns();
        for (int c = 0; c < all.size(); ++c)
            if (!leftOut.contains(c))
                kept << all[c];
        // Starting at -1 makes an empty sheet differ from one that uses only column A.
        int maxCol = -1, maxRow = 0;
        for (auto it = s.cells.cbegin(); it != s.cells.cend(); ++it) {
            maxCol = qMax(maxCol, colIndex(it.key()));
            maxRow = qMax(maxRow, rowIndex(it.key()));
        }
        QCOMPARE(maxCol, int(kept.size()) - 1);  // closed up, nothing beyond
        // One title row and three products; a row number above 4 would mean stray cells.
        QCOMPARE(maxRow, 4);
        for (int c = 0; c < kept.size(); ++c) {
            const QString head = ref(c, 1);
            QCOMPARE(s.text(head), kept[c].name);
            QVERIFY(s.font(head).bold);
            QCOMPARE(s.font(head).size, 10.0);
            for (int r = 0; r < 3; ++r) {
                // Row 1 holds the titles, so the value at index 0 is in row 2.
                const QString cell = ref(c, r + 2);
                const QVariant want = kept[c].values[r];
                // A missing cell would report the font of style 0, so weight is checked only where
                // a cell exists.
                QVERIFY2(!s.font(cell).bold || !s.has(cell), qPrintable(cell));
                switch (want.metaType().id()) {
                case QMetaType::UnknownType:
                    // Null must leave no cell element at all; an empty cell with a style fails
                    // here.
                    QVERIFY2(!s.has(cell), qPrintable(cell + " should be empty"));
                    break;
                case QMetaType::QString:
                    // The type is checked apart from the text, so "=SUM(A1)" has to be stored as a
                    // string and not as a formula.
                    QCOMPARE(s.cells.value(cell).type, QStringLiteral("s"));
                    QCOMPARE(s.text(cell), want.toString());
                    break;
                case QMetaType::Double:
                    QVERIFY2(s.isNumber(cell), qPrintable(cell));
                    QCOMPARE(s.cells.value(cell).value.toDouble(), want.toDouble());
                    break;
                case QMetaType::QDate:
                    // A date is the day count from 1899-12-30 with a date format.
                    QVERIFY2(s.isNumber(cell), qPrintable(cell));
                    // For example, 1999-12-31 is stored as 36525 and 2025-02-10 as 45698.
                    QCOMPARE(s.cells.value(cell).value.toDouble(), double(QDate(1899, 12, 30).daysTo(want.toDate())));
                    QCOMPARE(s.format(cell), QStringLiteral("yyyy.mm.dd"));
                    break;
                default:
                    QFAIL("unexpected expectation");
                }
            }
            // Wide enough for the title and every text and date of the column.
            int longest = int(kept[c].name.size());
            // A date counts as the 10 characters of yyyy.mm.dd, and null adds nothing. For NEV the
            // longest is "Tolókapu & <társai>" with 19, so its column must be at least 19 wide.
            for (const QVariant &v : kept[c].values)
                longest = qMax(longest, v.metaType().id() == QMetaType::QDate ? 10 : int(v.toString().size()));
            // A column with no width in the file gives 0 and fails, since longest is at least the
            // length of the title.
            QVERIFY2(s.widths.value(c + 1) >= longest, qPrintable(kept[c].name));
            QVERIFY(s.widths.value(c + 1) <= 62);
        }
    }

    void noRowsNoWorkbook_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void noRowsNoWorkbook()
    {
        QFETCH(Engine, engine);
        // The range 9001 to 9000 is empty: the analysis returns false but shows no message, unlike
        // the two failures below.
        QVERIFY(!analyse(engine, {0}, 9000));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        // A query that is not there, or fails on the server: told, and no rows.
        QVERIFY(!analyse(engine, {0}, 9003, QStringLiteral("viw_Nincsilyen")));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QVERIFY(!analyse(engine, {0}, 9003, QStringLiteral("viw_XlsHibas")));
        // The recorder keeps earlier boxes, so the count grows to 2 and this failure is at index
        // 1.
        QCOMPARE(m_msgs->boxes.size(), 2);
        QVERIFY2(m_msgs->boxes[1].text.contains(QStringLiteral("viw_XlsHibas")), qPrintable(m_msgs->texts()));
        QVERIFY(workbooks().isEmpty());
        QVERIFY(m_launcher->paths.isEmpty());
    }

    void neverOverwritesAWorkbook()
    {
        // Files under every name the next seconds could give: they must stay.
        QVERIFY(QDir().mkpath(folder()));
        const QDateTime now = QDateTime::currentDateTime();
        QStringList decoys;
        // Covers ten seconds from now, so that a run starting a little later still meets a name
        // already taken.
        for (int s = 0; s < 10; ++s) {
            const QString name = kQuery + QLatin1Char('_') + now.addSecs(s).toString(QStringLiteral("yyyyMMdd_HHmmss"))
                                 + QStringLiteral(".xlsx");
            // The file is closed at the end of each pass, so its content is on disk before the
            // analysis starts.
            QFile f(QDir(folder()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("régi munkafüzet");
            decoys << f.fileName();
        }
        QVERIFY(analyse(TestDb::engines().first(), {0}));
        // The second run follows at once, probably within the same second, and must not reuse the
        // first run's name either.
        QVERIFY(analyse(TestDb::engines().first(), {0}));
        QCOMPARE(m_launcher->paths.size(), 2);
        QVERIFY(m_launcher->paths[0] != m_launcher->paths[1]);
        for (const QString &d : decoys) {
            QFile f(d);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("régi munkafüzet"));
            QVERIFY(!m_launcher->paths.contains(d));
        }
        // Ten files made beforehand and two new workbooks make 12.
        QCOMPARE(workbooks().size(), decoys.size() + 2);  // no temporary file left behind
        // A new Sheet for each path, because load() appends to what is already there.
        for (const QString &p : m_launcher->paths)
            QVERIFY(Sheet().load(p));
    }

    // Without a spreadsheet application: one message with the workbook's path,
    // whose Yes opens the folder; the analysis still counts as done.
    void launcherFailureOffersTheFolder_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("folderOpens");
        QTest::newRow("folder not wanted") << int(Msg::No) << true;
        QTest::newRow("folder opened") << int(Msg::Yes) << true;
        QTest::newRow("folder cannot be opened either") << int(Msg::Yes) << false;
    }
    void launcherFailureOffersTheFolder()
    {
        QFETCH(int, answer);
        QFETCH(bool, folderOpens);
        // Refuses every workbook and lets folderOpens decide for other paths, so the two open
        // attempts can fail separately.
        m_launcher->answerFor = [&](const QString &path) { return !path.endsWith(QLatin1String(".xlsx")) && folderOpens; };
        // Has to be set before the run, as the question is asked inside analyse().
        m_msgs->setNextAnswer(answer);
        QVERIFY(analyse(TestDb::engines().first(), {0}));
        QVERIFY(!m_launcher->paths.isEmpty());
        const QString workbook = m_launcher->paths.first();
        QVERIFY(QFileInfo::exists(workbook));  // kept for opening by hand
        QCOMPARE(QFileInfo(workbook).absolutePath(), QFileInfo(folder()).absoluteFilePath());
        const bool opened = answer == Msg::Yes;
        // The recorder notes a path before answering, so the folder is listed after Yes even when
        // opening it fails.
        QCOMPARE(m_launcher->paths.mid(1),
                 opened ? QStringList{QFileInfo(workbook).absolutePath()} : QStringList{});
        // No gives one box, Yes with a folder that opens also one, and Yes with a folder that does
        // not open two.
        QCOMPARE(m_msgs->boxes.size(), opened && !folderOpens ? 2 : 1);
        QVERIFY2(m_msgs->boxes[0].text.contains(workbook), qPrintable(m_msgs->texts()));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Analizálás"));
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::YesNo);
        if (m_msgs->boxes.size() == 2)
            QVERIFY2(m_msgs->boxes[1].text.contains(QFileInfo(workbook).absolutePath()), qPrintable(m_msgs->texts()));
        // The status text must be cleared after a failed launch as well.
        QCOMPARE(m_status.texts[3], QString());
    }

    void unwritableFolderIsTold()
    {
        // A folder under a plain file cannot be made, whoever runs the test.
        QFile blocker(m_dir->filePath(QStringLiteral("fajl")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The message is searched for this exact text, including the slash at the end.
        const QString bad = blocker.fileName() + QStringLiteral("/elemzes/");
        ExceCall::setWorkFolder(bad);
        QVERIFY(!analyse(TestDb::engines().first(), {0}));
        // One critical message is expected, and no path may reach the launcher since no workbook
        // was made.
        QCOMPARE(m_msgs->boxes.size(), 1);
        QVERIFY2(m_msgs->boxes[0].text.contains(bad), qPrintable(m_msgs->texts()));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        QVERIFY(m_launcher->paths.isEmpty());
    }
};

// Starts only a QCoreApplication, so no display is needed. The .moc include below belongs here
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestExcelAnalysis)
#include "tst_excelanalysis.moc"
