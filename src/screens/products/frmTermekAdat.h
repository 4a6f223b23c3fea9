#pragma once
#include "CDataScreen.h"

#include <memory>

namespace Ui {
class frmTermekAdat;
}
class frmUgyfelAdat;

// A product sheet: the customer's product with its date, guarantee flag,
// remark and the unit price its elements add up to, and the drawing and
// picture documents kept for it. Opened from the product query and from the
// buttons beside the product combos of the ticket screens:
//
//     frmTermekAdat screen;            // owns its customer screen
//     list.AddItem("TERMEK", &screen, ...) or ComboRecordModify(combo, def, screen, field, "TERMID")
class frmTermekAdat : public CDataScreen
{
    Q_OBJECT
public:
    explicit frmTermekAdat(QWidget *parent = nullptr);
    ~frmTermekAdat() override;

    // kind 1: the drawing, 2: the picture; opened, or created from its template.
    void ExtObject(int kind);

    // The status line for a customer key and product name, by the documents that exist.
    static QString DocumentStatus(const QString &ugyfid, const QString &nev);
    static QString DocumentName(int kind, const QString &ugyfid, const QString &nev);

    static const QString NoDocuments;  // "A terméklaphoz még nem létezik a kép és rajz dokumentum!"

protected:
    void PrepareRecord(CFieldList &fields, bool bUpdate) override;

private:
    void showCalendar();
    void dateTyped();

    std::unique_ptr<Ui::frmTermekAdat> ui;
    std::unique_ptr<frmUgyfelAdat> m_customer;
};
