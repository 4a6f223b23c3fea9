/*
 * Holds a table's field and key names in lists closed by "", read through cursors that appending
 * leaves at the end. Rewind before reading; SetRecordSourceName() does so as well, which leaves a
 * finished definition ready to read.
 */
#include "CRecordDef.h"
#include "CField.h"

CRecordDef::CRecordDef() : m_fields{QString()}, m_types{FieldType::Text}, m_keys{QString()} {}

void CRecordDef::SetField(const QString &name)
{
    m_fields.insert(m_fields.size() - 1, name);
    m_types.insert(m_types.size() - 1, FieldType::Text);
    m_fieldCursor = m_fields.size() - 1;
}

void CRecordDef::SetFieldType(quint8 type)
{
    if (m_fields.size() > 1)
        m_types[m_fields.size() - 2] = type;
}

void CRecordDef::SetKey(const QString &name)
{
    m_keys.insert(m_keys.size() - 1, name);
    m_keyCursor = m_keys.size() - 1;
    // A key is stored in both lists, so a SetFieldType() right after SetKey() sets the type of the
    // key's field entry.
    SetField(name);
}

void CRecordDef::SetRecordSourceName(const QString &name)
{
    m_source = name;
    ReadIni();
}

QString CRecordDef::Field()
{
    if (m_fieldCursor >= m_fields.size())
        return QString();
    return m_fields[m_fieldCursor++];
}

quint8 CRecordDef::FieldType() const
{
    const int i = m_fieldCursor - 1;
    return i >= 0 && i < m_types.size() ? m_types[i] : quint8(FieldType::Text);
}

QString CRecordDef::Key()
{
    if (m_keyCursor >= m_keys.size())
        return QString();
    return m_keys[m_keyCursor++];
}

QString CRecordDef::RecordSourceName()
{
    ReadIni();
    return m_source;
}

void CRecordDef::ReadIni()
{
    m_fieldCursor = 0;
    m_keyCursor = 0;
}
