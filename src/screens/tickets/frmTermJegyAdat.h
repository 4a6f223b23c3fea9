#pragma once
#include "CDataScreen.h"

#include <QPointer>
#include <memory>

namespace Ui {
class frmTermJegyAdat;
}
class QComboBox;
class frmUgyfelAdat;

// One production ticket: customer, product, paint, quantity, dates, VAT and
// price adjustment, invoice data and the two flags. Prices the ticket while
// the user types: the product's value per piece comes from the database only
// when the product changes; net, VAT and gross are computed here.
class frmTermJegyAdat : public CDataScreen
{
    Q_OBJECT
public:
    explicit frmTermJegyAdat(QWidget *parent = nullptr);
    ~frmTermJegyAdat() override;

    void ini(CRecord *&record, bool bUpdate) override;

    // Recomputes net, VAT and gross from the boxes and writes the net into AR.
    void ArKalk();

    double UnitValue() const { return m_unitValue; }
    bool Loading() const { return m_loading; }
    // Calls of "rpc_GetTermekAr" since the screen was made.
    int PriceCalls() const { return m_priceCalls; }

    static const QString PriceQuery;  // "rpc_GetTermekAr"

    static const QString NotComputable;  // the gross and VAT while the gross is out of range

protected:
    bool AfterRead() override;
    void PrepareRecord(CFieldList &fields, bool bUpdate) override;
    void AfterFill(bool bUpdate) override;

private:
    void customerChosen();
    void productChosen();
    void paidClicked();
    double fetchPrice();
    void showValue(QWidget *label, double value);
    void refillProducts();
    void enableRelatedButtons();

    std::unique_ptr<Ui::frmTermJegyAdat> ui;
    std::unique_ptr<frmUgyfelAdat> m_customer;
    std::unique_ptr<IDataScreen> m_product;   // none: its buttons stay disabled
    std::unique_ptr<IDataScreen> m_material;
    double m_unitValue = 0;
    bool m_grossOutOfRange = false;
    bool m_loading = false;
    int m_priceCalls = 0;
};
