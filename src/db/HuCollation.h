#pragma once
#include <QString>

struct sqlite3;

// Hungarian order of names: accented vowels sort with their base letter, the
// double letters (cs, dz, dzs, gy, ly, ny, sz, ty, zs) are letters of their
// own. The rules are ICU's, the same the server's "hu" collation uses, so
// that a list orders the same on both engines and on the screen.
namespace HuCollation {

// The collation's name in SQL: ORDER BY NEV COLLATE hu.
inline constexpr const char *Name = "hu";

// Capitals of every letter (the engine's UPPER folds only ASCII):
// WHERE hu_upper(NEV) LIKE hu_upper(:NEV). The server has a function of the same name.
inline constexpr const char *UpperName = "hu_upper";

// <0, 0, >0. Texts the rules hold equal are ordered by their UTF-8 bytes, as
// the server's deterministic collations do, so that no two engines disagree.
int compare(const QString &a, const QString &b);

// Registers the collation and hu_upper on an embedded connection; false when the engine refused.
bool registerOn(sqlite3 *handle);

}
