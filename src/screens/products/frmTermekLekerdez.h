#pragma once
#include "CQueryScreen.h"

#include <memory>

namespace Ui {
class frmTermekLekerdez;
}
class frmTermTetelAdat;
class frmTermekAdat;
class frmUgyfelAdat;

// Product sheets and their elements in one grid: view "1" lists the sheets,
// the other views the elements. After an element changed, the product's
// price is recomputed and carried over to open tickets and registered wages.
class frmTermekLekerdez : public CQueryScreen
{
    Q_OBJECT
public:
    explicit frmTermekLekerdez(QWidget *parent = nullptr);
    ~frmTermekLekerdez() override;

    // Reloads the customer combo and the product combo of the chosen customer.
    void ParamRefresh();
    // The product price update for the list's current record (an element).
    bool FejArFrissit();
    // The next write of the list's element record carries the product's new
    // price to the product, its open tickets and wages in the same
    // transaction (termid: the product, when the record no longer holds it).
    void FejArFrissitWithElement(int termid = 0);

    frmTermekAdat *ProductScreen() const { return m_product.get(); }
    frmTermTetelAdat *ElementScreen() const { return m_element.get(); }
    bool ProductView() const;

    static const QString ItemProduct;  // "TERMEK"
    static const QString ItemElement;  // "TERMTETEL"

public slots:
    void Properties() override;
    void NewRecord() override;
    void NewElement();
    void DeleteRow() override;

protected:
    void InitialParams(CFieldList &params) override;
    void ViewChanged() override;

private:
    void reloadProducts();
    void viewButtons();
    void done();
    // After the element's write: the counts when it went in, and the hook off.
    void elementWritten(bool written);

    struct PriceUnit;
    std::unique_ptr<PriceUnit> m_unit;

    std::unique_ptr<Ui::frmTermekLekerdez> ui;
    std::unique_ptr<frmTermekAdat> m_product;
    std::unique_ptr<frmTermTetelAdat> m_element;
    std::unique_ptr<frmUgyfelAdat> m_customer;
    bool m_refilling = false;
    bool m_clearWired = false;
};
