#pragma once
#include "CDataScreen.h"

#include <memory>

namespace Ui {
class frmDolgAdat;
}

// One employee: the database login, name, address, telephone and position.
class frmDolgAdat : public CDataScreen
{
    Q_OBJECT
public:
    explicit frmDolgAdat(QWidget *parent = nullptr);
    ~frmDolgAdat() override;

    static const QString DefaultVaros;  // "Szeged"
    static const QString DefaultIrsz;   // "67XX"

protected:
    void PrepareRecord(CFieldList &fields, bool bUpdate) override;
    bool AfterRead() override;

private:
    void matchLoginCase(CFieldList &fields);
    std::unique_ptr<Ui::frmDolgAdat> ui;
};
