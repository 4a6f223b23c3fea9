/*
 * Follows a report from its definition file to the finished PDF: parsing, the connection string,
 * the parameter and formula texts, the formatting of numbers and cells, and the page layout. The
 * text checks compare strings directly. The layout tests parse a definition, fill rows in memory,
 * write a PDF to a temporary folder and read it back through pdftotext. Today's date is pinned for
 * the whole run because it is printed on the pages, and one definition template with a group and
 * totals serves most of the layout tests.
 */
#include "ConnectString.h"
#include "PdfText.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportPrinting.h"
#include "CReport.h"
#include "UiServices.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// The no-break space that separates digit groups. pdfText turns it into a plain space, so expected
// numbers are converted the same way before they are looked up in a page.
const QChar NB(0x00A0);

QString str(const char *s) { return QString::fromUtf8(s); }

// arg replaces %1 with yes or no before parsing, and leaves {GRP} and {COUNT} alone for the report
// to fill. The raw string begins with a line break, so the parser also has to accept a blank first
// line.
const char *kGrouped = R"(
[Report]
Query = q
Title = Próbalista
[Column]
Title = Név
Field = NEV
[Column]
Title = Összeg
Field = SZAM
Format = number
[Group]
Field = GRP
Header = Csoport {GRP}
Totals = SZAM
Label = Csoport {GRP} összesen ({COUNT} tétel):
PageBreak = %1
[Totals]
Fields = SZAM
Label = Mindösszesen:
)";
}

// The report file format, the connection string, the values handed to a
// report and the layout of the pages, without a database.
class TestReportFile : public QObject
{
    Q_OBJECT

private slots:
    // pages expects this date in the line printed on each page; the null date in cleanupTestCase
    // takes the setting back.
    void initTestCase() { Clock::setToday(QDate(2024, 11, 5)); }
    void cleanupTestCase() { Clock::setToday(QDate()); }

    void parseFaults_data()
    {
        QTest::addColumn<QString>("text");
        // A fragment the message must contain, such as a key, a section, a line number or a quoted
        // field name; the rest of the wording is free.
        QTest::addColumn<QString>("fault");
        QTest::newRow("no query") << str("[Column]\nField = A\n") << str("Query");
        QTest::newRow("no column") << str("[Report]\nQuery = q\n") << str("[Column]");
        // Colour stands on the third line, so lines are counted from 1, and the message gives the
        // key in lower case.
        QTest::newRow("unknown key") << str("[Report]\nQuery = q\nColour = red\n[Column]\nField = A\n")
                                     << str("3. sor: ismeretlen kulcs: colour");
        // The text has no [Column] either, but the unknown section must be the fault reported: it
        // comes up before the check for missing parts.
        QTest::newRow("unknown section") << str("[Report]\nQuery = q\n[Fejlec]\n") << str("[fejlec]");
        QTest::newRow("key outside a section") << str("Query = q\n") << str("1. sor");
        QTest::newRow("line without =") << str("[Report]\nQuery q\n") << str("2. sor");
        QTest::newRow("bad width") << str("[Report]\nQuery = q\n[Column]\nField = A\nWidth = széles\n")
                                   << str("szélesség");
        // A has no Format and is therefore a text column, which cannot be totalled.
        QTest::newRow("total of a text column")
            << str("[Report]\nQuery = q\n[Column]\nField = A\n[Totals]\nFields = A\n") << str("'A'");
        // A is a number column here, so the one fault left is the group total on B, which no
        // column provides.
        QTest::newRow("group total of a missing column")
            << str("[Report]\nQuery = q\n[Column]\nField = A\nFormat = number\n[Group]\nField = A\nTotals = B\n")
            << str("'B'");
        QTest::newRow("group without field") << str("[Report]\nQuery = q\n[Column]\nField = A\n[Group]\nLabel = x\n")
                                             << str("Field");
        // Margins takes four values; two are refused and not filled up with defaults.
        QTest::newRow("margins") << str("[Report]\nQuery = q\nMargins = 10 10\n[Column]\nField = A\n")
                                 << str("Margins");
    }
    void parseFaults()
    {
        QFETCH(QString, text);
        QFETCH(QString, fault);
        ReportDefinition def;
        QString error;
        QVERIFY(!ReportFile::parse(text, &def, &error));
        QVERIFY2(error.contains(fault), qPrintable(error));
    }

