#pragma once
#include <QList>
#include <QString>

// Definition of one table: its fields in order with their types, its keys and
// the four stored queries that read and write one record. Reading moves the
// cursors, so a reader starts with a rewind (RecordSourceName or ReadIni).
class CRecordDef
{
public:
    CRecordDef();

    QString Name;
    QString UpdSQL;
    QString InsSQL;
    QString DelSQL;
    QString GetSQL;

    // Building.
    void SetField(const QString &name);   // appends a text field
    void SetFieldType(quint8 type);       // type of the field appended last
    void SetKey(const QString &name);     // appends a key (also a text field)
    void SetRecordSourceName(const QString &name);

    // Reading.
    QString Field();       // next field name, "" after the last
    quint8 FieldType() const;  // type of the field read last
    QString Key();         // next key name, "" after the last
    QString RecordSourceName();  // rewinds, then gives the name
    void ReadIni();

    int FieldCount() const { return m_fields.size() - 1; }
    int KeyCount() const { return m_keys.size() - 1; }

private:
    QStringList m_fields;  // always ends with ""
    QList<quint8> m_types;
    QStringList m_keys;    // always ends with ""
    int m_fieldCursor = 0;
    int m_keyCursor = 0;
    QString m_source;
};
