#pragma once
#include "CField.h"
#include "CadminADO.h"

#include <QHash>
#include <QList>
#include <QVariantList>
#include <memory>

// One code: the stored value and its display name.
struct CKod
{
    QString Ertek;
    QString Nev;
};

// One code list of the dictionary.
class CKodSection
{
public:
    QString Name;
    QString SQL;
    QString LongName;
    quint8 StorageType = 4;
    CFieldList Params;
    QList<CKod> KodList;
    bool StorageMemNow = false;

    const CKod *Find(const QString &ertek) const;
};

// Collects the rows of a load into a new list, refusing a repeated value.
class CKodCollector : public IKodSink
{
public:
    bool Add(const QString &ertek, const QString &nev) override;
    QList<CKod> list;

private:
    QHash<QString, int> m_index;
};

// All code lists of the program, by section name (letter case ignored).
class CKodSzotar
{
public:
    explicit CKodSzotar(CadminADO &ado) : m_ado(ado) {}

    // sParams: triples of name, type code, initial value.
    void Load(const QString &sSql, const QVariantList &sParams, const QString &sSectionName,
              const QString &sLongName, quint8 cStorageType);
    // sParams: pairs of name, new value.
    bool Refresh(const QString &sSectionName, const QVariantList &sParams = {});
    // The section, or nullptr when there is none.
    CKodSection *Section(const QString &sTipus);
    void Remove(const QString &sSectionName);
    bool KodListEmpty(const QString &sSectionName);
    // First use of a list: loads it once (also when the load fails, the list stays as it came).
    const QList<CKod> &Codes(CKodSection &section);
    int Count() const { return m_sections.size(); }
    QStringList Names() const { return m_order; }

    // The program's eighteen code lists, in their fixed order.
    void DefineStandardLists();

private:
    bool loadInto(CKodSection &s, QList<CKod> *out);

    CadminADO &m_ado;
    QHash<QString, std::shared_ptr<CKodSection>> m_sections;  // upper-case name
    QStringList m_order;
};

// The program's one dictionary, created after login.
CKodSzotar *KodSzotar();
void SetKodSzotar(CKodSzotar *dictionary);