    void parseValues()
    {
        // One text gathers the variations the parser must accept: a byte order mark, both comment
        // signs, CRLF line ends, names in any case, and a written-out \n that becomes a line break
        // inside a value.
        const QString text = QChar(0xFEFF) + str("; megjegyzés\r\n# másik\r\n[REPORT]\r\nquery = rpc_A\r\n"
                                                  "Query.11 = rpc_B\r\nOrientation = Landscape\r\n"
                                                  "Margins = 5, 6, 7, 8\r\nFont = DejaVu Serif, 10\r\n"
                                                  "[Column]\r\nTitle = Első\\nsor\r\nField = A\r\nWidth = 25mm\r\n"
                                                  "Align = left\r\nFormat = number\r\nDecimals = 2\r\nGrouping = no\r\n"
                                                  "[Column]\r\nField = B\r\nWidth = 2\r\nFormat = number\r\n"
                                                  "[Group]\r\nField = A\r\nHeader = {A}\\n{B}\r\nPageBreak = yes\r\n");
        ReportDefinition d;
        QString error;
        QVERIFY2(ReportFile::parse(text, &d, &error), qPrintable(error));
        // Query.11 applies to 11 alone; 10 has no entry of its own and falls back to the plain
        // Query.
        QCOMPARE(d.queryFor(10), str("rpc_A"));
        QCOMPARE(d.queryFor(11), str("rpc_B"));
        QVERIFY(d.landscape);
        // The four margins begin with the left one and end with the bottom one: of 5, 6, 7, 8 the
        // checks pin down the 5 and the 8.
        QCOMPARE(d.marginLeft, 5.0);
        QCOMPARE(d.marginBottom, 8.0);
        QCOMPARE(d.fontFamily, str("DejaVu Serif"));
        QCOMPARE(d.columns.size(), 2);
        QCOMPARE(d.columns[0].title, str("Első\nsor"));
        // 25mm is an absolute width and sets widthMm. The bare 2 of the second column goes into
        // width and leaves widthMm unset.
        QVERIFY(d.columns[0].widthMm);
        // An alignment the file gives stays; a number column is right-aligned otherwise.
        QCOMPARE(d.columns[0].align, ReportColumn::Align::Left);
        QCOMPARE(d.columns[1].align, ReportColumn::Align::Right);
        QCOMPARE(d.columns[0].decimals, 2);
        QVERIFY(!d.columns[0].grouping);
        QVERIFY(!d.columns[1].widthMm);
        QCOMPARE(d.columns[1].width, 2.0);
        QCOMPARE(d.groups.size(), 1);
        QCOMPARE(d.groups[0].header, str("{A}\n{B}"));
        QVERIFY(d.groups[0].pageBreak);
        // Column names are matched without regard to case: b finds B, the second column, at index
        // 1.
        QCOMPARE(d.columnOf(str("b")), 1);
    }

    void shippedReportsParse()
    {
        const QDir dir(qEnvironmentVariable("ZV_PROGRAM_DIR"));
        const QStringList files = dir.entryList({str("*.rpt")});
        // Guards against an empty loop: with a wrong folder entryList gives nothing, and the test
        // would pass without parsing a single file.
        QVERIFY(files.size() >= 8);
        for (const QString &f : files) {
            ReportDefinition d;
            QString error;
            QVERIFY2(ReportFile::read(dir.filePath(f), &d, &error), qPrintable(f + str(": ") + error));
        }
    }

    void connectString_data()
    {
        // The values carry the characters that have a meaning in the string itself, then a leading
        // blank and nothing at all. Each must come back unchanged after being written and parsed.
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << str("Rovovir");
        QTest::newRow("semicolon") << str("a;b");
        QTest::newRow("equals") << str("x=y");
        QTest::newRow("braces") << str("{in}");
        // A closing brace normally ends a braced value, so it must be written in a form that the
        // parser reads back as part of the value.
        QTest::newRow("closing brace") << str("a}b");
        QTest::newRow("leading blank") << str(" jelszó");
        QTest::newRow("empty") << QString();
    }
    void connectString()
    {
        QFETCH(QString, value);
        // The value under test goes in as the password; source and user stay the same in each row.
        const QString s = ReportConnectString(str("Rovovir"), str("KISS"), value);
        ConnectString::Attributes a;
        QVERIFY2(ConnectString::parse(s, &a), qPrintable(s));
        QCOMPARE(ConnectString::value(a, str("dsn")), str("Rovovir"));
        QCOMPARE(ConnectString::value(a, str("UID")), str("KISS"));
        QCOMPARE(ConnectString::value(a, str("PWD")), value);
        // Shown in messages without the password.
        ConnectString::Attributes shown;
        // The result has to parse again, which shows that the whole value was taken out. For a;b a
        // cut at the first semicolon would leave b behind, a pair without an equals sign, and
        // parsing would fail.
        QVERIFY(ConnectString::parse(ConnectString::withoutPassword(s), &shown));
        QCOMPARE(ConnectString::value(shown, str("UID")), str("KISS"));
        QCOMPARE(ConnectString::value(shown, str("PWD")), QString());
    }

