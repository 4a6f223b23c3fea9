#pragma once
#include "CDataScreen.h"
#include "CKodSzotar.h"
#include "CRecord.h"
#include "DbFixture.h"
#include "Labels.h"
#include "MessageRecorder.h"
#include "ModalDriver.h"
#include "TableCatalogue.h"

#include <QComboBox>
#include <QtTest>
#include <memory>

using Engine = DbConnection::Engine;
Q_DECLARE_METATYPE(DbConnection::Engine)

inline const QString kUser = QStringLiteral("irodista");
inline const QString kPassword = QStringLiteral("Iroda-1");

// A logged-in office workstation as start-up leaves it: labels loaded, the
// program's code lists defined, the framework pointed at the connection.
struct Workstation
{
    AdoHarness h;
    std::unique_ptr<CKodSzotar> dict;

    explicit Workstation(TestDb &t) : h(t.ini())
    {
        if (h.logIn(kUser, kPassword) != 0)
            qFatal("login failed");
        h.ado->Labels().Load(*h.ado);
        SetLabelStore(&h.ado->Labels());
        dict = std::make_unique<CKodSzotar>(*h.ado);
        dict->DefineStandardLists();
        SetKodSzotar(dict.get());
        SetScreenConnection(h.ado.get());
    }
    ~Workstation()
    {
        SetScreenConnection(nullptr);
        SetKodSzotar(nullptr);
        SetLabelStore(nullptr);
    }
    CadminADO &ado() { return *h.ado; }
    // A record of the table, prepared for insert or loaded by one key.
    std::unique_ptr<CRecord> record(const QString &table, quint8 rights = 0, const QString &key = {},
                                    const QVariant &value = {})
    {
        auto r = std::make_unique<CRecord>(*h.ado);
        r->ini(*Tables().Find(table), rights);
        if (key.isEmpty()) {
            r->InsertIni();
        } else {
            CFieldList k{CField{key, value, 15, FieldType::Int32, 0}};
            if (!r->Load(k))
                qFatal("record not found");
        }
        return r;
    }
};

// Steps for the modal dialogs a call opens; a dialog a step leaves open is
// closed by its close box, so a failing check cannot hang the test.
inline ModalDriver::Step closing(ModalDriver::Step step)
{
    return [step](QWidget *dialog) {
        step(dialog);
        if (dialog->isVisible())
            dialog->close();
    };
}

inline QStringList comboEntries(QComboBox *c)
{
    QStringList s;
    for (int i = 0; i < c->count(); ++i)
        s << c->itemText(i);
    return s;
}

// One value from the database, as an administrator reads it; "<nincs>" when no row.
inline QVariant scalar(TestDb &t, const QString &sql, const QVariantList &binds = {})
{
    DbRows r;
    if (!t.adminSql(sql, binds, &r) || r.rows.isEmpty())
        return QStringLiteral("<nincs>");
    return r.rows[0][0];
}
