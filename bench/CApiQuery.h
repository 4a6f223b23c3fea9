#pragma once
// A statement run with the engine's own C library on a connection's handle,
// every cell read into a QString: the floor a grid fill can approach. The
// statement is prepared once; values are bound by the :NAME placeholders.
#include "DbConnection.h"

#include <QHash>
#include <QString>
#include <QVariant>

class CApiQuery
{
public:
    CApiQuery(DbConnection &cnn, const QString &sql);
    ~CApiQuery();
    CApiQuery(const CApiQuery &) = delete;
    CApiQuery &operator=(const CApiQuery &) = delete;

    bool ok() const { return m_ok; }
    // Runs the statement with the values by upper-case name (missing: null);
    // the rows read, -1 on failure.
    int run(const QHash<QString, QVariant> &values);
    // Runs the statement and gives the first screenful's time apart: the
    // rows read, -1 on failure; firstNs: nanoseconds until `first` rows were in.
    int runFirst(const QHash<QString, QVariant> &values, int first, qint64 *firstNs);
    qint64 cells() const { return m_cells; }

private:
    DbConnection &m_cnn;
    bool m_ok = false;
    bool m_pg = false;
    void *m_stmt = nullptr;     // sqlite3_stmt
    QByteArray m_name;          // server-side statement
    QStringList m_params;       // server: parameter names in $n order
    qint64 m_cells = 0;
};
