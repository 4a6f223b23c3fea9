#pragma once
#include <QHash>
#include <QString>

class CadminADO;

// One entry of the label table.
struct CFVisSection
{
    QString KepObj;
    QString Kulcs;
    QString jelzo;
    QString Tartalom;
    QString Magyarazat;
    bool Lathato = false;
    bool Engedely = false;
};

// The label store: sections keyed by name; after loading it holds "LabelMess".
class CFVisib
{
public:
    using Entries = QHash<QString, CFVisSection>;  // key: upper-case Kulcs

    void Load(CadminADO &ado);
    // The "LabelMess" collection, or nullptr before loading.
    const Entries *Section() const;
    const CFVisSection *Find(const QString &key) const;
    bool IsLoaded() const { return m_sections.contains(QStringLiteral("LABELMESS")); }

private:
    QHash<QString, Entries> m_sections;
};
