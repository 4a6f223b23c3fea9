#pragma once
#include "CDataScreen.h"
#include "CKodSzotar.h"

#include <memory>

namespace Ui {
class frmKodAdat;
}

// The code value dialog: one row of KODSZOT. The code type is never editable;
// the code value only when the opener leaves it so.
class frmKodAdat : public CDataScreen
{
    Q_OBJECT
public:
    explicit frmKodAdat(QWidget *parent = nullptr);
    ~frmKodAdat() override;

protected:
    void PrepareRecord(CFieldList &fields, bool bUpdate) override;
    bool MandatoryCheck() override;

private:
    std::unique_ptr<Ui::frmKodAdat> ui;
};

// The code value proposed for a new entry of a vocabulary: one more than the
// largest leading number of the present values, 1 for an empty list.
int NextKodErtek(const QList<CKod> &codes);

// The buttons beside a combo of code values: add a value, change the chosen
// one's name. fields: the collection the combo is bound to. True after a save.
bool KodInsert(QComboBox *combo, const QString &kodTip, CFieldList &fields);
bool KodUpdate(QComboBox *combo, const QString &kodTip, CFieldList &fields);
