#pragma once
#include "CDataScreen.h"

#include <memory>

namespace Ui {
class frmUgyfelAdat;
}

// One customer: type, name, address, contacts, tax and bank numbers.
class frmUgyfelAdat : public CDataScreen
{
    Q_OBJECT
public:
    explicit frmUgyfelAdat(QWidget *parent = nullptr);
    ~frmUgyfelAdat() override;

    // A new customer of no type from the query's filter.
    static const QString DefaultTipus;  // "2"
    static const QString DefaultVaros;  // "Szeged"
    static const QString DefaultIrsz;   // "67XX"

protected:
    void PrepareRecord(CFieldList &fields, bool bUpdate) override;

private:
    std::unique_ptr<Ui::frmUgyfelAdat> ui;
};
