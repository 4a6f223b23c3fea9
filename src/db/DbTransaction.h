#pragma once
#include "CField.h"

#include <QString>

class CadminADO;

// A transaction for one scope: begins when made (a savepoint inside an open
// one), rolls back when it ends uncommitted. A write whose transaction could
// not begin must not happen: check begun() first. The failure to begin was
// told through the connection.
class DbTransaction
{
public:
    explicit DbTransaction(CadminADO &ado);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    bool begun() const { return m_open; }
    // False when the database refused the commit (then nothing was written).
    bool commit();
    void rollback();
    // Commits when ok, rolls back otherwise; true when the work is in the database.
    bool finish(bool ok);

private:
    CadminADO &m_ado;
    bool m_open = false;
};

// A lock the server holds for this connection for one scope, taken and
// released through two stored queries (on the embedded engine they do
// nothing: its writing transaction is exclusive by itself).
class DbLock
{
public:
    DbLock(CadminADO &ado, const QString &lockQuery, const QString &unlockQuery, CFieldList params);
    ~DbLock();
    DbLock(const DbLock &) = delete;
    DbLock &operator=(const DbLock &) = delete;

    // False when the lock could not be taken (the failure was told).
    bool held() const { return m_held; }

private:
    CadminADO &m_ado;
    QString m_unlock;
    CFieldList m_params;
    bool m_held = false;
};
