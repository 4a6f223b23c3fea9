#pragma once
#include "CField.h"
#include "IDataScreen.h"

#include <QHash>
#include <QVariantList>
#include <functional>
#include <memory>

class CadminADO;
class CListDef;
class CRecord;
class CRecordDef;

// One data-entry screen that can be opened from a list, with its own record.
struct CMultiListItem
{
    QString Name;
    IDataScreen *KEP = nullptr;  // owned by the query screen
    std::unique_ptr<CRecord> Record;
    QString RecordMsg;  // noun phrase the rights messages are built from
};

// The run-time list behind a query screen: the right to open it, its filter
// values and keys, and the record actions through its items' screens.
class CListData
{
public:
    explicit CListData(CadminADO &ado);
    // Refills the bound control when something was saved through the list.
    virtual ~CListData();
    CListData(const CListData &) = delete;
    CListData &operator=(const CListData &) = delete;

    // The bound control is not owned; it must outlive the list data.
    bool ini(CListDef &ListDef, IBoundControl *Controll = nullptr);
    // RecordPermis 0: the record gets the list's rights.
    void AddItem(const QString &KEPNev, IDataScreen *KEP, CRecordDef &RecordDef, quint16 RecordPermis,
                 const QString &RecordMsg);
    bool AktItem(const QString &sAktItem);

    // sKey: key name, value, key name, value, ...
    bool Update(const QVariantList &sKey);
    // sParamSet: field name, "@literal" or a filter parameter's name, ...
    bool Insert(const QVariantList &sParamSet = {});
    bool Copy(const QVariantList &sKey);
    bool Delete(const QVariantList &sKey, const QString &sDeleteString);

    // Whether Insert and Update save the record themselves.
    void Inserting(bool on) { m_inserting = on; }
    bool Inserting() const { return m_inserting; }
    void Updating(bool on) { m_updating = on; }
    bool Updating() const { return m_updating; }

    // The screen's own save of the confirmed record instead of the record's
    // insert, update or delete: a unit that writes more with it in one
    // transaction. False: not saved. An insert or update is saved on OK while
    // the data screen is still open where the screen can (SaveOnConfirm), so
    // that a refusal leaves the user's entries on it; otherwise after it closed.
    enum class Write { Insert, Update, Delete };
    using Writer = std::function<bool(CRecord &record, Write what)>;
    void SetWriter(Writer writer) { m_writer = std::move(writer); }

    CRecord *Record() const { return m_record; }
    CFieldList &Params() { return m_params; }
    CFieldList &Keys() { return m_keys; }
    QString GetItem() const { return m_getItem; }
    QString RecordMsg() const { return m_msg; }
    IDataScreen *Screen() const { return m_screen; }
    quint8 ListPermis() const { return m_listPermis; }
    bool Changed() const { return m_changed; }

protected:
    // Rights mask of a rights object; the connection object's answer.
    virtual quint8 ObjectPermis(const QString &name) const;

private:
    bool storeKeys(const QVariantList &sKey, const char *fn);
    bool applyParamSet(const QVariantList &sParamSet);
    bool openScreen(bool bUpdate, const std::function<bool()> &save = {});
    void refused(const QString &ending);
    bool fail(const char *fn, int number, const QString &description);

    CadminADO &m_ado;
    QHash<QString, std::shared_ptr<CMultiListItem>> m_items;  // upper-case name
    std::unique_ptr<CRecord> m_blank;
    CRecord *m_record = nullptr;
    IDataScreen *m_screen = nullptr;
    IBoundControl *m_bound = nullptr;
    CFieldList m_params;
    CFieldList m_keys;
    QString m_getItem;
    QString m_msg;
    quint8 m_listPermis = 0;
    bool m_changed = false;
    bool m_inserting = false;
    bool m_updating = false;
    Writer m_writer;
};
