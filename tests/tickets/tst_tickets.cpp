// Production tickets as the office uses them, on a logged-in demo database:
// the ticket screen's live pricing and its guards, the ticket query for
// privileged and ordinary users, a new ticket with its number, and a whole
// invoicing run with the printed invoice summary.
#include "CDataScreen.h"
#include "CListak.h"
#include "CNezet.h"
#include "CRecord.h"
#include "CReport.h"
#include "HuFormat.h"
#include "PdfText.h"
#include "QueryFixture.h"
#include "ScreenLinks.h"
#include "TicketFilterPanel.h"
#include "ReportDocument.h"
#include "TableCatalogue.h"
#include "TicketScreens.h"
#include "UiServices.h"
#include "frmJegySorszam.h"
#include "frmSzamlaz.h"
#include "TicketPrice.h"
#include "frmTermJegyAdat.h"
#include "frmTermJegyLekerdez.h"

#include <QCalendarWidget>
#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Stands for the product sheet screen another library provides: records how it was opened.
struct RecordingScreen : IDataScreen
{
    // Static because the ticket screen gets its product screen from a factory, so the test has no
    // instance to ask. Instances share the one list, and it outlives them, so productScreenSeam
    // clears it before the clicks it wants to read.
    static inline QStringList calls;
    void Load() override { calls << QStringLiteral("Load"); }
    void Unload() override { calls << QStringLiteral("Unload"); }
    // Leaves no entry, so the expected call list in productScreenSeam does not depend on whether
    // the screen is refreshed.
    void Refresh() override {}
    void ini(CRecord *&record, bool bUpdate) override
    {
        // A null record and a record without a TERMID both give an empty id, which leaves two
        // spaces in a row: a new product reads "ini  new", an existing one with id 7 reads "ini 7
        // update".
        calls << QStringLiteral("ini %1 %2").arg(record ? record->Fields().value(QStringLiteral("TERMID")).toString() : QString(),
                                                 bUpdate ? QStringLiteral("update") : QStringLiteral("new"));
    }
    void ShowModal() override { calls << QStringLiteral("ShowModal"); }
    bool brendben() const override { return false; }
};

// Replaces a box's text by key events, so the screen sees the same changes as from a user. The box
// must be a QLineEdit. An empty text leaves the box empty, which the "VAT emptied" row of
// confirming relies on.
void retype(QWidget *box, const QString &text)
{
    auto *e = qobject_cast<QLineEdit *>(box);
    e->setFocus();
    e->selectAll();
    // With the whole text selected, one Backspace removes it. The box is therefore empty for a
    // moment, and the live pricing has to cope with that state too before the first new character
    // arrives.
    QTest::keyClick(e, Qt::Key_Backspace);
    typeText(e, text);
}
// Finds the widget by its object name anywhere below d. The name has to exist there with this
// type, since the result is used straight away; the same goes for text() below.
QString label(QWidget *d, const char *name) { return d->findChild<QLabel *>(QLatin1String(name))->text(); }
QString text(QWidget *d, const char *name) { return d->findChild<QLineEdit *>(QLatin1String(name))->text(); }
}

// Drives the real screens of one program instance and compares what they show with what plain SQL
// reads from the same tables. The program is started by ensure() and kept while engine and user
// stay the same, so rows a test inserts are still there for later tests; a test that changes
// shared data has to put it back or use keys of its own. Modal windows are handled by a
// ModalDriver that must exist before the click that opens them.
class TestTickets : public QObject
{
    Q_OBJECT
    Program m_program;
    // Goes to false before a start and back to true after a successful one, so after a failed
    // start the next ensure() tries again instead of using a half-started program.
    bool m_running = false;
    Engine m_engine = Engine::Sqlite;
    QString m_user;
    // Made anew by init() and deleted by cleanup(), which Qt Test calls around each data row. The
    // count of boxes therefore starts at zero in every row.
    MessageRecorder *m_msgs = nullptr;
    // The record behind the ticket that newTicket() opened. The screen is given a plain pointer to
    // it, so it has to stay alive until the ticket is closed; the next newTicket() replaces it.
    std::unique_ptr<CRecord> m_record;
    int m_customer = 0;  // the test's own customer with products of known value
    // Product name to TERMID, filled again whenever ensure() starts the program. A misspelt name
    // gives 0 rather than an error.
    QHash<QString, int> m_products;

