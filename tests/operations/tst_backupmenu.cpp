/*
 * Checks that the backup entry is in the menu for administrators alone, and that a backup started
 * from a window lets the event loop run on and ends in one message box naming the archive. The
 * second test is repeated for each engine the fixture offers, with its own database and folder.
 */
#include "BackupRunner.h"
#include "DbFixture.h"
#include "MenuTable.h"
#include "MessageRecorder.h"

#include <QDir>
#include <QTimer>
#include <QtTest>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

// The administration node's backup: for administrators only, off the GUI thread.
class TestBackupMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }

    void onlyAdministratorsSeeIt()
    {
        auto has = [](const QList<MenuNode> &nodes) {
            return std::any_of(nodes.cbegin(), nodes.cend(), [](const MenuNode &n) {
                return n.number == kBackupNode && n.parent == 8 && n.text == QStringLiteral("Adatmentés");
            });
        };
        QVERIFY(has(MenuTable(QStringLiteral("ADMIN"), true)));
        QVERIFY(!has(MenuTable(QStringLiteral("ADMIN"), false)));
        // Leaving out the second argument must hide the node just as false does.
        QVERIFY(!has(MenuTable(QStringLiteral("VARGAL"))));
    }

    void backupKeepsTheWindowAlive_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void backupKeepsTheWindowAlive()
    {
        QFETCH(Engine, engine);
        TestDb db(engine, true);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        MessageRecorder msgs;
        QTemporaryDir dir;
        QWidget window;
        window.show();
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        // A timer of zero interval fires whenever the event loop is idle, so ticks stays 0 if
        // Run() blocks this thread.
        tick.start(0);
        BackupRunner::Run(&window, db.settings(QStringLiteral("ADMIN"), TestDb::AdminPassword), dir.path());
        tick.stop();
        // The event loop ran while the worker did the backup.
        QVERIFY2(ticks > 0, qPrintable(QString::number(ticks)));
        QCOMPARE(msgs.boxes.size(), 1);
        QVERIFY2(msgs.boxes[0].text.startsWith(QStringLiteral("Az adatmentés elkészült:")), qPrintable(msgs.texts()));
        const QStringList made = QDir(dir.path()).entryList({QStringLiteral("*.zip")}, QDir::Files);
        QCOMPARE(made.size(), 1);
        // The box must end with the name of the one archive found in the folder, which ties the
        // message to the real file.
        QVERIFY(msgs.boxes[0].text.endsWith(made.first()));
    }
};

QTEST_MAIN(TestBackupMenu)
#include "tst_backupmenu.moc"
