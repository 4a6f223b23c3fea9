/*
 * Keeps the parameter and key names of a list with a parallel type for each, sharing one cursor
 * per list between appending and reading. RecordMsg() must come first when reading, since every
 * append leaves the cursor on the closing "".
 */
#include "CListDef.h"
#include "CField.h"

CListDef::CListDef() = default;

void CListDef::NameList::add(const QString &name)
{
    // Inserting before the closing "" keeps it last: {""} becomes {"A", ""} with cursor 1, so
    // setType() then writes index 0.
    names.insert(names.size() - 1, name);
    types.insert(types.size() - 1, FieldType::Text);
    cursor = quint16(names.size() - 1);
}

void CListDef::NameList::setType(quint8 type)
{
    if (names.size() > 1)
        types[names.size() - 2] = type;
}

QString CListDef::NameList::next()
{
    if (cursor >= names.size())
        return QString();
    return names[cursor++];
}

quint8 CListDef::NameList::type() const
{
    const int i = int(cursor) - 1;
    return i >= 0 && i < types.size() ? types[i] : quint8(FieldType::Text);
}

void CListDef::AddParam(const QString &name) { m_params.add(name); }
void CListDef::ParamType(quint8 type) { m_params.setType(type); }
void CListDef::AddKey(const QString &name) { m_keys.add(name); }
void CListDef::KeyType(quint8 type) { m_keys.setType(type); }

QString CListDef::RecordMsg()
{
    m_params.cursor = 0;
    m_keys.cursor = 0;
    return m_recordMsg;
}

QString CListDef::Param() { return m_params.next(); }
quint8 CListDef::ParamType() const { return m_params.type(); }
QString CListDef::Key() { return m_keys.next(); }
quint8 CListDef::KeyType() const { return m_keys.type(); }