    void connectStringFaults_data()
    {
        QTest::addColumn<QString>("text");
        // The open brace swallows the semicolon and UID, and the text ends before the value does.
        QTest::newRow("brace never closed") << str("DSN={Rovovir;UID=a");
        // After the closing brace only a semicolon or the end of the text may follow.
        QTest::newRow("text after the brace") << str("DSN={a}b;UID=c");
        QTest::newRow("pair without =") << str("DSN=a;UID");
    }
    void connectStringFaults()
    {
        QFETCH(QString, text);
        ConnectString::Attributes a;
        QVERIFY(!ConnectString::parse(text, &a));
        // A string that does not parse is never shown, not even in part.
        QVERIFY(ConnectString::withoutPassword(text).isEmpty());
    }

    void paramText_data()
    {
        // The number that CField keeps in Tipus; the row names tell which type each one is, for
        // example 3 for int32 and 8 for text.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const QVariant null;
        const QVariant empty = QString();
        // For number types null and the empty string both become 0, while a null or empty date and
        // a null text give an empty string.
        QTest::newRow("int32 null") << 3 << null << str("0");
        QTest::newRow("int32 empty") << 3 << QVariant(str("")) << str("0");
        QTest::newRow("int32 number") << 3 << QVariant(1532) << str("1532");
        QTest::newRow("int32 text") << 3 << QVariant(str("12")) << str("12");
        // Text that is not a number is passed on as it stands and does not become 0.
        QTest::newRow("int32 not a number") << 3 << QVariant(str("abc")) << str("abc");
        QTest::newRow("int16 null") << 2 << null << str("0");
        QTest::newRow("int16 number") << 2 << QVariant(7) << str("7");
        QTest::newRow("double null") << 5 << null << str("0");
        QTest::newRow("double empty") << 5 << QVariant(str("")) << str("0");
        QTest::newRow("double number") << 5 << QVariant(1234.5) << str("1234,5");
        // The decimal sign becomes a comma even when the value arrives as text with a point.
        QTest::newRow("double text") << 5 << QVariant(str("2.25")) << str("2,25");
        QTest::newRow("date null") << 7 << null << QString();
        QTest::newRow("date empty") << 7 << QVariant(str("")) << QString();
        QTest::newRow("date") << 7 << QVariant(QDate(2024, 3, 15)) << str("2024.03.15");
        // A date given as ISO text is read as a date and written out again in the dotted form.
        QTest::newRow("date typed") << 7 << QVariant(str("2024-03-15")) << str("2024.03.15");
        QTest::newRow("text null") << 8 << null << QString();
        QTest::newRow("text") << 8 << QVariant(str("Kovács")) << str("Kovács");
        QTest::newRow("text of a number") << 8 << QVariant(2024) << str("2024");
        // Type 0 has no rule of its own here, so the value goes through as plain text.
        QTest::newRow("other type") << 0 << QVariant(str("x")) << str("x");
    }
    void paramText()
    {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        CField f;
        f.Name = str("P");
        f.Tipus = quint8(type);
        f.Value = value;
        QCOMPARE(ReportParamText(f), expected);
    }