    // Makes sure the program runs on this engine for this user, and starts it again if either
    // differs. The group is not compared, so a test that needs another group has to log in another
    // user as well. After a start the test's customer and products are created with fresh ids.
    void ensure(Engine e, const QString &user = QStringLiteral("ADMIN"), const QString &group = QString())
    {
        if (m_running && m_engine == e && m_user == user)
            return;
        m_running = false;
        // The old record was built on the connection of the program that is about to be replaced,
        // so it goes first.
        m_record.reset();
        QVERIFY2(m_program.start(e, user, group), qPrintable(m_program.error()));
        m_running = true;
        m_engine = e;
        m_user = user;
        // Puts the report files into the database's folder. QFile::copy does not overwrite, so a
        // report already there stays as it is.
        for (const QString &rpt : QDir(qEnvironmentVariable("ZV_PROGRAM_DIR")).entryList({QStringLiteral("*.rpt")}))
            QFile::copy(QDir(qEnvironmentVariable("ZV_PROGRAM_DIR")).filePath(rpt), QDir(m_program.db().folder()).filePath(rpt));
        m_customer = m_program.addCustomer(QStringLiteral("Árpróba Kft."));
        QVERIFY(m_customer > 0);
        m_products.clear();
        // The values are picked for what they give with 25 % VAT: 10 makes 12.5 and 14 makes 17.5,
        // two halves that round in opposite directions, while 10.2 makes 12.75. 1.2 is for decimal
        // accuracy, and 0 is the product that paidFlag must refuse.
        const QList<std::pair<QString, QVariant>> products{{QStringLiteral("Ezres"), 1000},
                                                          {QStringLiteral("Tízes"), 10},
                                                          {QStringLiteral("Tizennégyes"), 14},
                                                          {QStringLiteral("Tíz egész kettes"), 10.2},
                                                          {QStringLiteral("Egy egész kettes"), 1.2},
                                                          {QStringLiteral("Kalkuláció nélkül"), 0}};
        for (const auto &[name, value] : products) {
            // The highest id is read again in each round, after the insert before it, so the
            // products get consecutive ids without a clash.
            const int id = m_program.scalar(QStringLiteral("SELECT MAX(TERMID) + 1 FROM TERMEK")).toInt();
            QVERIFY(m_program.db().adminSql(QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV, EGYSAR, GARN) VALUES (?, ?, ?, ?, 'n')"),
                                            {id, m_customer, name, value}));
            m_products.insert(name, id);
        }
    }
    // Opens the ticket query from the program's menu and returns it ready for input. The result is
    // null when the screen is missing or the main window does not become active, so callers check
    // it first.
    frmTermJegyLekerdez *query()
    {
        m_program.openNode(5);
        auto *s = m_program.screen<frmTermJegyLekerdez>();
        if (s) {
            // The tests read the grid right after changing a filter, without pressing cmdRefresh,
            // so the list has to follow the filters by itself.
            child<QCheckBox>(s, "optRefresh")->setChecked(true);
            App::mainWindow().activateWindow();
            // Qt delivers focus events to widgets of the active window. Without this wait the date
            // check in queryFilters, which hangs on entering the box, might not be triggered.
            if (!QTest::qWaitForWindowActive(&App::mainWindow()))
                return nullptr;
        }
        return s;
    }
    // The ticket screen on a new ticket of the test customer, shown without a modal loop.
    frmTermJegyAdat *newTicket(const QString &product)
    {
        // The ticket screen belongs to the query, so the query is opened first and its own
        // DataScreen() is used.
        frmTermJegyLekerdez *q = query();
        if (!q)
            return nullptr;
        frmTermJegyAdat *adat = q->DataScreen();
        m_record = std::make_unique<CRecord>(*ScreenConnection());
        m_record->ini(*Tables().Find(QStringLiteral("TERMJEGY")), 0);
        m_record->InsertIni();
        // The presets are written after InsertIni() has prepared the new record and before the
        // screen's ini() reads it, so they arrive like choices made in the query. With an empty
        // product name TERMID keeps what InsertIni() gave it.
        m_record->Fields().find(QStringLiteral("UGYFID"))->Value = QString::number(m_customer);
        if (!product.isEmpty())
            m_record->Fields().find(QStringLiteral("TERMID"))->Value = QString::number(m_products.value(product));
        // A material is filled in as well, because confirming expects mandatory messages that name
        // a single field.
        m_record->Fields().find(QStringLiteral("ANYAGKID"))->Value = QStringLiteral("1");
        adat->Load();
        // ini() takes a reference to a pointer, so it needs a named variable; the result of get()
        // could not be bound to it. Ownership stays with m_record.
        CRecord *r = m_record.get();
        adat->ini(r, false);
        adat->show();
        if (!QTest::qWaitForWindowExposed(adat))
            return nullptr;
        return adat;
    }
    // Ends what newTicket() began: the window is hidden first, then the screen is unloaded. The
    // record is left alone, so its fields could still be read afterwards.
    void closeTicket(frmTermJegyAdat *adat)
    {
        if (adat->isVisible())
            adat->hide();
        adat->Unload();
    }
    // Reads a single value straight from the database, which gives the tests a figure to compare
    // with that did not pass through the screens.
    QVariant value(const QString &sql, const QVariantList &binds = {}) { return m_program.scalar(sql, binds); }
    // Gives one data row per engine, for the tests whose sole parameter is the engine. Tests with
    // further columns build their rows themselves.
    static void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    // Invoiceable tickets of a month of 2026 (neither paid nor invoiced, worth something), from the table itself.
    QList<int> openTicketsOf(int month)
    {
        DbRows r;
        // The COALESCE turns a missing price into 0, so an unpriced ticket fails the value test
        // below just as a zero one does.
        m_program.db().adminSql(QStringLiteral("SELECT TERMJEGYID, NYVDATUM, HATARIDO, FIZET, SZAMLAZ, COALESCE(AR, 0) FROM TERMJEGY ORDER BY TERMJEGYID"), {}, &r);
        QList<int> out;
        for (const auto &row : r.rows) {
            // One engine may hand over a real date, another ISO text, so the text is parsed where
            // the direct conversion fails. A missing date stays invalid, has year 0 and drops out.
            const QDate nyv = row[1].toDate().isValid() ? row[1].toDate() : QDate::fromString(row[1].toString(), Qt::ISODate);
            const QDate hat = row[2].toDate().isValid() ? row[2].toDate() : QDate::fromString(row[2].toString(), Qt::ISODate);
            // A ticket received on 2026-11-10 with deadline 2026-11-30, both flags "n" and a price
            // of 1000 counts for month 11. With a price of 0, or a deadline in 2025, it would not
            // count for any month.
            if (nyv.year() == 2026 && nyv.month() == month && hat >= QDate(2026, 1, 1) && row[3].toString() == QLatin1String("n")
                && row[4].toString() == QLatin1String("n") && row[5].toDouble() != 0)
                out << row[0].toInt();
        }
        return out;
    }
    // Chooses a view in the view chooser opened from the screen.
    static void chooseView(frmTermJegyLekerdez *q, int number)
    {
        // The driver is set up before the click, because the click does not return until the
        // chooser has been closed; the lambda runs while the chooser is open.
        ModalDriver views({closing([number](QWidget *d) {
            auto *list = d->findChild<QListWidget *>(QStringLiteral("lstNEZET"));
            // Views are numbered from 1 and list rows from 0, so view 4 is row 3.
            list->setCurrentRow(number - 1);
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        })});
        click(child<QPushButton>(q, "cmdNezet"));
    }

