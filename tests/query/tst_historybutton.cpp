// The frames' "Változások" button, on the customer query and its data screen
// of a logged-in program: it lists the record's changes newest first, and it
// is offered to administrators only, for records already saved.
#include "QueryFixture.h"
#include "frmUgyfelAdat.h"
#include "frmUgyfelLekerdez.h"
#include "frmValtozasok.h"

#include <QTableWidget>

namespace {
// The list of a history dialog: one line per row, the columns after the time joined by "|".
QStringList listed(QWidget *dialog)
{
    QStringList out;
    auto *g = dialog->findChild<QTableWidget *>(QStringLiteral("grdValtozas"));
    for (int r = 0; g && r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < g->columnCount(); ++c)
            cells << g->item(r, c)->text();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}
}

class TestHistoryButton : public QObject
{
    Q_OBJECT
    Program m_program;
    MessageRecorder *m_msgs = nullptr;

    frmUgyfelLekerdez *customers()
    {
        m_program.openNode(1);
        auto *s = m_program.screen<frmUgyfelLekerdez>();
        if (s) {
            child<QCheckBox>(s, "optRefresh")->setChecked(true);
            s->RefreshNow();
        }
        return s;
    }
    static bool selectRow(frmUgyfelLekerdez *s, const QString &name)
    {
        QueryGrid *g = child<QueryGrid>(s, "grdGrid");
        const int r = int(column(g, 2).indexOf(name)) + 1;
        if (r <= 0)
            return false;
        g->setRow(r);
        g->setCol(2);
        return true;
    }

private slots:
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }
    void cleanupTestCase() { m_program.stop(); }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup()
    {
        delete m_msgs;
        m_msgs = nullptr;
    }

    // A customer changed on its data screen: the button of the query's row and
    // the one of the data screen list the same changes, the newest first.
    void listsTheRecordsChanges_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void listsTheRecordsChanges()
    {
        QFETCH(Engine, engine);
        QVERIFY2(m_program.start(engine), qPrintable(m_program.error()));
        const int id = m_program.addCustomer(QStringLiteral("Változó Kft."));
        QVERIFY(id > 0);
        frmUgyfelLekerdez *s = customers();
        QVERIFY(s);
        QAbstractButton *rowHistory = child<QAbstractButton>(s, "cmdValtozas");
        QVERIFY(rowHistory && rowHistory->isVisible());
        QCOMPARE(rowHistory->text(), QStringLiteral("Változások"));

        // Renamed on its data screen, where the button waits for it.
        QVERIFY(selectRow(s, QStringLiteral("Változó Kft.")));
        bool offered = false;
        {
            ModalDriver edit({closing([&](QWidget *d) {
                offered = child<QAbstractButton>(d, "cmdValtozas")->isVisible();
                auto *name = child<QLineEdit>(d, "txtNEV");
                name->selectAll();
                typeText(name, QStringLiteral("Változott Kft."));
                click(child<QAbstractButton>(d, "cmdOK"));
            })});
            click(child<QAbstractButton>(s, "cmdJellemzok"));
            QCOMPARE(edit.handled(), 1);
        }
        QVERIFY(offered);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));

        const QString login = engine == Engine::Postgres ? QStringLiteral("admin") : QStringLiteral("ADMIN");
        const QStringList expected{login + "|Módosítás|NEV|Változó Kft.|Változott Kft.", login + "|Felvitel|UGYFID||" + QString::number(id),
                                   login + "|Felvitel|TIPUS||2",          login + "|Felvitel|NEV||Változó Kft.",
                                   login + "|Felvitel|VAROS||Szeged",     login + "|Felvitel|IRSZ||6720",
                                   login + "|Felvitel|CIM||Fő tér 1."};
        QVERIFY(selectRow(s, QStringLiteral("Változott Kft.")));
        QStringList fromRow;
        QString record;
        {
            ModalDriver row({closing([&](QWidget *d) {
                fromRow = listed(d);
                record = child<QLabel>(d, "lblRekord")->text();
            })});
            click(rowHistory);
            QCOMPARE(row.handled(), 1);
            QCOMPARE(row.classes(), QStringList{QStringLiteral("frmValtozasok")});
        }
        QCOMPARE(record, QStringLiteral("Ügyfél %1").arg(id));
        QCOMPARE(fromRow, expected);

        // From the data screen: the same list.
        QStringList fromScreen;
        {
            // The history opens over the data screen once this step has returned.
            ModalDriver screen({[&](QWidget *d) {
                                    QTimer::singleShot(0, d, [d] { click(child<QAbstractButton>(d, "cmdValtozas")); });
                                },
                                closing([&](QWidget *d) { fromScreen = listed(d); }),
                                closing([](QWidget *d) { click(child<QAbstractButton>(d, "cmdCancel")); })});
            click(child<QAbstractButton>(s, "cmdJellemzok"));
            QTRY_COMPARE(screen.handled(), 3);
        }
        QCOMPARE(fromScreen, expected);

        // A customer being entered has no history yet.
        bool onNew = true;
        ModalDriver fresh({closing([&](QWidget *d) {
            onNew = child<QAbstractButton>(d, "cmdValtozas")->isVisible();
            click(child<QAbstractButton>(d, "cmdCancel"));
        })});
        click(child<QAbstractButton>(s, "cmdUj"));
        QCOMPARE(fresh.handled(), 1);
        QVERIFY(!onNew);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // The office works on the same screens without the button.
    void notOfferedToTheOffice()
    {
        QVERIFY2(m_program.start(Engine::Sqlite, QStringLiteral("irodai"), QStringLiteral("office")), qPrintable(m_program.error()));
        frmUgyfelLekerdez *s = customers();
        QVERIFY(s);
        QVERIFY(!child<QAbstractButton>(s, "cmdValtozas")->isVisible());
        QVERIFY(selectRow(s, QStringLiteral("Tisza-Lakatos Bt.")));
        bool shown = true, editable = false;
        ModalDriver edit({closing([&](QWidget *d) {
            shown = child<QAbstractButton>(d, "cmdValtozas")->isVisible();
            editable = child<QAbstractButton>(d, "cmdOK")->isVisible();
            click(child<QAbstractButton>(d, "cmdCancel"));
        })});
        click(child<QAbstractButton>(s, "cmdJellemzok"));
        QCOMPARE(edit.handled(), 1);
        QVERIFY(editable);
        QVERIFY(!shown);
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }
};

QTEST_MAIN(TestHistoryButton)
#include "tst_historybutton.moc"
