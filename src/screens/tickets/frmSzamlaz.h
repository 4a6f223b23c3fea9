#pragma once
#include "CField.h"
#include "Invoicing.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmSzamlaz;
}
class CListak;
class CReport;

// Invoicing of the tickets the ticket query's filters select: the invoice
// summary per customer for a month is printed, then the invoicing is
// registered with the invoice number on exactly the printed tickets.
class frmSzamlaz : public QDialog
{
    Q_OBJECT
public:
    explicit frmSzamlaz(QWidget *parent = nullptr);
    ~frmSzamlaz() override;

    // The ticket query's own filter parameters, shared, not copied.
    void ini(CFieldList &params);
    // The number of printable tickets not yet invoiced for the parameters; 0 on
    // failure. Keeps them (keys and net values) for the print and the registration.
    int GetRegRec();

    static const QString ReportCode;   // "Rep009"
    static const QString ReportTitle;  // "Számla nyomtatása (ügyfélre összesítve)"

public slots:
    void Print();
    void Register();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int r) override;

private:
    void enableRegister(bool on);

    std::unique_ptr<Ui::frmSzamlaz> ui;
    CFieldList *m_params = nullptr;
    std::unique_ptr<CReport> m_report;
    std::unique_ptr<CListak> m_listak;
    InvoiceSet m_printed;  // the tickets of the last print
    CField m_honap;
};
