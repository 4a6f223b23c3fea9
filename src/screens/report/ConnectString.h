#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Connection strings in the classic attribute form: KEY=value pairs joined by
// ";". A value that holds ";", "=" or braces is wrapped in {…}, a "}" inside
// the braces written twice.
namespace ConnectString {

using Attributes = QList<QPair<QString, QString>>;

// False on a brace that is never closed or a pair without "=".
bool parse(const QString &text, Attributes *out);
// The value of a key (letter case ignored); "" when the key is missing.
QString value(const Attributes &attributes, const QString &key);
// A value as it has to be written inside a connection string.
QString quote(const QString &value);
QString build(const Attributes &attributes);
// The string with the password's value left out, for messages.
QString withoutPassword(const QString &text);

}
