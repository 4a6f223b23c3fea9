/*
 * Two scope guards over one connection, for a transaction and for a server lock; each remembers
 * whether it still has something to undo, and its destructor undoes only that.
 */
#include "DbTransaction.h"
#include "CadminADO.h"

DbTransaction::DbTransaction(CadminADO &ado) : m_ado(ado)
{
    m_open = ado.TransBegun();
}

DbTransaction::~DbTransaction() { rollback(); }

bool DbTransaction::commit()
{
    if (!m_open)
        return false;
    // Cleared before the call, so that the destructor does not roll back a transaction whose
    // commit was refused.
    m_open = false;
    m_ado.CommitTrans();
    return m_ado.LastTransOk();
}

void DbTransaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_ado.RollbackTrans();
}

bool DbTransaction::finish(bool ok)
{
    if (ok)
        return commit();
    rollback();
    return false;
}

DbLock::DbLock(CadminADO &ado, const QString &lockQuery, const QString &unlockQuery, CFieldList params)
    : m_ado(ado), m_unlock(unlockQuery), m_params(std::move(params))
{
    QVariant v;
    bool found = false;
    m_held = m_ado.FirstCell(lockQuery, m_params, &v, &found) && found;
    if (m_held)
        m_ado.LockTaken();
}

DbLock::~DbLock()
{
    if (!m_held)
        return;
    QVariant v;
    m_ado.FirstCell(m_unlock, m_params, &v);
    m_ado.LockReleased();
}
