// Hungarian order of names on both engines and in the program's own
// comparison, and the one-login-per-employee rule of the database.
#include "DbFixture.h"
#include "DbError.h"
#include "HuCollation.h"
#include "MessageRecorder.h"

#include <QtTest>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
QString str(const char *s) { return QString::fromUtf8(s); }

const char *kPair =
    "SELECT X FROM (SELECT CAST(? AS VARCHAR(60)) AS X UNION ALL SELECT CAST(? AS VARCHAR(60)) AS X) T "
    "ORDER BY X COLLATE hu";

QStringList firstColumn(const DbRows &rows)
{
    QStringList out;
    for (const auto &r : rows.rows)
        out << r.value(0).toString();
    return out;
}
}

class TestCollation : public QObject
{
    Q_OBJECT
    std::map<Engine, std::unique_ptr<TestDb>> m_dbs;
    MessageRecorder m_msgs;

    TestDb &db(Engine e) { return *m_dbs.at(e); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run");
        for (Engine e : TestDb::engines()) {
            auto d = std::make_unique<TestDb>(e);
            QVERIFY2(d->ok(), qPrintable(d->error()));
            QVERIFY(d->addUser(QStringLiteral("OLVASO"), QStringLiteral("readonly"), QStringLiteral("Olvas-2024!")));
            m_dbs[e] = std::move(d);
        }
    }

