/*
 * Checks where the program keeps its settings file and embedded database when its own folder can
 * or cannot be written, and which rights the created files get. Before every test init points
 * AppPaths and the XDG variables at temporary folders, so a test begins as a first start, and
 * cleanup takes the AppPaths overrides back. A test sets the read-only switch first and builds
 * CIniFile after it. CadminADO and DbInstaller then work from that CIniFile, so one wrong folder
 * shows up in the settings path, the database paths and the created files alike.
 */
#include "AppPaths.h"
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "DbConnection.h"
#include "DbInstaller.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// An installed program's folder cannot be written: its settings file and its
// embedded database then live in the user's data folder.
class TestDataFolder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_program;
    // Holds both the user's data home and the "system" folder. It lasts for the whole class, so
    // whatever init does not clear stays for the next test.
    QTemporaryDir m_home;

    // The last part must equal the executable name that init sets.
    QString userFolder() const { return m_home.filePath(QStringLiteral("zaveduve")); }

private slots:
    void init()
    {
        // Both variables lead into m_home, so the real data folders of whoever runs the tests are
        // neither read nor written.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        qputenv("XDG_DATA_DIRS", m_home.filePath(QStringLiteral("system")).toUtf8());
        // Runs before every data row too. A settings file left by the row before would suppress
        // the first start notice.
        QDir(userFolder()).removeRecursively();
        for (const QString &f : QDir(m_program.path()).entryList(QDir::Files))
            QFile::remove(m_program.filePath(f));
        AppPaths::setProgramFolder(m_program.path());
        AppPaths::setExecutableName(QStringLiteral("zaveduve"));
    }
    void cleanup()
    {
        AppPaths::setProgramFolderReadOnly(false);
        AppPaths::setProgramFolder(QString());
        AppPaths::setExecutableName(QString());
    }

    void whereTheSettingsLive_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("writable program folder") << false;
        QTest::newRow("read-only program folder") << true;
    }
    void whereTheSettingsLive()
    {
        QFETCH(bool, readOnly);
        // Has to come before CIniFile and CadminADO are built, as the paths checked below depend
        // on it.
        AppPaths::setProgramFolderReadOnly(readOnly);
        const QString folder = readOnly ? userFolder() : m_program.path();
        QCOMPARE(AppPaths::dataFolder(), folder);
        CIniFile ini;
        QCOMPARE(ini.IniFile(), folder + QStringLiteral("/zaveduve.ini"));
        CLoginStruct login;
        CStatusBar bar;
        CadminADO ado(ini, login, bar);
        QCOMPARE(ado.DbName, folder + QStringLiteral("/Data/Proc.Mdb"));
        QCOMPARE(ado.DbPerm, folder + QStringLiteral("/Data/Rovovir.Mdw"));
        const QString notice = AppPaths::firstStartNotice();
        QCOMPARE(notice.isEmpty(), !readOnly);
        if (readOnly) {
            QVERIFY(notice.contains(userFolder()));
            // Only the read bits of group and others are compared: a folder with mode 0700 leaves
            // nothing after the mask, one with 0755 would leave both bits.
            QCOMPARE(QFile::permissions(userFolder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
            // Told once: the next start finds its settings file.
            AppPaths::setProgramFolderReadOnly(true);
            QVERIFY(AppPaths::firstStartNotice().isEmpty());
        }
        // In the writable row the user's folder must not even have been created; in the read-only
        // row this check passes either way.
        QVERIFY(!QFileInfo::exists(userFolder()) || readOnly);
    }

    // The first start creates the database in the user's folder and nothing in the program's.
    void createInUserFolder()
    {
        AppPaths::setProgramFolderReadOnly(true);
        CIniFile ini;
        // Asked before CreateDatabase, as the answer is about a database that does not exist yet.
        QVERIFY(DbInstaller::EmbeddedDatabaseMissing(ini));
        QString error;
        QVERIFY2(DbInstaller::CreateDatabase(ini, QStringLiteral("Admin-1"), nullptr, false, &error), qPrintable(error));
        QVERIFY(QFileInfo::exists(userFolder() + QStringLiteral("/Data/Proc.Mdb")));
        QVERIFY(QFileInfo::exists(userFolder() + QStringLiteral("/Data/Rovovir.Mdw")));
        QCOMPARE(QDir(m_program.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        CLoginStruct login;
        CStatusBar bar;
        CadminADO ado(ini, login, bar);
        ado.UserName = QStringLiteral("ADMIN");
        // The same password that CreateDatabase was given, so the login proves that the new
        // database took it over.
        ado.Password = QStringLiteral("Admin-1");
        QCOMPARE(ado.Login(), qint16(0));
    }

    // Whatever the umask, the folder of the embedded database is the owner's
    // alone, unless it was given to a plant group (its group may write in it):
    // then the group keeps it and everyone else loses it.
    void dataFolderIsPrivate_data()
    {
        QTest::addColumn<int>("before");  // -1: no folder yet
        QTest::addColumn<int>("after");
        QTest::newRow("new") << -1 << 0700;
        QTest::newRow("left open to all to read") << 0755 << 0700;
        QTest::newRow("plant group") << 0770 << 0770;
        QTest::newRow("plant group, open to all") << 0777 << 0770;
    }
    void dataFolderIsPrivate()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("Data"));
        const QString ini = dir.filePath(QStringLiteral("zaveduve.ini"));
        // Full paths in the settings file keep this test away from the AppPaths folders: the
        // database goes to the folder whose mode is being checked.
        QVERIFY(CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("DEFAULT_DB_NAME"), data + QStringLiteral("/Proc.Mdb"), ini));
        QVERIFY(CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("DEFAULT_DB_PERM"), data + QStringLiteral("/Rovovir.Mdw"), ini));
        // With an empty umask new files and folders would come out open to all, so the narrow
        // modes expected below can't be owed to the umask of the shell.
        const mode_t saved = umask(0);
        if (before >= 0) {
            QVERIFY(QDir().mkdir(data));
            QCOMPARE(chmod(QFile::encodeName(data).constData(), mode_t(before)), 0);
        }
        CIniFile f(ini);
        QString error;
        const bool ok = DbInstaller::CreateDatabase(f, QStringLiteral("Admin-1"), nullptr, false, &error);
        umask(saved);
        QVERIFY2(ok, qPrintable(error));
        // Keeps the permission bits and drops the file type: a folder's 040700 gives 0700. A path
        // that cannot be read gives -1, which equals no expected mode.
        auto mode = [](const QString &path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        QCOMPARE(mode(data), after);
        // The files stay the owner's alone in every row, also where the folder keeps its group at
        // 0770.
        for (const QString &file : {QStringLiteral("Proc.Mdb"), QStringLiteral("Rovovir.Mdw")})
            QCOMPARE(mode(data + QLatin1Char('/') + file), 0600);
        QCOMPARE(mode(ini), 0600);
    }

    // The administrator's settings in a system data folder are where a user starts from.
    void systemSettingsAreTheStart()
    {
        // This is the XDG_DATA_DIRS entry from init with the executable name added.
        const QString system = m_home.filePath(QStringLiteral("system/zaveduve"));
        QVERIFY(QDir().mkpath(system));
        QVERIFY(CIniFile::WriteProfileString(QStringLiteral("Connect"), QStringLiteral("DRIVER"), QStringLiteral("{PostgreSQL}"),
                                             system + QStringLiteral("/zaveduve.ini")));
        AppPaths::setProgramFolderReadOnly(true);
        CIniFile ini;
        QCOMPARE(ini.IniFile(), userFolder() + QStringLiteral("/zaveduve.ini"));
        // The default differs from the stored value on purpose: getting {SQLite3} back would mean
        // that the administrator's file was not used.
        QCOMPARE(ini.IniGet(QStringLiteral("Connect"), QStringLiteral("DRIVER"), QStringLiteral("{SQLite3}")), QStringLiteral("{PostgreSQL}"));
        // init does not clear the system folder, so the file would become the starting point of
        // later tests.
        QFile::remove(system + QStringLiteral("/zaveduve.ini"));
    }
};

QTEST_GUILESS_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