    void reportGroup_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("group");
        // The whole login is compared, without regard to case. A few logins keep the screen's own
        // group frm005, the others get Frm000; ADMIN2 shows that a matching beginning is not
        // enough.
        QTest::newRow("ADMIN") << str("ADMIN") << str("frm005");
        QTest::newRow("admin in lower case") << str("admin") << str("frm005");
        QTest::newRow("Zodez") << str("Zodez") << str("frm005");
        QTest::newRow("ordinary user") << str("VARGAL") << str("Frm000");
        QTest::newRow("name containing admin") << str("ADMIN2") << str("Frm000");
    }
    void reportGroup()
    {
        QFETCH(QString, login);
        QFETCH(QString, group);
        QCOMPARE(ReportGroupFor(str("frm005"), login), group);
    }

    void formulas()
    {
        const QStringList f = ReportFormulas(str("Rep007"), str("O'Brien Anna"), str("Termékjegyek"));
        // The texts are put between apostrophes as they are: the apostrophe inside the user name
        // is not doubled.
        QCOMPARE(f, QStringList({str("TabAzText= 'Rep007'"), str("AktUserText= 'O'Brien Anna'"),
                                 str("FejlecText= 'Termékjegyek'")}));
        QString name, text;
        // Because of that inner apostrophe the parser has to read up to the last one; stopping at
        // the next one would cut the name after its first letter.
        QVERIFY(CReport::ParseFormula(f[1], &name, &text));
        QCOMPARE(name, str("AktUserText"));
        QCOMPARE(text, str("O'Brien Anna"));
    }

    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QString>("expected");
        // Rounded to two decimals .891 becomes ,89, and the whole part is split into threes from
        // the right: 1, 234, 567.
        QTest::newRow("groups") << 1234567.891 << 2 << true << (str("1") + NB + str("234") + NB + str("567,89"));
        QTest::newRow("no groups") << 1234567.0 << 0 << false << str("1234567");
        QTest::newRow("three digits") << 999.0 << 0 << true << str("999");
        QTest::newRow("negative") << -45160.0 << 0 << true << (str("-45") + NB + str("160"));
        // -0.001 rounds to zero at two decimals, and the minus sign has to go with it, so that
        // -0,00 is not printed.
        QTest::newRow("negative rounding to zero") << -0.001 << 2 << true << str("0,00");
        QTest::newRow("zero") << 0.0 << 1 << true << str("0,0");
    }
    void numberText()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(bool, grouping);
        QFETCH(QString, expected);
        QCOMPARE(ReportDocument::numberText(value, decimals, grouping), expected);
    }

    void cellText_data()
    {
        // Carried as an int, so the test table needs no metatype for the enum; cellText casts it
        // back.
        QTest::addColumn<int>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("date") << int(ReportColumn::Format::Date) << QVariant(QDate(2025, 2, 14)) << str("2025.02.14");
        QTest::newRow("date as ISO text") << int(ReportColumn::Format::Date) << QVariant(str("2025-02-14"))
                                          << str("2025.02.14");
        // Text in a number column is converted first. The column keeps its defaults, which group
        // the digits and show no decimals.
        QTest::newRow("number as text") << int(ReportColumn::Format::Number) << QVariant(str("1500")) << (str("1") + NB + str("500"));
        // A null number leaves the cell empty, unlike a null number parameter, which
        // ReportParamText writes as 0.
        QTest::newRow("null number") << int(ReportColumn::Format::Number) << QVariant() << QString();
        QTest::newRow("text of a double") << int(ReportColumn::Format::Text) << QVariant(2.5) << str("2,5");
    }
    void cellText()
    {
        QFETCH(int, format);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        ReportColumn c;
        c.format = ReportColumn::Format(format);
        QCOMPARE(ReportDocument::cellText(c, value), expected);
    }

    // Pages: headings on every page, groups continued across pages with their
    // header repeated, a page break per group, totals of the groups and the report.
    void pages_data()
    {
        QTest::addColumn<QList<int>>("groupSizes");
        QTest::addColumn<bool>("pageBreak");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("continued");
        QTest::newRow("one page") << QList<int>{3, 2} << false << 1 << false;
        QTest::newRow("a page per group") << QList<int>{3, 2} << true << 2 << false;
        // 70 rows do not fit on one page, so group A goes on to the second page, where its header
        // is repeated with the mark (folytatás). Group B still fits below it.
        QTest::newRow("a group over two pages") << QList<int>{70, 2} << false << 2 << true;
        // An empty result still makes one page, with the notice that there is nothing to list and
        // a grand total of 0.
        QTest::newRow("no rows") << QList<int>{} << false << 1 << false;
    }
    void pages()
    {
        QFETCH(QList<int>, groupSizes);
        QFETCH(bool, pageBreak);
        QFETCH(int, pages);
        QFETCH(bool, continued);
        ReportDefinition def;
        QString error;
        QVERIFY2(ReportFile::parse(QString::fromUtf8(kGrouped).arg(pageBreak ? str("yes") : str("no")), &def, &error),
                 qPrintable(error));
        DbRows rows;
        // The definition names the fields in upper case, so the document must match columns to
        // fields without regard to case.
        rows.columns = QStringList{str("grp"), str("nev"), str("szam")};  // the server's lower case
        double total = 0;
        QList<double> sums;
        for (int g = 0; g < groupSizes.size(); ++g) {
            double sum = 0;
            for (int i = 0; i < groupSizes[g]; ++i) {
                // With sizes 3 and 2 the values are 1000, 1001, 1002 and 2000, 2001. The sums 3003
                // and 4001 and the total 7004 all differ, so a figure on the wrong line is
                // noticed.
                const double v = 1000 * (g + 1) + i;
                rows.rows.append({QString(QChar('A' + g)), str("Tétel %1").arg(i + 1), v});
                sum += v;
            }
            sums << sum;
            total += sum;
        }
        ReportDocument doc(def, {{str("TabAzText"), str("RepX")}, {str("AktUserText"), str("Kiss Anna")},
                                 {str("FejlecText"), str("Próba fejléc")}},
                           rows);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(str("lista.pdf"));
        // writePdf returns the number of pages written, or -1 on failure.
        QCOMPARE(doc.writePdf(pdf, str("Próba")), pages);
        const QString text = pdfText(pdf);
        // pdfText gives an empty string when the tool is missing, fails or runs too long, so this
        // tells a tool problem from a wrong layout.
        QVERIFY2(!text.isEmpty(), "pdftotext gave nothing");
        // As many hits as pages: with the checks below this shows that the heading is repeated on
        // later pages.
        QCOMPARE(int(text.count(str("Lista: RepX"))), pages);
        QCOMPARE(int(text.count(str("Felhasználó: Kiss Anna"))), pages);
        QCOMPARE(int(text.count(str("Próba fejléc"))), pages);
        QCOMPARE(int(text.count(str("Nyomtatva: 2024.11.05"))), pages);
        for (int p = 1; p <= pages; ++p)
            QVERIFY2(text.contains(str("Oldal: %1 / %2").arg(p).arg(pages)), qPrintable(text));
        QCOMPARE(text.contains(str("(folytatás)")), continued);
        if (groupSizes.isEmpty())
            QVERIFY(text.contains(str("Nincs listázható tétel.")));
        for (int g = 0; g < groupSizes.size(); ++g) {
            // What the Label line of kGrouped turns into once its braces are filled: for A with
            // three rows, Csoport A összesen (3 tétel):.
            const QString label = str("Csoport %1 összesen (%2 tétel):").arg(QChar('A' + g)).arg(groupSizes[g]);
            const QString line = lineAfter(text, QString(), label);
            // inOrder looks for the sum after the end of the label, so digits within the label
            // cannot be taken for it.
            QVERIFY2(inOrder(line, label, {ReportDocument::numberText(sums[g], 0, true).replace(NB, QLatin1Char(' '))}),
                     qPrintable(line));
        }
        const QString line = lineAfter(text, QString(), str("Mindösszesen:"));
        QVERIFY2(inOrder(line, str("Mindösszesen:"),
                         {ReportDocument::numberText(total, 0, true).replace(NB, QLatin1Char(' '))}),
                 qPrintable(line));
    }

    // A disk that fills up while the report is written is a failure, not a report.
    void fullDisk_data()
    {
        QTest::addColumn<int>("rows");
        // A short report may stay in a buffer until the file is closed, while a long one reaches
        // the disk earlier; the failure has to be noticed in both cases.
        QTest::newRow("one page") << 3;
        QTest::newRow("many pages") << 2000;
    }
    void fullDisk()
    {
        QFETCH(int, rows);
        // On Linux this device can be opened for writing but refuses the data as if the disk were
        // full. Systems without it skip the test.
        if (!QFileInfo(str("/dev/full")).isWritable())
            QSKIP("no /dev/full on this system");
        ReportDefinition def;
        QString error;
        QVERIFY(ReportFile::parse(QString::fromUtf8(kGrouped).arg(str("no")), &def, &error));
        DbRows data;
        data.columns = QStringList{str("GRP"), str("NEV"), str("SZAM")};
        for (int i = 0; i < rows; ++i)
            data.rows.append({str("A"), str("Tétel %1 hosszabb megnevezéssel").arg(i + 1), i});
        ReportDocument doc(def, {}, data);
        QCOMPARE(doc.writePdf(str("/dev/full"), QString()), -1);
    }

    // A text wider than its column goes on in the next line of the row instead of
    // losing its end; the row below it is not overprinted.
    void longTextNotCut()
    {
        ReportDefinition def;
        QString error;
        QVERIFY2(ReportFile::parse(str("[Report]\nQuery = q\nTitle = Hosszú\n"
                                       "[Column]\nTitle = Név\nField = NEV\nWidth = 45mm\n"
                                       "[Column]\nTitle = Város\nField = VAROS\nWidth = 30mm\n"),
                                   &def, &error),
                 qPrintable(error));
        // Far wider than the 45 mm of its column, so it has to be broken over several lines.
        const QString name = str("Dél-alföldi Reklám és Fényreklám Technika Korlátolt Felelősségű Társaság");
        DbRows rows;
        rows.columns = QStringList{str("NEV"), str("VAROS")};
        rows.rows.append({name, str("Szeged")});
        rows.rows.append({str("Kiss János"), str("Makó")});
        ReportDocument doc(def, {}, rows);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(str("hosszu.pdf"));
        QCOMPARE(doc.writePdf(pdf, QString()), 1);
        const QString text = pdfText(pdf);
        // This character is the ellipsis, the usual sign of a text cut short.
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
        // Words are looked up one by one, since the wrapped name no longer stands on a single line
        // of the extracted text.
        for (const QString &word : name.split(QLatin1Char(' ')))
            QVERIFY2(text.contains(word), qPrintable(word + str(" hiányzik:\n") + text));
        // The last word of the long name must come before the second row's name, so that row
        // starts below the wrapped lines.
        QVERIFY2(text.indexOf(str("Társaság")) < text.indexOf(str("Kiss János")), qPrintable(text));
        QVERIFY(lineAfter(text, QString(), str("Kiss János")).contains(str("Makó")));
    }

    // Whatever the number of rows, no page starts with a group's closing line,
    // and no group header is left at a page's foot without its row.
    void closingLinesStayWithRows()
    {
        ReportDefinition def;
        QString error;
        QVERIFY(ReportFile::parse(QString::fromUtf8(kGrouped).arg(str("no")), &def, &error));
        QTemporaryDir dir;
        // Adding one row at a time moves the closing lines and the header of B step by step across
        // the end of a page, so the awkward positions are met without knowing how many rows a page
        // holds.
        for (int n = 38; n <= 58; ++n) {
            DbRows rows;
            rows.columns = QStringList{str("GRP"), str("NEV"), str("SZAM")};
            for (int i = 0; i < n; ++i)
                rows.rows.append({str("A"), str("Tétel %1").arg(i + 1), i});
            rows.rows.append({str("B"), str("Utolsó"), 1});
            ReportDocument doc(def, {}, rows);
            const QString pdf = dir.filePath(str("lista%1.pdf").arg(n));
            QVERIFY(doc.writePdf(pdf, QString()) > 0);
            const QString text = pdfText(pdf);
            // B has one row: a continued B header means its first header stood alone.
            QVERIFY2(!text.contains(str("Csoport B (folytatás)")), qPrintable(str("%1 sor").arg(n)));
            // pdftotext puts a form feed after each page; the empty rest behind the last one is
            // dropped.
            const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
            for (const QString &page : pages) {
                const QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                int title = 0;
                // Összeg is a column title, so the line after it is the first one of the page's
                // body.
                while (title < lines.size() && !lines[title].contains(str("Összeg")))
                    ++title;
                // Fails when a page has no column titles or nothing below them, and keeps the
                // index used next within the list.
                QVERIFY(title + 1 < lines.size());
                QVERIFY2(!lines[title + 1].contains(str("összesen")), qPrintable(str("%1 sor: ").arg(n) + lines[title + 1]));
                QVERIFY2(!lines[title + 1].contains(str("Mindösszesen")), qPrintable(str("%1 sor").arg(n)));
            }
        }
    }
};

// Laying out pages uses fonts, which need a GUI application object, so the variant without one
// would not do here.
QTEST_MAIN(TestReportFile)
#include "tst_reportfile.moc"
