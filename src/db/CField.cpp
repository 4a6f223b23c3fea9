/*
 * Keeps named values in a list in insertion order; lookups scan it from the front, ignoring letter
 * case. Both forms of add end in the one that searches first, so adding "ID" after "Id" updates
 * that field.
 */
#include "CField.h"

CFieldList::CFieldList(std::initializer_list<CField> fields)
{
    for (const CField &f : fields)
        add(f);
}

CField &CFieldList::add(const QString &name, const QVariant &value, quint8 tipus)
{
    CField f;
    f.Name = name;
    f.Value = value;
    f.Tipus = tipus;
    return add(f);
}

CField &CFieldList::add(const CField &field)
{
    if (CField *existing = find(field.Name)) {
        // Name, Permis and Size of the existing field stay as they were, and so does its position.
        existing->Value = field.Value;
        existing->Tipus = field.Tipus;
        return *existing;
    }
    m_fields.append(field);
    // The reference points into the list, so a later add or remove can invalidate it.
    return m_fields.last();
}

CField *CFieldList::find(const QString &name)
{
    for (CField &f : m_fields)
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const CField *CFieldList::find(const QString &name) const
{
    return const_cast<CFieldList *>(this)->find(name);
}

QVariant CFieldList::value(const QString &name) const
{
    const CField *f = find(name);
    return f ? f->Value : QVariant();
}

bool CFieldList::remove(const QString &name)
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].Name.compare(name, Qt::CaseInsensitive) == 0) {
            m_fields.removeAt(i);
            return true;
        }
    return false;
}
