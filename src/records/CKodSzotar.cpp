/*
 * Keeps named code lists that are filled from queries, either at once or on first use. Load
 * registers a section with its query and parameters, Codes fills a type 4 section when it is first
 * read, Refresh changes parameters and runs the query again, and KodListEmpty drops the rows so
 * that the next Codes call reloads them. They share the StorageMemNow flag: while it is true,
 * Codes does not query. Sections are found by upper-case name, while m_order keeps the spelling
 * and order of the first Load.
 */
#include "CKodSzotar.h"
#include "UiServices.h"
#include "CStatusBar.h"

namespace {
}

// Exact, case-sensitive search from the front. The pointer leads into KodList, so it must not be
// kept across a reload of the section.
const CKod *CKodSection::Find(const QString &ertek) const
{
    for (const CKod &k : KodList)
        if (k.Ertek == ertek)
            return &k;
    return nullptr;
}

// The first name of a value wins: after ("1", "A"), a row ("1", "B") returns false and changes
// nothing. The list keeps the order of arrival; the index only finds repeats quickly.
bool CKodCollector::Add(const QString &ertek, const QString &nev)
{
    if (m_index.contains(ertek))
        return false;
    m_index.insert(ertek, list.size());
    list.append(CKod{ertek, nev});
    return true;
}

// Hands over the rows collected so far even when the query failed, so the return value alone tells
// whether the list is complete.
bool CKodSzotar::loadInto(CKodSection &s, QList<CKod> *out)
{
    CKodCollector c;
    const bool ok = m_ado.FillSection(s.SQL, s.Params, c);
    *out = c.list;
    return ok;
}

// A repeated name puts a new section in place of the old one but keeps its place in m_order. A
// pointer got earlier from Section must not be used after that.
void CKodSzotar::Load(const QString &sSql, const QVariantList &sParams, const QString &sSectionName,
                      const QString &sLongName, quint8 cStorageType)
{
    CStatusBar &bar = m_ado.StatusBar();
    WaitOn(bar, sLongName + QStringLiteral(" betöltése..."));
    auto s = std::make_shared<CKodSection>();
    s->Name = sSectionName;
    s->SQL = sSql;
    s->StorageType = cStorageType;
    s->LongName = sLongName;
    // An incomplete triple at the end is ignored: with five entries only the first three make a
    // field.
    for (int i = 0; i + 2 < sParams.size(); i += 3) {
        CField f;
        f.Name = sParams[i].toString();
        f.Tipus = quint8(sParams[i + 1].toInt());
        f.Value = sParams[i + 2];
        s->Params.add(f);
    }
    if (cStorageType == 1) {
        loadInto(*s, &s->KodList);
        s->StorageMemNow = true;
    }
    const QString key = sSectionName.toUpper();
    if (!m_sections.contains(key))
        m_order << sSectionName;
    m_sections.insert(key, s);
    WaitOff(bar);
}

CKodSection *CKodSzotar::Section(const QString &sTipus)
{
    auto it = m_sections.find(sTipus.toUpper());
    return it == m_sections.end() ? nullptr : it->get();
}

const QList<CKod> &CKodSzotar::Codes(CKodSection &s)
{
    // The flag is set before the query, so a call for the same section during the load returns the
    // present list instead of starting a second load.
    if (s.StorageType == 4 && !s.StorageMemNow) {
        s.StorageMemNow = true;
        QList<CKod> fresh;
        loadInto(s, &fresh);
        s.KodList = fresh;
    }
    return s.KodList;
}

bool CKodSzotar::Refresh(const QString &sSectionName, const QVariantList &sParams)
{
    CKodSection *s = Section(sSectionName);
    CStatusBar &bar = m_ado.StatusBar();
    // Common exit for failures. It also serves an unknown section, so s may be null here and the
    // logged query is then empty.
    auto fail = [&] {
        m_ado.GetCnn().clearErrors();
        m_ado.SetProgramError(5, QStringLiteral("A kódlista frissítése nem sikerült."));
        m_ado.ErrorLog(QStringLiteral("Nincs   '") + sSectionName + QStringLiteral("'  ('") + (s ? s->SQL : QString())
                           + QStringLiteral("')  nevű kódlista betöltve v. ") + CR
                           + QStringLiteral("nem helyes a kódlista paraméterei!") + CR
                           + QStringLiteral("(CKodszotar:Refresh() Function)"),
                       QString());
        WaitOff(bar);
        return false;
    };
    if (!s)
        return fail();
    WaitOn(bar, s->LongName + QStringLiteral(" frissítése..."));
    s->StorageMemNow = true;
    // Parameters not named keep their last value, so a call without any repeats the query as it
    // last ran.
    for (int i = 0; i + 1 < sParams.size(); i += 2) {
        CField *f = s->Params.find(sParams[i].toString());
        if (!f)
            return fail();
        f->Value = sParams[i + 1];
    }
    QList<CKod> fresh;
    const bool ok = loadInto(*s, &fresh);
    // Replaced before the result is tested: after a failed query the section holds the rows that
    // did arrive, not the earlier codes.
    s->KodList = fresh;
    if (!ok)
        return fail();
    WaitOff(bar);
    return true;
}

