#pragma once
#include "CRecord.h"
#include "CRecordDef.h"
#include "QueryFixture.h"
#include "TableCatalogue.h"

#include <cmath>

// A record of the logged-in program's connection: an empty one ready for
// insert, or one loaded by its key, as the list data hands it to a screen.
inline std::unique_ptr<CRecord> newRecord(const QString &table)
{
    auto rec = std::make_unique<CRecord>(App::ado());
    CRecordDef *def = Tables().Find(table);
    if (!def)
        return nullptr;
    rec->ini(*def, 0);
    if (!rec->InsertIni())
        return nullptr;
    return rec;
}

inline std::unique_ptr<CRecord> loadRecord(const QString &table, const QString &key, int id)
{
    auto rec = std::make_unique<CRecord>(App::ado());
    CRecordDef *def = Tables().Find(table);
    if (!def)
        return nullptr;
    rec->ini(*def, 0);
    CFieldList keys;
    keys.add(key, id, FieldType::Int32);
    if (!rec->Load(keys))
        return nullptr;
    return rec;
}

// Replaces a box's whole text by one keystroke per character, as typed.
inline void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(box, Qt::Key_Delete);
        return;
    }
    typeText(box, text);
}

// Half to even, in decimal: the tests' own rounding of a price given in fillér.
inline long long halfEvenOfCents(long long cents)
{
    long long whole = cents / 100;
    const long long rest = cents % 100;
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        ++whole;
    return whole;
}
