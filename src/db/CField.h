#pragma once
#include <QList>
#include <QString>
#include <QVariant>

// Type codes of fields and stored-query parameters.
namespace FieldType {
enum : quint8 { NotSet = 0, Int16 = 2, Int32 = 3, Double = 5, Date = 7, Text = 8 };
}

// One named value: a record field, a filter, a key or a stored-query parameter.
// Value: invalid QVariant = null, QString("") = empty, number, text or QDate.
struct CField
{
    QString Name;
    QVariant Value;
    quint8 Permis = 15;
    quint8 Tipus = FieldType::Text;
    int Size = 0;
};

// Fields in insertion order, looked up by name without regard to letter case.
class CFieldList
{
public:
    CFieldList() = default;
    CFieldList(std::initializer_list<CField> fields);

    // Appends a field, or replaces the value and type of the one already there.
    CField &add(const QString &name, const QVariant &value = QVariant(), quint8 tipus = FieldType::Text);
    CField &add(const CField &field);
    CField *find(const QString &name);
    const CField *find(const QString &name) const;
    bool contains(const QString &name) const { return find(name) != nullptr; }
    QVariant value(const QString &name) const;
    bool remove(const QString &name);
    void clear() { m_fields.clear(); }

    int size() const { return int(m_fields.size()); }
    bool isEmpty() const { return m_fields.isEmpty(); }
    CField &at(int i) { return m_fields[i]; }
    const CField &at(int i) const { return m_fields[i]; }
    auto begin() { return m_fields.begin(); }
    auto end() { return m_fields.end(); }
    auto begin() const { return m_fields.begin(); }
    auto end() const { return m_fields.end(); }

private:
    QList<CField> m_fields;
};
