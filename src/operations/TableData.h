#pragma once
#include "DbConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The tables of a database as its catalogue tells them, and a checksum over
// each table's rows that is the same on both engines for the same data, so
// that a backup, a restore and a move to the server can be checked row by row.
namespace TableData {

struct Table
{
    QString name;         // as the engine spells it, with its schema when not the default one
    QStringList columns;  // as the engine spells them, in the table's order
    QStringList key;      // primary key columns in key order; empty when none
    QStringList text;     // the columns that hold text
    QStringList stamps;   // the columns that hold a date and time
};

// The name both engines share: upper case, without the schema.
QString CommonName(const Table &table);
// The change history: ZVVALTOZAS, on the server in the history role's schema.
bool IsHistory(const Table &table);

struct Sum
{
    QString table;  // upper case, the same on both engines
    qint64 rows = 0;
    QByteArray sha256;  // hex
};

// Every table of the plant's schema (not the engine's own ones), and the
// change history, by name.
bool ListTables(DbConnection &cnn, QList<Table> *out, QString *error);

// Rows in key order, each value in one text form whatever the engine: numbers
// as the program writes them, dates ISO, a date and time as
// "yyyy-MM-dd HH:mm:ss", null told apart from empty text. Columns are taken
// in name order, so their place in the table does not count. where, when
// given, is a condition of the program's own that picks the rows.
bool Checksum(DbConnection &cnn, const Table &table, Sum *out, QString *error, const QString &where = QString());

// The catalogue of stored queries and the schema version belong to the
// program, not to the plant: every install writes them.
bool IsProgramTable(const QString &name);
// Tables that the install step fills with its own rows (labels, views, code
// values, lists, system parameters).
bool IsSeedTable(const QString &name);
// True when a table other than the program's and the seeded ones has a row.
bool HoldsBusinessData(DbConnection &cnn, QString *table, QString *error);

// The engine's text of its last failure.
QString LastError(DbConnection &cnn);

}
