/*
 * Checks how settings are found, defaulted and stored in ini files. CIniFile does the reading and
 * writing, and a lookup that finds nothing writes its default back, so constructing a CadminADO
 * fills a fresh file. Apart from the path test, which touches no file, the tests work in temporary
 * folders and compare whole file contents, because order, spelling and untouched lines count too.
 * The program folder and executable name in AppPaths are static, so tests that set them also reset
 * them.
 */
#include "AppPaths.h"
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CadminADO.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestIniFile : public QObject
{
    Q_OBJECT

    QString read(const QString &path)
    {
        // Opened without text mode, so line ends come back exactly as stored and comparisons see
        // each change to the file.
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    void write(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

private slots:
    void defaultPathIsExecutableNameBesideIt()
    {
        AppPaths::setProgramFolder(QStringLiteral("/opt/plant"));
        AppPaths::setExecutableName(QStringLiteral("zaveduve"));
        // The path is built as folder, slash, executable name and ".ini".
        QCOMPARE(CIniFile().IniFile(), QStringLiteral("/opt/plant/zaveduve.ini"));
        AppPaths::setProgramFolder(QString());
        AppPaths::setExecutableName(QString());
    }

    void firstStartWritesEverySettingInOrder()
    {
        QTemporaryDir dir;
        AppPaths::setProgramFolder(dir.path());
        CIniFile ini(dir.filePath(QStringLiteral("zaveduve.ini")));
        CLoginStruct login;
        CStatusBar bar;
        // Constructing the object is what creates the file: each setting is looked up, found
        // missing and written with its default. The exact comparison below therefore also fixes
        // the order of the lookups.
        CadminADO ado(ini, login, bar);
        QCOMPARE(ado.DbName, dir.path() + QStringLiteral("/Data/Proc.Mdb"));
        QCOMPARE(ado.DbPerm, dir.path() + QStringLiteral("/Data/Rovovir.Mdw"));
        QCOMPARE(ado.G_AFA, QStringLiteral("25"));
        const QString expected = QStringLiteral("[Connect]\nDEFAULT_DB_NAME=%1/Data/Proc.Mdb\nDEFAULT_DB_PERM=%1/Data/Rovovir.Mdw\n"
                                                "ODBCDSN=Rovovir\n[ArakBer]\nG_REZSI=15\nG_BERSZORZO=8\nG_M2AR=783\nG_AFA=25\n")
                                     .arg(dir.path());
        QCOMPARE(read(ini.IniFile()), expected);
        // DRIVER is added at its first use, into the existing section.
        QCOMPARE(ado.DriverName(), QStringLiteral("{SQLite3}"));
        // The new key goes to the end of [Connect], ahead of the next section header, and not to
        // the end of the file.
        QVERIFY(read(ini.IniFile()).contains(QStringLiteral("ODBCDSN=Rovovir\nDRIVER={SQLite3}\n[ArakBer]")));
        // A moved program folder does not move the stored paths.
        AppPaths::setProgramFolder(QStringLiteral("/somewhere/else"));
        // The second object finds the paths in the file and takes them from there; the default
        // built from the new folder is not used.
        CadminADO again(ini, login, bar);
        QCOMPARE(again.DbName, dir.path() + QStringLiteral("/Data/Proc.Mdb"));
        AppPaths::setProgramFolder(QString());
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("written");  // the default was written back
        // Longer than the limit on purpose: 99 characters remain, as in a buffer of 100 with a
        // terminating null.
        const QString v120 = QString(120, QLatin1Char('x'));
        QTest::newRow("empty value stays empty") << QByteArray("[Connect]\nDRIVER=\n") << "Connect" << "DRIVER" << "" << false;
        QTest::newRow("case-insensitive names") << QByteArray("[connect]\ndriver={PostgreSQL}\n") << "CONNECT" << "Driver"
                                                << "{PostgreSQL}" << false;
        QTest::newRow("120 characters cut to 99") << ("[A]\nK=" + v120.toUtf8() + "\n") << "A" << "K" << v120.left(99) << false;
        // The lower-case word is taken as "not found", so the default is returned and stored. The
        // comparison is case-sensitive, as the next row shows with ERR, although section and key
        // names are not.
        QTest::newRow("literal err counts as missing") << QByteArray("[A]\nK=err\n") << "A" << "K" << "dflt" << true;
        QTest::newRow("ERR is a value") << QByteArray("[A]\nK=ERR\n") << "A" << "K" << "ERR" << false;
        // A key counts only within its own section, so K=1 under [B] does not answer a lookup in
        // [A].
        QTest::newRow("key of another section") << QByteArray("[B]\nK=1\n[A]\nX=2\n") << "A" << "K" << "dflt" << true;
        QTest::newRow("spaces and quotes") << QByteArray("[A]\n  K = \"a b\"  \n") << "A" << "K" << "a b" << false;
        QTest::newRow("windows line ends") << QByteArray("[A]\r\nK=v\r\n") << "A" << "K" << "v" << false;
        QTest::newRow("accented value") << QByteArray("[A]\nK=Kész\n") << "A" << "K" << QStringLiteral("Kész") << false;
    }
    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.ini"));
        write(path, content);
        CIniFile ini(path);
        QCOMPARE(ini.IniGet(section, key, QStringLiteral("dflt")), expected);
        // The file may differ from its starting content only where the default had to be stored; a
        // successful lookup leaves it untouched.
        QCOMPARE(read(path) != QString::fromUtf8(content), written);
        // Reads again with another fallback. Getting "dflt" and not "?" proves that the value now
        // comes from the file.
        if (written)
            QCOMPARE(CIniFile::GetProfileString(section, key, QStringLiteral("?"), 100, path), QStringLiteral("dflt"));
    }

    void unwritableFileOrFolderIsTolerated()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ro.ini"));
        write(path, "[A]\nX=1\n");
        // Without write permission the default still comes back, and the file keeps its content.
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        CIniFile ini(path);
        QCOMPARE(ini.IniGet(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
        QCOMPARE(read(path), QStringLiteral("[A]\nX=1\n"));
        // A missing folder is not created for the sake of a default; the lookup just returns it.
        CIniFile nowhere(dir.filePath(QStringLiteral("missing/folder/x.ini")));
        QCOMPARE(nowhere.IniGet(QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(!QFile::exists(nowhere.IniFile()));
    }

    void writeKeepsOtherLinesAndSpelling()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.ini"));
        write(path, "; comment\n[Connect]\nDriver=old\n\n[Other]\nK=1\n");
        // The existing line gets the new value but keeps its own spelling, "Driver". The second
        // write puts its key after the last filled line of the section, before the blank one, and
        // the third adds an unknown section at the end of the file.
        QVERIFY(CIniFile::WriteProfileString(QStringLiteral("CONNECT"), QStringLiteral("DRIVER"), QStringLiteral("new"), path));
        QVERIFY(CIniFile::WriteProfileString(QStringLiteral("connect"), QStringLiteral("LABEL_UID"), QStringLiteral("c"), path));
        QVERIFY(CIniFile::WriteProfileString(QStringLiteral("Third"), QStringLiteral("A"), QStringLiteral("b"), path));
        QCOMPARE(read(path), QStringLiteral("; comment\n[Connect]\nDriver=new\nLABEL_UID=c\n\n[Other]\nK=1\n[Third]\nA=b\n"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