void CKodSzotar::Remove(const QString &sSectionName)
{
    const QString key = sSectionName.toUpper();
    // The copied shared pointer keeps the section alive until the block ends. m_order holds the
    // names as first spelled, hence the upper-case comparison, and i-- makes up for the entry that
    // removeAt shifts into place.
    if (auto s = m_sections.value(key)) {
        s->KodList.clear();
        s->Params.clear();
        m_sections.remove(key);
        for (int i = 0; i < m_order.size(); ++i)
            if (m_order[i].toUpper() == key)
                m_order.removeAt(i--);
    }
}

// Limited to type 4 because Codes reloads only those; an emptied list of another type would stay
// empty until a Refresh. The parameters are kept for the next load.
bool CKodSzotar::KodListEmpty(const QString &sSectionName)
{
    CKodSection *s = Section(sSectionName);
    if (!s || s->StorageType != 4)
        return false;
    s->KodList.clear();
    s->StorageMemNow = false;
    return true;
}

void CKodSzotar::DefineStandardLists()
{
    const QVariant none;
    struct Def
    {
        const char *section, *query, *longName;
        QVariantList params;
    };
    const Def defs[] = {
        {"KODOK", "viw_QP", "Rendszer kódolt fogalmainak", {"KODTIP", 8, ""}},
        {"NEZETEK", "viw_Nezetek", "Lekérdezés Nézetek", {"CSOP", 8, ""}},
        {"LISTAK", "viw_Listak", "Lekérdezések listáinak", {"CSOP", 8, ""}},
        {"USERS", "viw_Users", "Felhasználók bejelntkező neveinek", {}},
        {"TERMMOZGAS", "rpc_GetTermMozgat", "Termékmozgások", {}},
        {"UGYFTERM", "rpc_GetUgyfTerm", "Termékekhez kapcsolódó ügyfelek", {}},
        {"TERMUGYF", "rpc_GetTermUgyf", "Ügyfélhez kapcsolódó termékek", {"UGYFID", 3, 0}},
        {"TERMUGYFZ", "rpc_GetTermUgyfZart", "Ügyfélhez kapcsolódó termékek", {"UGYFID", 3, 0}},
        {"UGYFELEK", "rpc_GetUgyfelek", "Ügyfélek", {}},
        {"ALAPANYAG", "rpc_GetAlapanyag", "Alapanyagok", {}},
        {"ALAPANYAGT", "rpc_GetAlapanyagTerm", "Alapanyagok", {"TERMID", 3, 0}},
        {"TERMEKAR", "rpc_GetTermekAr", "Termékárak", {"TERMID", 3, 0}},
        {"JEGYEVEK", "rpc_GetTermJegyEvek", "Termékjegy évek", {}},
        {"DOLGOZOK", "rpc_GetDolgozok", "Dolgozók adatinak", {}},
        {"TERMJEGY", "rpc_GetTermJegyek", "Termékjegyek", {}},
        {"TERMJEGYP", "rpc_GetTermJegyekP", "Termékjegyek szinre szürve", {"ANYAGKID", 3, 0}},
        {"TERMJEGYT", "rpc_GetTermJegyekCBox", "Termékjegyek (teljes)", {}},
        {"JEGYTERMELEM", "rpc_GetTJegyekTelem", "Termékjegy-termékelem", {"TERMJEGYID", 3, 0}},
    };
    // With type 4 no query runs here; each list is read when Codes or Refresh first asks for it.
    for (const Def &d : defs)
        Load(QString::fromUtf8(d.query), d.params, QString::fromUtf8(d.section), QString::fromUtf8(d.longName), 4);
}

namespace {
// Not owned: SetKodSzotar deletes nothing, so the owner has to set null before it destroys the
// dictionary. Users must expect null, as the CListData destructor does.
CKodSzotar *g_dictionary = nullptr;
}

CKodSzotar *KodSzotar() { return g_dictionary; }
void SetKodSzotar(CKodSzotar *dictionary) { g_dictionary = dictionary; }
