#pragma once
#include "DbEngine.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

struct pg_result;

// The server's values as libpq sends and receives them in text form.
namespace PgCells {

// A bound value as text, as the server reads a literal of it; false for null.
bool valueText(const QVariant &v, QByteArray *out);
// A cell as the driver gives it, then as the connection keeps values.
QVariant cellValue(const pg_result *r, int row, int col);
// A cell as the text the program shows for that value.
void cellText(DbText::Buffer &b, const pg_result *r, int row, int col);
QStringList columnNames(const pg_result *r);

}
