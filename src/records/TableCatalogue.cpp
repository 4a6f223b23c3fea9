/*
 * Turns a constant table of nine descriptions into the CRecordDef objects that records are set up
 * from, and finds them by name without regard to case. Build must run before Find can return one.
 * The catalogue owns the definitions, and a second Build destroys them, so pointers from Find must
 * not be kept across it. Users of a definition share its reading cursors and have to rewind before
 * reading.
 */
#include "TableCatalogue.h"
#include "CField.h"

namespace {

struct FieldSpec
{
    const char *name;
    quint8 type;
};

// The members are filled by position, so get, ins, upd and del must keep this order: two swapped
// names would still compile.
struct TableSpec
{
    const char *name;
    const char *get, *ins, *upd, *del;
    // Each key must also stand in fields, spelled the same, because Build takes the key's type
    // from there and passes over a key it cannot match.
    std::initializer_list<const char *> keys;
    std::initializer_list<FieldSpec> fields;  // keys first
};

using namespace FieldType;

// The row order is the order of All(). Query names are written out because they don't always
// follow the table name: KODSZOT uses rpc_GetKod. It is also the one table with two keys.
const TableSpec kTables[] = {
    {"TERMMOZG", "rpc_GetTermMozg", "rpc_InsTermMozg", "rpc_UpdTermMozg", "rpc_DelTermMozg", {"TERMMID"},
     {{"TERMMID", Int32}, {"TERMJEGYID", Int32}, {"TERMTID", Int32}, {"DOLGID", Int32}, {"MIKOR", Date},
      {"MENNY", Int32}, {"SELEJT", Int32}, {"KORA", Text}, {"KPERC", Text}, {"BORA", Text}, {"BPERC", Text},
      {"BER", Double}, {"MEGJ", Text}, {"ADATUM", Date}, {"LOGIN", Text}}},
    {"TERMJEGY", "rpc_GetTermJegy", "rpc_InsTermJegy", "rpc_UpdTermJegy", "rpc_DelTermJegy", {"TERMJEGYID"},
     {{"TERMJEGYID", Int32}, {"UGYFID", Int32}, {"TERMID", Int32}, {"ANYAGKID", Int32}, {"NYVDATUM", Date},
      {"MENNY", Int32}, {"HATARIDO", Date}, {"AR", Double}, {"AFAK", Int16}, {"ENGFELAR", Double}, {"FIZET", Text},
      {"ATVETTE", Text}, {"SZAMLAZ", Text}, {"SZLATIP", Text}, {"SZLASZ", Text}, {"MEGJ", Text}, {"JELOL", Text},
      {"SORSZAM", Int16}, {"ADATUM", Date}, {"LOGIN", Text}}},
    {"TERMEK", "rpc_GetTermek", "rpc_InsTermek", "rpc_UpdTermek", "rpc_DelTermek", {"TERMID"},
     {{"TERMID", Int32}, {"UGYFID", Int32}, {"VONDAT", Date}, {"NEV", Text}, {"EGYSAR", Double}, {"GARN", Text},
      {"MEGJ", Text}, {"ADATUM", Date}, {"LOGIN", Text}}},
    {"TERMTETEL", "rpc_GetTermTetel", "rpc_InsTermTetel", "rpc_UpdTermTetel", "rpc_DelTermTetel", {"TERMTID"},
     {{"TERMTID", Int32}, {"TERMID", Int32}, {"ANYAGKID", Int32}, {"DB", Int32}, {"NEV", Text}, {"M2", Double},
      {"M2AR", Double}, {"ALAPAR", Double}, {"ZSIRTL", Text}, {"ZSIRT", Double}, {"ROZSDL", Text}, {"ROZSD", Double},
      {"FOSZFL", Text}, {"FOSZF", Double}, {"CSOMAGL", Text}, {"CSOMAG", Double}, {"SZALLITL", Text},
      {"SZALLIT", Double}, {"EGYEB", Double}, {"EGYSAR", Double}, {"REZSI", Double}, {"BER", Double}, {"MEGJ", Text},
      {"ADATUM", Date}, {"LOGIN", Text}}},
    {"DOLGOZO", "rpc_GetDolgozo", "rpc_InsDolgozo", "rpc_UpdDolgozo", "rpc_DelDolgozo", {"DOLGID"},
     {{"DOLGID", Int32}, {"LOGNEV", Text}, {"BEOSZT", Text}, {"NEV", Text}, {"VAROS", Text}, {"IRSZ", Text},
      {"CIM", Text}, {"TEL", Text}, {"MEGJ", Text}, {"ADATUM", Date}, {"LOGIN", Text}}},
    {"ANYAGMOZG", "rpc_GetAnyagMozg", "rpc_InsAnyagMozg", "rpc_UpdAnyagMozg", "rpc_DelAnyagMozg", {"ANYAGMID"},
     {{"ANYAGMID", Int32}, {"ANYAGKID", Int32}, {"TERMJEGYID", Int32}, {"MOZG", Text}, {"ORA", Text}, {"PERC", Text},
      {"BIZSZAM", Text}, {"MENNY", Double}, {"AR", Double}, {"MEGJ", Text}, {"ADATUM", Date}, {"LOGIN", Text}}},
    {"ANYAGKESZL", "rpc_GetAnyagKeszl", "rpc_InsAnyagKeszl", "rpc_UpdAnyagKeszl", "rpc_DelAnyagKeszl", {"ANYAGKID"},
     {{"ANYAGKID", Int32}, {"RAL", Text}, {"TIPUS", Text}, {"MENNY", Double}, {"EGYSAR", Double}, {"FEDES", Double},
      {"MEGJ", Text}, {"ADATUM", Date}, {"LOGIN", Text}}},
    {"UGYFEL", "rpc_GetUGYFEL", "rpc_InsUGYFEL", "rpc_UpdUGYFEL", "rpc_DelUGYFEL", {"UGYFID"},
     {{"UGYFID", Int32}, {"TIPUS", Text}, {"NEV", Text}, {"VAROS", Text}, {"IRSZ", Text}, {"CIM", Text},
      {"TEL", Text}, {"FAX", Text}, {"VEZETO", Text}, {"ADOSZAM", Text}, {"SZLASZAM", Text}, {"MEGJ", Text},
      {"ADATUM", Date}, {"LOGIN", Text}}},
    {"KODSZOT", "rpc_GetKod", "rpc_InsKod", "rpc_UpdKod", "rpc_DelKod", {"KODTIP", "KODERT"},
     {{"KODTIP", Text}, {"KODERT", Text}, {"KODENEV", Text}, {"ADATUM", Date}, {"LOGIN", Text}}},
};

} // namespace

