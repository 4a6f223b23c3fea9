#pragma once
#include <QString>

// File helpers shared by the workbook and the documents.
namespace OfficeFiles {
// Temporary files are private to their owner; a published workbook or
// document gets the permissions of any new file of the user (umask).
void setNewFilePermissions(const QString &path);
// The longest prefix of s, whole characters only, that takes at most maxBytes in UTF-8.
QString utf8Prefix(const QString &s, int maxBytes);
}
