#pragma once
#include "CField.h"
#include <QStringList>

class CadminADO;
class CRecordDef;

// One record of one table while a screen shows or edits it: working values,
// the snapshot as loaded, and optimistic checks against other workstations.
class CRecord
{
public:
    explicit CRecord(CadminADO &ado);

    bool ini(CRecordDef &def, quint8 permis);
    CFieldList &Fields() { return m_fields; }
    const CFieldList &Fields() const { return m_fields; }
    const CFieldList &Snapshot() const { return m_snapshot; }
    const QStringList &Keys() const { return m_keys; }
    QString Name() const { return m_name; }
    quint8 Permis() const { return m_permis; }
    QString GetSQL() const { return m_get; }
    QString InsSQL() const { return m_ins; }
    QString UpdSQL() const { return m_upd; }
    QString DelSQL() const { return m_del; }

    bool Load(CFieldList &params);
    bool ReadIni(CFieldList &params);
    bool UpdateIni(CFieldList &params);
    bool DeleteIni(CFieldList &params);
    bool InsertIni();
    bool Insert();
    bool Update();
    bool Delete();

    static const QString Title;  // "Raroruzed Zaveduve Rendszer"
    // Two loaded values differ; null against null is the same, null against a value is not.
    static bool Differ(const QVariant &a, const QVariant &b);

private:
    CadminADO &m_ado;
    CFieldList m_fields;
    CFieldList m_snapshot;
    CFieldList m_reread;
    QStringList m_keys;
    QString m_name, m_get, m_ins, m_upd, m_del;
    quint8 m_permis = 0;
};
