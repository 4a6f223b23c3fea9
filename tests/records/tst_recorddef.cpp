/*
 * Checks how a table definition is read through its cursors, and whether the catalogue holds the
 * expected tables with their keys, field counts and types. Definitions are read by calling Field()
 * until it returns an empty name, with FieldType() describing the field just returned. The cursor
 * position is kept in the definition object, which the catalogue shares between callers, so a
 * reader has to rewind before starting. The helper fields() leaves that to its caller.
 */
#include "CField.h"
#include "TableCatalogue.h"
#include <QtTest>

class TestRecordDef : public QObject
{
    Q_OBJECT

    static QStringList fields(CRecordDef &d, QList<quint8> *types = nullptr)
    {
        // Collects names from wherever the cursor stands and leaves it at the end. Types are
        // appended in step with the names, so both lists share their indexes; the type has to be
        // asked for before the next Field() moves on.
        QStringList out;
        for (QString f = d.Field(); !f.isEmpty(); f = d.Field()) {
            out << f;
            if (types)
                *types << d.FieldType();
        }
        return out;
    }

private slots:
    void cursors()
    {
        CRecordDef d;
        // A key is entered once but appears in both sequences, as the first field and as a key.
        d.SetKey(QStringLiteral("A"));
        d.SetFieldType(FieldType::Int32);
        d.SetField(QStringLiteral("B"));
        // B was given no type and is expected to read as Text; the type set next belongs to C, the
        // field added last.
        d.SetField(QStringLiteral("C"));
        d.SetFieldType(FieldType::Date);
        d.SetRecordSourceName(QStringLiteral("T"));
        QList<quint8> types;
        QCOMPARE(fields(d, &types), (QStringList{"A", "B", "C"}));
        QCOMPARE(types, (QList<quint8>{FieldType::Int32, FieldType::Text, FieldType::Date}));
        QCOMPARE(d.Field(), QString());  // stays at the end until rewound
        // The key cursor is separate: it still delivers A although the field cursor has reached
        // its end.
        QCOMPARE(d.Key(), QStringLiteral("A"));
        QCOMPARE(d.Key(), QString());
        // Reading the source name in the middle of a read starts again.
        d.ReadIni();
        QCOMPARE(d.Field(), QStringLiteral("A"));
        QCOMPARE(d.RecordSourceName(), QStringLiteral("T"));
        QCOMPARE(d.Field(), QStringLiteral("A"));
    }

    void catalogue_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("keys");
        // The count includes the keys and the two closing fields. For KODSZOT, 5 means two keys,
        // ADATUM and LOGIN, and one field between them.
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("get");
        QTest::newRow("TERMMOZG") << "TERMMOZG" << "TERMMID" << 15 << "rpc_GetTermMozg";
        QTest::newRow("TERMJEGY") << "TERMJEGY" << "TERMJEGYID" << 20 << "rpc_GetTermJegy";
        QTest::newRow("TERMEK") << "TERMEK" << "TERMID" << 9 << "rpc_GetTermek";
        QTest::newRow("TERMTETEL") << "TERMTETEL" << "TERMTID" << 25 << "rpc_GetTermTetel";
        QTest::newRow("DOLGOZO") << "DOLGOZO" << "DOLGID" << 11 << "rpc_GetDolgozo";
        QTest::newRow("ANYAGMOZG") << "ANYAGMOZG" << "ANYAGMID" << 12 << "rpc_GetAnyagMozg";
        QTest::newRow("ANYAGKESZL") << "ANYAGKESZL" << "ANYAGKID" << 9 << "rpc_GetAnyagKeszl";
        QTest::newRow("UGYFEL") << "UGYFEL" << "UGYFID" << 14 << "rpc_GetUGYFEL";
        // Two keys, separated by a comma and listed in reading order. The query name does not
        // follow from the table name here, so it is spelled out for each table.
        QTest::newRow("KODSZOT") << "KODSZOT" << "KODTIP,KODERT" << 5 << "rpc_GetKod";
    }
    void catalogue()
    {
        QFETCH(QString, table);
        QFETCH(QString, keys);
        QFETCH(int, count);
        QFETCH(QString, get);
        // Repeated for each row. orderAndTypes() expects exactly nine names after these calls, so
        // building again must not add the tables twice.
        Tables().Build();
        CRecordDef *d = Tables().Find(table);
        QVERIFY(d);
        // Also rewinds the field cursor, which fields() below depends on.
        QCOMPARE(d->RecordSourceName(), table);
        QCOMPARE(d->Name, table);
        QCOMPARE(d->GetSQL, get);
        QList<quint8> types;
        const QStringList f = fields(*d, &types);
        QCOMPARE(f.size(), count);
        const QStringList k = keys.split(QLatin1Char(','));
        QCOMPARE(f.mid(0, k.size()), k);  // keys lead the fields
        QCOMPARE(f.mid(f.size() - 2), (QStringList{"ADATUM", "LOGIN"}));
        // The next to last entry belongs to ADATUM, as the line above has just established.
        QCOMPARE(types[types.size() - 2], quint8(FieldType::Date));
        QStringList readKeys;
        for (QString key = d->Key(); !key.isEmpty(); key = d->Key())
            readKeys << key;
        QCOMPARE(readKeys, k);
    }

    void orderAndTypes()
    {
        Tables().Build();
        QStringList names;
        for (const auto &d : Tables().All())
            names << d->Name;
        QCOMPARE(names, (QStringList{"TERMMOZG", "TERMJEGY", "TERMEK", "TERMTETEL", "DOLGOZO", "ANYAGMOZG", "ANYAGKESZL", "UGYFEL", "KODSZOT"}));
        // Written in lower case on purpose of the check: the lookup has to ignore case.
        CRecordDef *k = Tables().Find(QStringLiteral("kodszot"));
        k->ReadIni();
        QCOMPARE(k->Field(), QStringLiteral("KODTIP"));
        QCOMPARE(k->FieldType(), quint8(FieldType::Text));
        CRecordDef *j = Tables().Find(QStringLiteral("TERMJEGY"));
        j->ReadIni();
        QList<quint8> types;
        const QStringList f = fields(*j, &types);
        // Looks the type up by the position of the name, so the field must exist in the definition
        // for the index to be valid.
        QCOMPARE(types[f.indexOf(QStringLiteral("AFAK"))], quint8(FieldType::Int16));
        QCOMPARE(types[f.indexOf(QStringLiteral("AR"))], quint8(FieldType::Double));
        QCOMPARE(types[f.indexOf(QStringLiteral("SZLASZ"))], quint8(FieldType::Text));
    }
};

QTEST_GUILESS_MAIN(TestRecordDef)
#include "tst_recorddef.moc"
