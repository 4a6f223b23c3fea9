#pragma once
#include "CDataScreen.h"

#include <memory>

namespace Ui {
class frmAnyagKeszAdat;
}

// One paint in stock: RAL number, type, quantity, unit price, remark. The
// quantity is typed only when the paint is created; later it changes only
// through movements.
class frmAnyagKeszAdat : public CDataScreen
{
    Q_OBJECT
public:
    explicit frmAnyagKeszAdat(QWidget *parent = nullptr);
    ~frmAnyagKeszAdat() override;

    // The quantity notice, shown once a run on the first opening of a paint.
    static const QString QuantityNotice;
    static const QString QuantityNoticeTitle;
    static bool QuantityNoticeShown();
    static void ResetQuantityNotice();  // a new run, for the tests

    static const QString CoverageItem;  // "- Fedés"

protected:
    void PrepareRecord(CFieldList &fields, bool bUpdate) override;

private:
    void typeChanged();

    std::unique_ptr<Ui::frmAnyagKeszAdat> ui;
    QString m_proposed;  // the coverage offered for the type, until the user types another
};