private slots:
    // When initTestCase fails, Qt Test skips the test functions, so a missing server shows up as a
    // failure and not as a shorter run with fewer engines.
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }
    void cleanupTestCase()
    {
        // The record is built on the program's connection, so it is released before the program
        // stops.
        m_record.reset();
        m_program.stop();
    }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
        // Takes back the day a test fixed, so that the next row does not run on it by accident.
        Clock::setToday(QDate());
        // The viewer set in invoicingRun captures local variables of that test by reference. It
        // must not outlive the test, even when the test ends early on a failed check.
        CReport::SetViewer({});
    }

    // Net, gross and VAT as the user types; no database call on a keystroke.
    void livePricing_data()
    {
        // The expected figures follow one chain: net = price x quantity + adjustment, gross = net
        // with VAT rounded to a whole number, VAT amount = gross - net. Labels are compared as
        // text with a decimal comma, while ar is the number kept in the record.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("adjustment");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("vatAmount");
        QTest::addColumn<double>("ar");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QStringLiteral(" ");
            // 1000 x 3 + 500 is 3500, with 25 % it is 4375, and the difference of 875 is the VAT.
            QTest::newRow(qPrintable(n + "1000 x 3 + 500")) << e << "Ezres" << "3" << "500" << "25" << "3500" << "4375" << "875" << 3500.0;
            // 10 x 1.25 is 12.5. Halves go to the even neighbour, here down to 12, and the VAT
            // shown is 12 - 10 = 2, not 2.5.
            QTest::newRow(qPrintable(n + "12.5 to 12")) << e << "Tízes" << "1" << "0" << "25" << "10" << "12" << "2" << 10.0;
            // 14 x 1.25 is 17.5, and the even neighbour is now the upper one, 18. Together with
            // the row above this rules out both plain rounding up and cutting off.
            QTest::newRow(qPrintable(n + "17.5 to 18")) << e << "Tizennégyes" << "1" << "0" << "25" << "14" << "18" << "4" << 14.0;
            // 12.75 is no half and goes to the nearest whole number, 13. The net keeps its
            // decimals, so the VAT is 13 - 10.2 = 2.8.
            QTest::newRow(qPrintable(n + "12.75 to 13")) << e << "Tíz egész kettes" << "1" << "0" << "25" << "10,2" << "13" << "2,8" << 10.2;
            // A quantity of "00" counts as zero while typing, so only the adjustment is left: 1000
            // x 0 + 500 = 500.
            QTest::newRow(qPrintable(n + "00 pieces")) << e << "Ezres" << "00" << "500" << "25" << "500" << "625" << "125" << 500.0;
            // Letters also count as zero pieces and bring no message while typing. The adjustment
            // may be negative and carries its sign through: -200 x 1.27 = -254, VAT -54.
            QTest::newRow(qPrintable(n + "letters")) << e << "Ezres" << "abc" << "-200" << "27" << "-200" << "-254" << "-54" << -200.0;
            // 9 × 1,2 × 1,25 is 13,5 as a decimal figure: halves to even give 14.
            QTest::newRow(qPrintable(n + "13.5 of decimals to 14")) << e << "Egy egész kettes" << "9" << "0" << "25" << "10,8"
                                                                    << "14" << "3,2" << 10.8;
            // 3000000 x 1000 is 3000000000, and with VAT 3750000000, while a signed 32-bit number
            // ends at 2147483647. The net is still shown; the gross, and the VAT that depends on
            // it, give way to the NotComputable text.
            QTest::newRow(qPrintable(n + "gross past 32 bits")) << e << "Ezres" << "3000000" << "0" << "25" << "3000000000"
                                                                << frmTermJegyAdat::NotComputable
                                                                << frmTermJegyAdat::NotComputable << 3e9;
        }
    }
    void livePricing()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, product);
        ensure(engine);
        frmTermJegyAdat *adat = newTicket(product);
        QVERIFY(adat);
        // Taken after the screen has opened. The same number is expected after all the typing,
        // which shows that the keystrokes reuse the price fetched for the product.
        const int calls = adat->PriceCalls();
        QVERIFY(calls > 0);  // the product was priced when the screen opened
        QFETCH(QString, quantity);
        QFETCH(QString, adjustment);
        QFETCH(QString, vat);
        // All three boxes are typed over, so the result does not hang on the default VAT rate or
        // quantity. The figures are read after the last keystroke without pressing any button.
        retype(adat->findChild<QLineEdit *>(QStringLiteral("txtAFAK")), vat);
        retype(adat->findChild<QLineEdit *>(QStringLiteral("txtENGFELAR")), adjustment);
        retype(adat->findChild<QLineEdit *>(QStringLiteral("txtMENNY")), quantity);
        QTEST(label(adat, "lblEGYSAR"), "net");
        QTEST(label(adat, "lblBRUTTO"), "gross");
        QTEST(label(adat, "lblAFAO"), "vatAmount");
        QFETCH(double, ar);
        // Typing has to reach the record as well as the labels, and what AR holds is the net
        // figure. In the 32-bit row it is 3e9 although no gross could be shown.
        QCOMPARE(m_record->Fields().value(QStringLiteral("AR")).toDouble(), ar);
        QCOMPARE(adat->PriceCalls(), calls);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        closeTicket(adat);
    }

    // A new ticket opened on a fixed day.
    void newTicketDefaults_data() { engineRows(); }
    void newTicketDefaults()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        // The day has to be fixed before the ticket is opened, since the dates are filled in at
        // that point. The deadline is expected one day after the receipt date.
        Clock::setToday(QDate(2024, 3, 15));
        frmTermJegyAdat *adat = newTicket(QString());
        QVERIFY(adat);
        QCOMPARE(text(adat, "txtNYVDATUM"), QStringLiteral("2024.03.15"));
        QCOMPARE(text(adat, "txtHATARIDO"), QStringLiteral("2024.03.16"));
        QCOMPARE(text(adat, "txtMENNY"), QStringLiteral("1"));
        double afa = 0;
        // The default VAT rate comes from the connection's settings as text. It is parsed and
        // formatted again, so the comparison is about the number and not about how the setting is
        // written.
        QVERIFY(HuFormat::parseNumber(ScreenConnection()->G_AFA, &afa));
        QCOMPARE(text(adat, "txtAFAK"), HuFormat::numberText(afa));
        QCOMPARE(text(adat, "txtENGFELAR"), QStringLiteral("0"));
        // The box shows a name where the table stores a code, so the name expected for code 1 is
        // looked up in the code table.
        QCOMPARE(child<QComboBox>(adat, "cmbSZLATIP")->currentText(),
                 value(QStringLiteral("SELECT KODENEV FROM KODSZOT WHERE KODTIP = '04' AND KODERT = '1'")).toString());
        QVERIFY(!child<QCheckBox>(adat, "chkFIZET")->isChecked());
        QVERIFY(!child<QCheckBox>(adat, "chkSZAMLAZ")->isChecked());
        // One piece of no product with no adjustment is worth 0.
        QCOMPARE(label(adat, "lblEGYSAR"), QStringLiteral("0"));
        // The calendars are closed at this point but already stand on the dates in the boxes, so
        // opening one would start from the right day.
        QCOMPARE(child<QCalendarWidget>(adat, "calDATUM")->selectedDate(), QDate(2024, 3, 15));
        QCOMPARE(child<QCalendarWidget>(adat, "calDATUM2")->selectedDate(), QDate(2024, 3, 16));
        // The program links the product screen: its buttons work beside the customer's.
        QVERIFY(child<QPushButton>(adat, "updTERMID")->isEnabled());
        QVERIFY(child<QPushButton>(adat, "updUGYFID")->isEnabled());
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        closeTicket(adat);
    }

    // What OK says about odd quantities and an emptied VAT rate.
    void confirming_data()
    {
        // The rows start from a ticket with 2 pieces at 1000, an adjustment of 300 and 25 % VAT,
        // then change the quantity and the VAT rate. An empty expected message means that only the
        // title of the box is compared.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("gross");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QStringLiteral(" ");
            QTest::newRow(qPrintable(n + "letters")) << e << "abc" << "25" << "Hibás adatbevitel!" << "" << "300" << "375";
            // Past the mandatory check (only "0" is refused there), then the type check's turn.
            QTest::newRow(qPrintable(n + "00")) << e << "00" << "25" << "Hibás adatbevitel!" << "" << "300" << "375";
            // A plain "0" is caught by the mandatory check and gets its own wording. The price is
            // the same as for letters: 1000 x 0 + 300 = 300, gross 375.
            QTest::newRow(qPrintable(n + "0")) << e << "0" << "25" << CDataScreen::MandatoryTitle
                                               << CDataScreen::MandatoryMessage({"- Vállalt menyiség nem lehet NULLA!"}) << "300" << "375";
            // The gross keeps what it showed for 1 piece at 25 %.
            QTest::newRow(qPrintable(n + "VAT emptied")) << e << "1" << "" << CDataScreen::MandatoryTitle
                                                         << CDataScreen::MandatoryMessage({"- ÁFA kulcsa nem lehet NULLA!"}) << "1300" << "1625";
            // Never saved with a gross the tables cannot hold, nor with the figures of the keystroke before.
            QTest::newRow(qPrintable(n + "gross past 32 bits")) << e << "3000000" << "25" << "Termékjegy ára"
                                                                << ticketOutOfRangeText() << "3000000300"
                                                                << frmTermJegyAdat::NotComputable;
        }
    }
    void confirming()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        frmTermJegyAdat *adat = newTicket(QStringLiteral("Ezres"));
        QVERIFY(adat);
        retype(adat->findChild<QLineEdit *>(QStringLiteral("txtENGFELAR")), QStringLiteral("300"));
        retype(adat->findChild<QLineEdit *>(QStringLiteral("txtAFAK")), QStringLiteral("25"));
        retype(adat->findChild<QLineEdit *>(QStringLiteral("txtMENNY")), QStringLiteral("2"));
        QFETCH(QString, quantity);
        QFETCH(QString, vat);
        // The quantity goes in before the VAT rate. In the "VAT emptied" row the gross for one
        // piece has to be worked out while 25 % is still there; the other way round the last full
        // calculation would be for 2 pieces, 2300 x 1.25 = 2875.
        retype(adat->findChild<QLineEdit *>(QStringLiteral("txtMENNY")), quantity);
        retype(adat->findChild<QLineEdit *>(QStringLiteral("txtAFAK")), vat);
        QTEST(label(adat, "lblEGYSAR"), "net");
        QTEST(label(adat, "lblBRUTTO"), "gross");
        // Drops whatever came up before, so the count below is about OK alone.
        m_msgs->clear();
        adat->OK();
        QFETCH(QString, title);
        QFETCH(QString, message);
        // Exactly one box: after the first failed check the later ones must not add their own
        // message.
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].title, title);
        if (!message.isEmpty())
            QCOMPARE(m_msgs->boxes[0].text, message);
        // A refused OK leaves the ticket open and unconfirmed, so the user can correct it.
        QVERIFY(!adat->brendben());
        QVERIFY(adat->isVisible());
        closeTicket(adat);
    }

    // The paid flag closes a ticket: refused on a zero value, warned otherwise.
    void paidFlag_data()
    {
        // The ticket has the default quantity of 1 and no adjustment, so its value is simply the
        // product's price: 0 or 1000.
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QStringLiteral(" ");
            // The box must not stay ticked here: the screen takes the tick back itself after the
            // message.
            QTest::newRow(qPrintable(n + "zero")) << e << "Kalkuláció nélkül" << false << "Számla érték NULLA!"
                                                  << "A vállakozási érték NULLA, még nem számlázható!";
            // This message is a warning and not a refusal, so the tick stays. Both cases show one
            // box with the same icon and differ in title, text and the state left behind.
            QTest::newRow(qPrintable(n + "priced")) << e << "Ezres" << true << "Módosítás"
                                                    << QString("Ha ezt bekapcsolja és kilép mentéssel, akkor" + QString(CR)
                                                               + "az adatok a későbbiekben már nem módosíthatók," + QString(CR)
                                                               + "mivel ez a termékjegy lezárnak tekinthető!");
        }
    }
    void paidFlag()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, product);
        ensure(engine);
        frmTermJegyAdat *adat = newTicket(product);
        QVERIFY(adat);
        m_msgs->clear();
        click(child<QCheckBox>(adat, "chkFIZET"));
        QTEST(child<QCheckBox>(adat, "chkFIZET")->isChecked(), "stays");
        QCOMPARE(m_msgs->boxes.size(), 1);
        QTEST(m_msgs->boxes[0].title, "title");
        QTEST(m_msgs->boxes[0].text, "message");
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Exclamation);
        closeTicket(adat);
    }

    // Another customer: only its products, the product given up, the net back to the adjustment.
    void customerChangeDropsProduct_data() { engineRows(); }
    void customerChangeDropsProduct()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        frmTermJegyAdat *adat = newTicket(QStringLiteral("Ezres"));
        QVERIFY(adat);
        // 1000 x 1 + 150 = 1150. The adjustment gives the net a part that does not come from the
        // product, so it can be seen to survive the change of customer.
        retype(adat->findChild<QLineEdit *>(QStringLiteral("txtENGFELAR")), QStringLiteral("150"));
        QCOMPARE(label(adat, "lblEGYSAR"), QStringLiteral("1150"));
        const int calls = adat->PriceCalls();
        // The customer's name is read by its id, so the test needs the demo data's customer 5 but
        // not its spelling.
        const QString other = value(QStringLiteral("SELECT NEV FROM UGYFEL WHERE UGYFID = 5")).toString();
        auto *customers = child<QComboBox>(adat, "cmbUGYFID");
        customers->setCurrentIndex(customers->findText(other));
        // The product has to leave the record as well as the box; otherwise the ticket could be
        // saved with a product of the previous customer.
        QCOMPARE(m_record->Fields().value(QStringLiteral("TERMID")).toString(), QString());
        QCOMPARE(child<QComboBox>(adat, "cmbTERMID")->currentText(), QString());
        QStringList expected;
        DbRows r;
        m_program.db().adminSql(QStringLiteral("SELECT NEV FROM TERMEK WHERE UGYFID = 5 ORDER BY NEV"), {}, &r);
        for (const auto &row : r.rows)
            expected << row[0].toString();
        QCOMPARE(comboEntries(child<QComboBox>(adat, "cmbTERMID")), expected);
        // With no product the price part is 0, and 0 + 150 remains.
        QCOMPARE(label(adat, "lblEGYSAR"), QStringLiteral("150"));
        // An upper limit and not an exact number: dropping the product and refilling the list may
        // cost a price call or two, but not one for each product in the list.
        QVERIFY(adat->PriceCalls() - calls <= 2);
        closeTicket(adat);
    }

    // The calendars write their date into the boxes and go away, also when the
    // user leaves them for another field without picking a day.
    void calendars_data() { engineRows(); }
    void calendars()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        frmTermJegyAdat *adat = newTicket(QStringLiteral("Ezres"));
        QVERIFY(adat);
        // The last part of the loop depends on losing the focus, and for that the ticket's window
        // must be the active one.
        adat->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(adat));
        // Each tuple ties a button to its calendar, the box it fills and a day to pick, so both
        // date fields go through the same steps.
        for (auto [button, calendar, box, day] : {std::tuple{"cmdDATE", "calDATUM", "txtNYVDATUM", QDate(2026, 5, 4)},
                                                  std::tuple{"cmdDATE2", "calDATUM2", "txtHATARIDO", QDate(2026, 6, 30)}}) {
            auto *cal = child<QCalendarWidget>(adat, calendar);
            QVERIFY(!cal->isVisible());
            click(child<QPushButton>(adat, button));
            QVERIFY(cal->isVisible());
            cal->setSelectedDate(day);
            // setSelectedDate() changes the selection but does not emit clicked(), which is the
            // signal a mouse click on a day sends. It is emitted here by hand.
            emit cal->clicked(day);
            QVERIFY(!cal->isVisible());
            QCOMPARE(text(adat, box), HuFormat::dateText(day));
            // Opened a second time to leave it without choosing a day. The calendar has to close
            // and the date picked before has to stay in the box.
            click(child<QPushButton>(adat, button));
            QVERIFY(cal->isVisible());
            child<QWidget>(adat, "txtMEGJ")->setFocus(Qt::MouseFocusReason);
            // Waits with a timeout, because the calendar may be hidden in a later turn of the
            // event loop and not within setFocus() itself.
            QTRY_VERIFY(!cal->isVisible());
            QCOMPARE(text(adat, box), HuFormat::dateText(day));
        }
        closeTicket(adat);
    }

    // The filters: a customer narrows the products, a half-typed date waits, delete asks.
    void queryFilters_data() { engineRows(); }
    void queryFilters()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        // Fixing the day fixes the year the query filters by. The ticket below, received on
        // 2026-11-10 and due on 2026-11-30, is then inside the default filters.
        Clock::setToday(QDate(2026, 11, 20));
        // A ticket of the test customer that no work refers to, so that it can go.
        const int key = value(QStringLiteral("SELECT MAX(TERMJEGYID) + 1 FROM TERMJEGY")).toInt();
        QVERIFY(m_program.db().adminSql(QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, AR, "
                                                       "AFAK, ENGFELAR, FIZET, SZAMLAZ, SZLATIP) VALUES (?, ?, ?, 1, ?, 1, ?, 1000, 27, 0, 'n', 'n', '1')"),
                                        {key, m_customer, m_products.value(QStringLiteral("Ezres")), QDate(2026, 11, 10), QDate(2026, 11, 30)}));
        frmTermJegyLekerdez *q = query();
        QVERIFY(q);
        auto *customers = child<QComboBox>(q, "cmbUGYFID");
        const QString customer = QStringLiteral("Árpróba Kft.");
        customers->setCurrentIndex(customers->findText(customer));
        QStringList products;
        DbRows r;
        // The lists are compared entry by entry, so the order counts too. Names sort by the
        // Hungarian collation, a missing name sorts as an empty one, and TERMID settles equal
        // names.
        m_program.db().adminSql(QStringLiteral("SELECT NEV FROM TERMEK WHERE UGYFID = ? ORDER BY COALESCE(NEV, '') COLLATE hu, TERMID"), {m_customer}, &r);
        for (const auto &row : r.rows)
            products << row[0].toString();
        QCOMPARE(comboEntries(child<QComboBox>(q, "cmbTERMID")), products);
        QCOMPARE(child<QComboBox>(q, "cmbTERMID")->currentText(), QString());
        // In this grid column 1 is the ticket number, column 2 the customer and column 3 the
        // product.
        const QStringList rows = column(q->Grid(), 2);
        QVERIFY(!rows.isEmpty());
        for (const QString &c : rows)
            QCOMPARE(c, customer);

        // Month 13 is no date: the list stays, the box complains when entered again.
        auto *deadline = child<QLineEdit>(q, "txtHATARIDO");
        deadline->setFocus();
        deadline->selectAll();
        // The text arrives character by character, so the list has to hold still for each
        // unfinished date on the way as well as for the impossible one at the end.
        typeText(deadline, QStringLiteral("2026.13.01"));
        QCOMPARE(column(q->Grid(), 1).size(), rows.size());
        QVERIFY(m_msgs->boxes.isEmpty());
        // The complaint comes on entering the box again, so the focus has to leave it first. Up to
        // then no message may have appeared.
        q->Grid()->setFocus();
        deadline->setFocus(Qt::TabFocusReason);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Helytelen dátumot adott meg!"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Dátumhiba"));
        // A valid date is put back, so that the steps below work on a list that contains the
        // test's ticket.
        retype(deadline, QStringLiteral("2026.01.01"));

        // Delete names the customer and the product.
        const int row = int(column(q->Grid(), 1).indexOf(QString::number(key))) + 1;
        QVERIFY(row > 0);
        const QString product = q->Grid()->TextMatrix(row, 3);
        q->Grid()->setRow(row);
        m_msgs->clear();
        // The answer is set before DeleteRow(), because the question is asked and answered inside
        // that call.
        m_msgs->setNextAnswer(Msg::Ok);
        q->DeleteRow();
        QCOMPARE(m_msgs->boxes.size(), 1);
        // The two spaces in the last part belong to the text the program shows.
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("Törölni akarja a ") + customer + QStringLiteral(" ügyfél ") + product
                                            + QStringLiteral(" termékének  termékjegyét?"));
        // The row must be gone from the table as well as from the grid.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE TERMJEGYID = ?"), {key}).toInt(), 0);
        QVERIFY(!column(q->Grid(), 1).contains(QString::number(key)));
        click(child<QPushButton>(q, "cmdParDel"));
        QCOMPARE(customers->currentText(), QString());
        q->CloseScreen();
        settle();
    }

    // An existing ticket whose product's value changed since opens at the new value.
    void existingTicketRepriced_data() { engineRows(); }
    void existingTicketRepriced()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        const int termid = m_products.value(QStringLiteral("Tízes"));
        const int key = value(QStringLiteral("SELECT MAX(TERMJEGYID) + 1 FROM TERMJEGY")).toInt();
        // The stored price of 70 fits neither the old product value, 7 x 10 - 5 = 65, nor the new
        // one. The 79 expected below can therefore only come from pricing the ticket again.
        QVERIFY(m_program.db().adminSql(QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, AR, AFAK, "
                                                       "ENGFELAR, FIZET, SZAMLAZ, SZLATIP) VALUES (?, ?, ?, 1, ?, 7, ?, 70, 25, -5, 'n', 'n', '1')"),
                                        {key, m_customer, termid, QDate(2026, 12, 1), QDate(2026, 12, 9)}));
        QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE TERMEK SET EGYSAR = 12 WHERE TERMID = ?"), {termid}));
        frmTermJegyLekerdez *q = query();
        QVERIFY(q);
        auto record = std::make_unique<CRecord>(*ScreenConnection());
        record->ini(*Tables().Find(QStringLiteral("TERMJEGY")), 0);
        CFieldList keys;
        // The record is loaded by its key, and ini() then gets true, which opens it as an existing
        // ticket and not as a new one.
        keys.add(QStringLiteral("TERMJEGYID"), key, FieldType::Int32);
        QVERIFY(record->Load(keys));
        frmTermJegyAdat *adat = q->DataScreen();
        adat->Load();
        CRecord *r = record.get();
        adat->ini(r, true);
        // 7 x 12 - 5, VAT 25 %: 98.75 rounds to 99.
        QCOMPARE(label(adat, "lblEGYSAR"), QStringLiteral("79"));
        QCOMPARE(label(adat, "lblBRUTTO"), QStringLiteral("99"));
        // The new value is in the record as soon as the ticket is opened, without a keystroke. The
        // screen is not even shown here.
        QCOMPARE(record->Fields().value(QStringLiteral("AR")).toDouble(), 79.0);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        adat->Unload();
        // The program and its products are shared with the later tests of the same engine, which
        // count on this product being worth 10.
        QVERIFY(m_program.db().adminSql(QStringLiteral("UPDATE TERMEK SET EGYSAR = 10 WHERE TERMID = ?"), {termid}));
    }

    // A product screen connected from outside: the buttons open it on the chosen product or a new one.
    void productScreenSeam_data() { engineRows(); }
    void productScreenSeam()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        // Both links have to be set before the ticket screen is made, since the program's own
        // links are registered again right after it. The empty material link is there to show the
        // opposite case, a disabled button.
        SetTicketProductScreen([] { return std::make_unique<RecordingScreen>(); });
        SetTicketMaterialScreen({});
        // A screen of the test's own, because the one that belongs to the query would have been
        // made with the program's links.
        auto adat = std::make_unique<frmTermJegyAdat>();
        RegisterBusinessScreens();  // the program's own links again, for the screens made later
        auto record = std::make_unique<CRecord>(*ScreenConnection());
        record->ini(*Tables().Find(QStringLiteral("TERMJEGY")), 0);
        record->InsertIni();
        record->Fields().find(QStringLiteral("UGYFID"))->Value = QString::number(m_customer);
        record->Fields().find(QStringLiteral("TERMID"))->Value = QString::number(m_products.value(QStringLiteral("Tízes")));
        adat->Load();
        CRecord *r = record.get();
        adat->ini(r, false);
        adat->show();
        QVERIFY(QTest::qWaitForWindowExposed(adat.get()));
        QVERIFY(child<QPushButton>(adat.get(), "updTERMID")->isEnabled());
        QVERIFY(!child<QPushButton>(adat.get(), "updANYAGKID")->isEnabled());
        // The list is static, so it may still hold the calls from the row of another engine.
        RecordingScreen::calls.clear();
        click(child<QPushButton>(adat.get(), "updTERMID"));
        click(child<QPushButton>(adat.get(), "insTERMID"));
        const QString id = QString::number(m_products.value(QStringLiteral("Tízes")));
        // Both buttons go through the same four calls. They differ in ini(): the first passes the
        // chosen product's id for an update, the second a record without an id, hence the two
        // spaces.
        QCOMPARE(RecordingScreen::calls, (QStringList{"Load", "ini " + id + " update", "ShowModal", "Unload",
                                                      "Load", "ini  new", "ShowModal", "Unload"}));
        adat->hide();
        adat->Unload();
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // Flag boxes and report group for privileged and ordinary users, in every view.
    void queryForUsers_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("privileged");
        for (Engine e : TestDb::engines()) {
            // The user changes from row to row, and that is what makes ensure() log in again with
            // the other rights.
            QTest::newRow(qPrintable(TestDb::engineName(e) + " ADMIN")) << e << "ADMIN" << "" << true;
            QTest::newRow(qPrintable(TestDb::engineName(e) + " office")) << e << "kovacsne" << "office" << false;
        }
    }
    void queryForUsers()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, user);
        QFETCH(QString, group);
        QFETCH(bool, privileged);
        ensure(engine, user, group);
        Clock::setToday(QDate(2026, 11, 20));
        frmTermJegyLekerdez *q = query();
        QVERIFY(q);
        // The comparison is case-sensitive, so the capital letter in the second name counts.
        QCOMPARE(q->Listak()->indextag, privileged ? QStringLiteral("frm005") : QStringLiteral("Frm000"));
        // The program links the product and material screens: their buttons work as the customer's do.
        for (const char *name : {"updTERMID", "insTERMID", "updANYAGKID", "insANYAGKID"})
            QVERIFY2(child<QPushButton>(q, name)->isEnabled(), name);
        QVERIFY(child<QPushButton>(q, "updUGYFID")->isEnabled());
        QCOMPARE(child<QComboBox>(q, "cmbAKTEV")->currentText(), QStringLiteral("2026"));
        QCOMPARE(text(q, "txtHATARIDO"), QStringLiteral("2026.01.01"));
        // This year's tickets that are neither paid nor invoiced, from the table itself.
        QStringList expected;
        DbRows r;
        // Sorted by number downwards, as the grid shows it: the two lists are compared in order
        // and not just by content.
        m_program.db().adminSql(QStringLiteral("SELECT TERMJEGYID, NYVDATUM, HATARIDO FROM TERMJEGY WHERE FIZET = 'n' AND SZAMLAZ = 'n' "
                                               "ORDER BY TERMJEGYID DESC"), {}, &r);
        for (const auto &row : r.rows) {
            const QDate nyv = row[1].toDate().isValid() ? row[1].toDate() : QDate::fromString(row[1].toString(), Qt::ISODate);
            const QDate hat = row[2].toDate().isValid() ? row[2].toDate() : QDate::fromString(row[2].toString(), Qt::ISODate);
            if (nyv.year() == 2026 && hat >= QDate(2026, 1, 1))
                expected << row[0].toString();
        }
        // Keeps the comparison from passing with two empty lists.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(column(q->Grid(), 1), expected);
        // Goes through the four views and back to the first, so the flag boxes have to reappear
        // after view 4 has hidden them. The chooser is skipped when the wanted view is already the
        // current one.
        for (int view : {1, 2, 3, 4, 1}) {
            if (view != q->Nezet()->index.toInt())
                chooseView(q, view);
            QCOMPARE(q->Nezet()->index, QString::number(view));
            const bool shown = privileged && view != 4;
            // isVisibleTo() asks whether the box would show if the query were shown. The answer
            // then does not depend on the state of the windows around it.
            QCOMPARE(child<QCheckBox>(q, "chkFIZET")->isVisibleTo(q), shown);
            QCOMPARE(child<QCheckBox>(q, "chkSZAMLAZ")->isVisibleTo(q), shown);
        }
        if (privileged) {
            // Paid means invoiced too: one refresh with both flags "y".
            click(child<QCheckBox>(q, "chkFIZET"));
            QVERIFY(child<QCheckBox>(q, "chkSZAMLAZ")->isChecked());
            QCOMPARE(q->ListData()->Params().value(QStringLiteral("FIZET")).toString(), QStringLiteral("y"));
            QCOMPARE(q->ListData()->Params().value(QStringLiteral("SZAMLAZ")).toString(), QStringLiteral("y"));
            // The year is a half-open range, from 2026-01-01 up to but without 2027-01-01. The
            // deadline limit is the query's default, which ticking the flag does not change.
            const int paid = value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE FIZET = 'y' AND SZAMLAZ = 'y' AND HATARIDO >= ? "
                                                  "AND NYVDATUM >= ? AND NYVDATUM < ?"),
                                   {QDate(2026, 1, 1), QDate(2026, 1, 1), QDate(2027, 1, 1)}).toInt();
            // Rows() counts the heading as well, so one is taken off.
            QCOMPARE(q->Grid()->Rows() - 1, paid);
            click(child<QPushButton>(q, "cmdParDel"));
        }
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        q->CloseScreen();
        settle();
    }

    // A new ticket from the filters: the customer preset, its own number shown.
    void newTicketNumber_data() { engineRows(); }
    void newTicketNumber()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        frmTermJegyLekerdez *q = query();
        QVERIFY(q);
        auto *customers = child<QComboBox>(q, "cmbUGYFID");
        // The customer is chosen in the query before the new ticket is opened, which is where the
        // ticket's preset has to come from.
        customers->setCurrentIndex(customers->findText(QStringLiteral("Árpróba Kft.")));
        QString presetCustomer, shownNumber;
        // The steps are used in order: first the ticket screen, then the window with the new
        // number. They are set up beforehand because the click on cmdUj returns after both windows
        // have closed.
        ModalDriver steps({closing([&](QWidget *d) {
                               presetCustomer = d->findChild<QComboBox *>(QStringLiteral("cmbUGYFID"))->currentText();
                               auto *p = d->findChild<QComboBox *>(QStringLiteral("cmbTERMID"));
                               p->setCurrentIndex(p->findText(QStringLiteral("Ezres")));
                               d->findChild<QComboBox *>(QStringLiteral("cmbANYAGKID"))->setCurrentIndex(0);
                               retype(d->findChild<QLineEdit *>(QStringLiteral("txtMENNY")), QStringLiteral("4"));
                               typeText(d->findChild<QPlainTextEdit *>(QStringLiteral("txtMEGJ")), QStringLiteral("számozás próba"));
                               QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
                           }),
                           closing([&](QWidget *d) {
                               shownNumber = d->findChild<QLabel *>(QStringLiteral("Sorsz"))->text();
                               QTest::keyClick(d, Qt::Key_Space);
                           })});
        click(child<QPushButton>(q, "cmdUj"));
        // Shows that both windows really appeared. Without it the strings filled in by the lambdas
        // could simply be empty.
        QCOMPARE(steps.handled(), 2);
        QCOMPARE(presetCustomer, QStringLiteral("Árpróba Kft."));
        // The ticket is found by its remark, since its number is what is being tested and must not
        // be taken from the screen.
        const QVariant key = value(QStringLiteral("SELECT TERMJEGYID FROM TERMJEGY WHERE MEGJ = 'számozás próba'"));
        QCOMPARE(shownNumber, key.toString());
        // 4 pieces at 1000 without adjustment make 4000, so the quantity typed in the dialog and
        // the price of the product chosen there both reached the table.
        QCOMPARE(value(QStringLiteral("SELECT AR FROM TERMJEGY WHERE TERMJEGYID = ?"), {key}).toDouble(), 4000.0);
        QVERIFY(column(q->Grid(), 1).contains(key.toString()));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        q->CloseScreen();
        settle();
    }

    // Invoicing November: print to PDF, register, the count, the database, the filters after.
    void invoicingRun_data() { engineRows(); }
    void invoicingRun()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        Clock::setToday(QDate(2026, 11, 20));
        // Read before the run, because afterwards these tickets are no longer open. Number and
        // order serve as the expected result for the message and for the marked rows.
        const QList<int> november = openTicketsOf(11);
        QVERIFY(november.size() >= 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("szamla.pdf"));
        int printed = 0;
        // Stands in for the print preview: it counts the printouts and writes the document to a
        // file whose text can be searched. It captures local variables, so cleanup() removes it
        // again.
        CReport::SetViewer([&](CReport &, std::shared_ptr<const ReportDocument> doc) {
            ++printed;
            doc->writePdf(pdf, frmSzamlaz::ReportTitle);
        });
        frmTermJegyLekerdez *q = query();
        QVERIFY(q);
        bool monthPreset = false, lockedBefore = false, openAfter = false;
        ModalDriver steps({closing([&](QWidget *d) {
            auto *month = d->findChild<QComboBox *>(QStringLiteral("cmbHONAP"));
            monthPreset = month->currentText() == QStringLiteral("November");
            // Registering is locked until something has been printed. The state is noted in the
            // dialog and checked after it has closed.
            lockedBefore = !d->findChild<QPushButton *>(QStringLiteral("cmdREGISZT"))->isEnabled()
                           && !d->findChild<QLineEdit *>(QStringLiteral("txtSZAMLASZAM"))->isEnabled();
            // January's tickets are all invoiced: nothing to print.
            month->setCurrentIndex(month->findText(QStringLiteral("Január")));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdNYOMTAT")), Qt::LeftButton);
            // The refused January printout must not get in the way of a proper one for November in
            // the same dialog.
            month->setCurrentIndex(month->findText(QStringLiteral("November")));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdNYOMTAT")), Qt::LeftButton);
            openAfter = d->findChild<QPushButton *>(QStringLiteral("cmdREGISZT"))->isEnabled();
            typeText(d->findChild<QLineEdit *>(QStringLiteral("txtSZAMLASZAM")), QStringLiteral("2026/0417"));
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdREGISZT")), Qt::LeftButton);
            // The second press finds the tickets already registered, so it must report that
            // nothing is left and not count them again.
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdREGISZT")), Qt::LeftButton);
            QTest::keyClick(d, Qt::Key_Escape);
        })});
        click(child<QPushButton>(q, "cmdSzamla"));
        QCOMPARE(steps.handled(), 1);
        QVERIFY(monthPreset);
        QVERIFY(lockedBefore);
        QVERIFY(openAfter);
        // Two presses of the print button and one printout: January produced a message instead.
        // The three boxes are, in order, the refused print, the registered count and the repeated
        // registration.
        QCOMPARE(printed, 1);
        QCOMPARE(m_msgs->boxes.size(), 3);
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Nem nyomtat"));
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("A rendszer nem találat még a nem számlázott, nyomtatható tételt!"));
        QCOMPARE(m_msgs->boxes[1].title, QStringLiteral("Regisztrálás"));
        QCOMPARE(m_msgs->boxes[1].text, QStringLiteral("Az számlázás ténye ") + QString::number(november.size())
                                            + QStringLiteral(" darab termékjegyen lett regisztrálva."));
        QCOMPARE(m_msgs->boxes[2].text, QStringLiteral("Nem talált a rendszer regisztrálható termékjegy tételt."));

        // Exactly November's open tickets carry the invoice.
        DbRows r;
        // Ordered by id like openTicketsOf(), so the two lists can be compared directly. A ticket
        // of another month with this invoice number would show up here as an extra entry.
        m_program.db().adminSql(QStringLiteral("SELECT TERMJEGYID FROM TERMJEGY WHERE SZLASZ = '2026/0417' AND SZAMLAZ = 'y' ORDER BY TERMJEGYID"), {}, &r);
        QList<int> marked;
        for (const auto &row : r.rows)
            marked << row[0].toInt();
        QCOMPARE(marked, november);
        QVERIFY(openTicketsOf(11).isEmpty());

        // The summary names each customer with its own total.
        const QString pdfText = ::pdfText(pdf);
        QVERIFY2(pdfText.contains(QStringLiteral("Számlaösszesítő")), qPrintable(pdfText));
        QVERIFY(pdfText.contains(frmSzamlaz::ReportTitle));
        // A set, because a customer with several tickets has one total in the summary. Three
        // tickets of two customers must give two total lines.
        QSet<QString> customers;
        for (int id : november) {
            const QString customer = value(QStringLiteral("SELECT U.NEV FROM TERMJEGY J JOIN UGYFEL U ON U.UGYFID = J.UGYFID WHERE J.TERMJEGYID = ?"), {id}).toString();
            QVERIFY2(pdfText.contains(QStringLiteral("Vevő: ") + customer), qPrintable(customer));
            customers.insert(customer);
        }
        QCOMPARE(int(pdfText.count(QStringLiteral("Számlázandó összesen ("))), customers.size());
        QVERIFY(!pdfText.contains(QStringLiteral("Mindösszesen")));
        QVERIFY(pdfText.contains(QStringLiteral("Időszak: 2026. november")));

        // Back in the query every filter is at its default.
        CFieldList &p = q->ListData()->Params();
        QCOMPARE(child<QComboBox>(q, "cmbUGYFID")->currentText(), QString());
        QCOMPARE(child<QComboBox>(q, "cmbAKTEV")->currentText(), QStringLiteral("2026"));
        QCOMPARE(text(q, "txtHATARIDO"), QStringLiteral("2026.01.01"));
        QCOMPARE(HuFormat::valueText(p.value(QStringLiteral("HONAP"))), QString());
        QCOMPARE(HuFormat::valueText(p.value(QStringLiteral("SZAMLASZAM"))), QString());
        QCOMPARE(p.value(QStringLiteral("FIZET")).toString(), QStringLiteral("n"));
        QCOMPARE(p.value(QStringLiteral("SZAMLAZ")).toString(), QStringLiteral("n"));
        for (int id : november)
            QVERIFY(!column(q->Grid(), 1).contains(QString::number(id)));
        q->CloseScreen();
        settle();
    }

    // Another customer drops the product and the paint chosen for the one before.
    void customerDropsPaint_data() { engineRows(); }
    void customerDropsPaint()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        Clock::setToday(QDate(2026, 11, 20));
        frmTermJegyLekerdez *q = query();
        QVERIFY(q);
        // Picks an entry by its visible text and insists that it is there, since findText() gives
        // -1 for a missing entry and setting that index would just clear the box.
        auto choose = [q](const char *name, const QString &entry) {
            auto *c = child<QComboBox>(q, name);
            const int i = c->findText(entry);
            QVERIFY2(i >= 0, qPrintable(entry));
            c->setCurrentIndex(i);
        };
        // The customer comes first because it decides which products are offered. The last call
        // switches to another customer while product and paint are still set.
        choose("cmbUGYFID", QStringLiteral("Vásárhelyi Acélbútor Zrt."));
        choose("cmbTERMID", QStringLiteral("Irodai fémszekrény"));
        choose("cmbANYAGKID", QStringLiteral("RAL 7035 PE selyem"));
        choose("cmbUGYFID", QStringLiteral("Makói Kerítéselem Kft."));
        // The ticket query's filters are the shared panel's, as the work program's.
        const auto *panel = q->findChild<TicketFilterPanel *>();
        QVERIFY(panel && panel->isAncestorOf(child<QComboBox>(q, "cmbUGYFID")));
        QCOMPARE(child<QComboBox>(q, "cmbTERMID")->currentText(), QString());
        QCOMPARE(child<QComboBox>(q, "cmbANYAGKID")->currentText(), QString());
        CFieldList &p = q->ListData()->Params();
        // The parameters are checked next to the boxes: an empty box with the old id still in the
        // filter would show the wrong tickets.
        QCOMPARE(HuFormat::valueText(p.value(QStringLiteral("TERMID"))), QString());
        QCOMPARE(HuFormat::valueText(p.value(QStringLiteral("ANYAGKID"))), QString());
        // With no product chosen every paint is offered again.
        QCOMPARE(child<QComboBox>(q, "cmbANYAGKID")->count(), value(QStringLiteral("SELECT COUNT(*) FROM ANYAGKESZL")).toInt());
        // This year's open tickets of the customer, from the table itself.
        QStringList expected;
        DbRows r;
        // Customer 4 is the one chosen last above; the test relies on that id in the demo data.
        m_program.db().adminSql(QStringLiteral("SELECT TERMJEGYID, NYVDATUM, HATARIDO FROM TERMJEGY WHERE UGYFID = 4 AND FIZET = 'n' "
                                               "AND SZAMLAZ = 'n' ORDER BY TERMJEGYID"), {}, &r);
        for (const auto &row : r.rows) {
            const QDate nyv = row[1].toDate().isValid() ? row[1].toDate() : QDate::fromString(row[1].toString(), Qt::ISODate);
            const QDate hat = row[2].toDate().isValid() ? row[2].toDate() : QDate::fromString(row[2].toString(), Qt::ISODate);
            if (nyv.year() == 2026 && hat >= QDate(2026, 1, 1))
                expected << row[0].toString();
        }
        // A known ticket of the demo data. It makes sure the expected list is filled and that the
        // customer id fits the name chosen above.
        QVERIFY(expected.contains(QStringLiteral("29")));
        QStringList shown = column(q->Grid(), 1);
        // Both lists are sorted as text, so the grid's own order plays no part here.
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        click(child<QPushButton>(q, "cmdParDel"));
    }

    // In a year without tickets yet the year filter still shows the year it filters by.
    void yearWithoutTickets_data() { engineRows(); }
    void yearWithoutTickets()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        Clock::setToday(QDate(2030, 1, 3));
        // States what the test depends on: should a ticket from 2030 or later exist, the year
        // would be in the list anyway and the test would show nothing.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE NYVDATUM >= ?"), {QDate(2030, 1, 1)}).toInt(), 0);
        frmTermJegyLekerdez *q = query();
        QVERIFY(q);
        auto *years = child<QComboBox>(q, "cmbAKTEV");
        QCOMPARE(years->currentText(), QStringLiteral("2030"));
        // Latest first, the years with tickets after it.
        const QStringList entries = comboEntries(years);
        // value(0) gives an empty string for an empty list, so a missing entry ends in a failed
        // comparison and not in a crash.
        QCOMPARE(entries.value(0), QStringLiteral("2030"));
        QVERIFY(entries.contains(QStringLiteral("2026")));
        QVERIFY(entries.indexOf(QStringLiteral("2026")) < entries.indexOf(QStringLiteral("2025")));
        // The current year is added to the years found in the table and must not appear twice.
        QCOMPARE(int(entries.count(QStringLiteral("2030"))), 1);
        click(child<QPushButton>(q, "cmdRefresh"));
        QCOMPARE(years->currentText(), QStringLiteral("2030"));
        // Moves away to a year that has tickets, then clears the filters. The year without tickets
        // must come back as the default, with the list of years unchanged.
        years->setCurrentIndex(years->findText(QStringLiteral("2026")));
        click(child<QPushButton>(q, "cmdParDel"));
        QCOMPARE(years->currentText(), QStringLiteral("2030"));
        QCOMPARE(comboEntries(years), entries);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // A new ticket the database refuses (its product was deleted at another
    // workstation meanwhile) stays on its screen with what was typed; with
    // another product OK saves it from there and its number is shown.
    void refusedTicketStaysOpen_data() { engineRows(); }
    void refusedTicketStaysOpen()
    {
        QFETCH(Engine, engine);
        ensure(engine);
        // A product made just for this test, because it is deleted while the ticket is open and
        // the shared ones have to stay.
        const int doomed = value(QStringLiteral("SELECT MAX(TERMID) + 1 FROM TERMEK")).toInt();
        QVERIFY(m_program.db().adminSql(QStringLiteral("INSERT INTO TERMEK (TERMID, UGYFID, NEV, EGYSAR, GARN) VALUES (?, ?, ?, 500, 'n')"),
                                        {doomed, m_customer, QStringLiteral("Törlendő")}));
        // The remark is the handle for finding the ticket afterwards, as its number is not known
        // before it is saved.
        const QString remark = QStringLiteral("elutasított jegy ") + TestDb::engineName(engine);
        frmTermJegyLekerdez *q = query();
        QVERIFY(q);
        auto *customers = child<QComboBox>(q, "cmbUGYFID");
        customers->setCurrentIndex(customers->findText(QStringLiteral("Árpróba Kft.")));
        QList<MessageRecorder::Box> refusal;
        QStringList kept;
        bool open = false;
        QString shownNumber;
        ModalDriver steps({closing([&](QWidget *d) {
                               auto *p = d->findChild<QComboBox *>(QStringLiteral("cmbTERMID"));
                               p->setCurrentIndex(p->findText(QStringLiteral("Törlendő")));
                               d->findChild<QComboBox *>(QStringLiteral("cmbANYAGKID"))->setCurrentIndex(0);
                               retype(d->findChild<QLineEdit *>(QStringLiteral("txtMENNY")), QStringLiteral("3"));
                               typeText(d->findChild<QPlainTextEdit *>(QStringLiteral("txtMEGJ")), remark);
                               // Deleted directly in the database after the product has been
                               // chosen in the dialog, so the screen still offers it and the save
                               // is the first to notice.
                               QVERIFY(m_program.db().adminSql(QStringLiteral("DELETE FROM TERMEK WHERE TERMID = ?"), {doomed}));
                               // Cleared on both sides of the refused OK: what lies between is the
                               // refusal, and the check at the end can then insist that no other
                               // message came up.
                               m_msgs->clear();
                               QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
                               // Noted right after the first OK, before anything is corrected. At
                               // that point the dialog must still be open.
                               open = d->isVisible();
                               refusal = m_msgs->boxes;
                               m_msgs->clear();
                               kept << d->findChild<QComboBox *>(QStringLiteral("cmbUGYFID"))->currentText() << p->currentText()
                                    << text(d, "txtMENNY")
                                    << d->findChild<QPlainTextEdit *>(QStringLiteral("txtMEGJ"))->toPlainText();
                               // Only the product is changed. Quantity and remark are not typed
                               // again, so the saved row shows whether the screen kept them.
                               p->setCurrentIndex(p->findText(QStringLiteral("Ezres")));
                               QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
                           }),
                           closing([&](QWidget *d) {
                               shownNumber = d->findChild<QLabel *>(QStringLiteral("Sorsz"))->text();
                               QTest::keyClick(d, Qt::Key_Space);
                           })});
        click(child<QPushButton>(q, "cmdUj"));
        QCOMPARE(steps.handled(), 2);
        QVERIFY(open);
        // That there was a message is enough; its wording is left open.
        QVERIFY(!refusal.isEmpty());
        QCOMPARE(kept, (QStringList{QStringLiteral("Árpróba Kft."), QStringLiteral("Törlendő"), QStringLiteral("3"), remark}));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        // Exactly one row: the refused attempt must have left nothing in the table, and the second
        // one must not have saved twice.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE MEGJ = ?"), {remark}).toInt(), 1);
        const QVariant key = value(QStringLiteral("SELECT TERMJEGYID FROM TERMJEGY WHERE MEGJ = ?"), {remark});
        QCOMPARE(shownNumber, key.toString());
        QCOMPARE(value(QStringLiteral("SELECT TERMID FROM TERMJEGY WHERE TERMJEGYID = ?"), {key}).toInt(), m_products.value(QStringLiteral("Ezres")));
        QCOMPARE(value(QStringLiteral("SELECT MENNY FROM TERMJEGY WHERE TERMJEGYID = ?"), {key}).toInt(), 3);
        q->CloseScreen();
        settle();
    }
};

// Supplies main() with the application object and runs the private slots in the order they are
// declared. The moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(TestTickets)
#include "tst_tickets.moc"