void TableCatalogue::Build()
{
    m_defs.clear();
    for (const TableSpec &t : kTables) {
        auto def = std::make_unique<CRecordDef>();
        // Keys first, each followed by its type; then the other fields.
        for (const FieldSpec &f : t.fields) {
            // qstrcmp is case-sensitive. For KODSZOT this pass appends KODTIP and KODERT, and the
            // next one adds KODENEV, ADATUM and LOGIN, five fields in all.
            bool isKey = false;
            for (const char *k : t.keys)
                isKey = isKey || qstrcmp(k, f.name) == 0;
            if (isKey) {
                def->SetKey(QString::fromLatin1(f.name));
                // The type goes to the field appended last, so this call must directly follow its
                // SetKey.
                def->SetFieldType(f.type);
            }
        }
        for (const FieldSpec &f : t.fields) {
            bool isKey = false;
            for (const char *k : t.keys)
                isKey = isKey || qstrcmp(k, f.name) == 0;
            // SetKey has already appended the key as a field; without this skip it would be in the
            // definition twice.
            if (isKey)
                continue;
            def->SetField(QString::fromLatin1(f.name));
            // A new field starts as text, so only the other types need setting.
            if (f.type != Text)
                def->SetFieldType(f.type);
        }
        def->UpdSQL = QString::fromLatin1(t.upd);
        def->DelSQL = QString::fromLatin1(t.del);
        def->InsSQL = QString::fromLatin1(t.ins);
        def->GetSQL = QString::fromLatin1(t.get);
        // CRecord::ini asks for the rights under this name when it is given none.
        def->SetRecordSourceName(QString::fromLatin1(t.name));
        def->Name = QString::fromLatin1(t.name);
        // The vector may move its pointers as it grows, but the definitions themselves stay where
        // they are.
        m_defs.push_back(std::move(def));
    }
}

// Gives nullptr for an unknown name, so the caller has to test the result.
CRecordDef *TableCatalogue::Find(const QString &name)
{
    for (auto &d : m_defs)
        if (d->Name.compare(name, Qt::CaseInsensitive) == 0)
            return d.get();
    return nullptr;
}

TableCatalogue &Tables()
{
    // Created empty on the first call, so it does not depend on the initialisation order of other
    // globals; Build fills it.
    static TableCatalogue t;
    return t;
}