    // Each pair: the first name comes first under the Hungarian rules.
    void rules_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("later");
        const struct { const char *rule, *earlier, *later; } pairs[] = {
            {"cs is a letter after c", "Cukor", "Csongrádi"},
            {"cs comes after cz", "Czuczor", "Csaba"},
            {"sz is a letter after s", "Sulyok", "Szabó"},
            {"sz after s with an accent", "Sütő", "Szabó"},
            {"sz after s, place names", "Sándorfalvi", "Szentesi"},
            {"zs is a letter after z", "Zoltán", "Zsolt"},
            {"gy is a letter after g", "Gulyás", "Gyula"},
            {"ny is a letter after n", "Nuszbaum", "Nyitrai"},
            {"ty is a letter after t", "Tuba", "Tyukod"},
            {"ly is a letter after l", "Lukács", "Lyka"},
            {"dzs is a letter after dz", "Dzurják", "Dzsida"},
            {"é sorts with e", "Délalföldi", "Domaszék"},
            {"á sorts with a", "Vásárhelyi", "Vasudvar"},
            {"í sorts with i", "Íjász", "Ivó"},
            {"ó sorts with o", "Óbuda", "Orosz"},
            {"ú sorts with u", "Úri", "Utas"},
            {"ö is a letter after o", "Ozora", "Ötvös"},
            {"ü is a letter after u", "Uzsoki", "Üllés"},
            {"the plain vowel first when all else is equal", "Eger", "Éger"},
            {"letter case decides only last", "kovács", "Kozma"},
        };
        for (Engine e : TestDb::engines())
            for (const auto &p : pairs)
                QTest::newRow(qPrintable(TestDb::engineName(e) + QLatin1Char(' ') + str(p.rule)))
                    << e << str(p.earlier) << str(p.later);
    }
    void rules()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, earlier);
        QFETCH(QString, later);
        QVERIFY(HuCollation::compare(earlier, later) < 0);
        QVERIFY(HuCollation::compare(later, earlier) > 0);
        QCOMPARE(HuCollation::compare(earlier, earlier), 0);
        // Both input orders, through an ordinary account's connection.
        DbConnection cnn;
        QVERIFY2(db(engine).connect(cnn, QStringLiteral("OLVASO"), QStringLiteral("Olvas-2024!")),
                 qPrintable(cnn.errors().isEmpty() ? QString() : cnn.errors().first().description));
        for (const QVariantList &binds : {QVariantList{later, earlier}, QVariantList{earlier, later}}) {
            DbRows rows;
            QVERIFY2(cnn.execRaw(str(kPair), binds, &rows),
                     qPrintable(cnn.errors().isEmpty() ? QString() : cnn.errors().first().description));
            QCOMPARE(firstColumn(rows), (QStringList{earlier, later}));
        }
    }

    // Every connection the program opens knows the collation: the
    // administrator's, an ordinary account's and the label account's.
    void everyConnection_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QString>("user");
        for (Engine e : TestDb::engines())
            for (const char *u : {"ADMIN", "OLVASO", "<label>"})
                QTest::newRow(qPrintable(TestDb::engineName(e) + QLatin1Char(' ') + QLatin1String(u)))
                    << e << QString::fromLatin1(u);
    }
    void everyConnection()
    {
        QFETCH(Engine, engine);
        QFETCH(QString, user);
        TestDb &d = db(engine);
        QString password = user == QLatin1String("OLVASO") ? QStringLiteral("Olvas-2024!") : TestDb::AdminPassword;
        if (user == QLatin1String("<label>")) {
            user = d.ini().GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_UID"), QString(), 100, d.iniPath());
            password = d.ini().GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString(), 100, d.iniPath());
            QVERIFY(!user.isEmpty());
        }
        DbConnection cnn;
        QVERIFY(d.connect(cnn, user, password));
        DbRows rows;
        QVERIFY2(cnn.execRaw(str(kPair), {str("Zsolt"), str("Zoltán")}, &rows),
                 qPrintable(cnn.errors().isEmpty() ? QString() : cnn.errors().first().description));
        QCOMPARE(firstColumn(rows), (QStringList{str("Zoltán"), str("Zsolt")}));
    }

    // The stored code list of the customers agrees with the program's own comparison.
    void storedListAgreesWithTheProgram_data()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    void storedListAgreesWithTheProgram()
    {
        QFETCH(Engine, engine);
        DbConnection cnn;
        QVERIFY(db(engine).connect(cnn, QStringLiteral("OLVASO"), QStringLiteral("Olvas-2024!")));
        DbRows rows;
        QVERIFY(cnn.call(QStringLiteral("rpc_GetUgyfelek"), {}, &rows));
        QStringList names;
        for (const auto &r : rows.rows)
            names << r.value(1).toString();
        QVERIFY(names.size() > 20);
        QStringList sorted = names;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QString &a, const QString &b) { return HuCollation::compare(a, b) < 0; });
        QCOMPARE(names, sorted);
        QStringList bytes = names;
        std::sort(bytes.begin(), bytes.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
        QVERIFY(bytes != names);  // the demo names do tell the two orders apart
    }

    // One login name belongs to one employee at most; employees without a
    // login are any number.
    void oneLoginPerEmployee_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("second");
        QTest::addColumn<bool>("accepted");
        for (Engine e : TestDb::engines()) {
            const QString n = TestDb::engineName(e) + QLatin1Char(' ');
            QTest::newRow(qPrintable(n + "same login")) << e << QVariant(str("KISSA")) << QVariant(str("KISSA")) << false;
            QTest::newRow(qPrintable(n + "other letter case")) << e << QVariant(str("BALOGHJ")) << QVariant(str("baloghj")) << false;
            QTest::newRow(qPrintable(n + "different logins")) << e << QVariant(str("FEHERB")) << QVariant(str("FEHERC")) << true;
            QTest::newRow(qPrintable(n + "two empty logins")) << e << QVariant(QString()) << QVariant(QString()) << true;
            QTest::newRow(qPrintable(n + "two without login")) << e << QVariant() << QVariant() << true;
        }
    }
    void oneLoginPerEmployee()
    {
        QFETCH(Engine, engine);
        QFETCH(QVariant, first);
        QFETCH(QVariant, second);
        QFETCH(bool, accepted);
        const QString insert = QStringLiteral("INSERT INTO DOLGOZO (LOGNEV, BEOSZT, NEV) VALUES (?, '1', ?)");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM DOLGOZO WHERE NEV = ?");
        const QString tag = QString::number(QDateTime::currentMSecsSinceEpoch()) + QTest::currentDataTag();
        DbConnection cnn;
        QVERIFY(db(engine).connect(cnn, QStringLiteral("ADMIN"), TestDb::AdminPassword));
        const QVariant empty = first.isNull() ? QVariant(QMetaType(QMetaType::QString)) : first;
        QVERIFY(cnn.execRaw(insert, {empty, tag + str(" első")}));
        const QVariant other = second.isNull() ? QVariant(QMetaType(QMetaType::QString)) : second;
        QCOMPARE(cnn.execRaw(insert, {other, tag + str(" második")}), accepted);
        if (!accepted) {
            QVERIFY(!cnn.errors().isEmpty());
            QCOMPARE(cnn.errors().first().nativeError, qint64(NativeCode::Duplicate));
        }
        DbRows rows;
        QVERIFY(cnn.execRaw(count, {tag + str(" második")}, &rows));
        QCOMPARE(rows.rows[0][0].toInt(), accepted ? 1 : 0);
    }
};

QTEST_MAIN(TestCollation)
#include "tst_collation.moc"
