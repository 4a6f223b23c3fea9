#pragma once
#include "CListData.h"
#include "CQueryScreen.h"

#include <functional>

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
    QString RowTable() const override;

private:
    void reloadProducts();
    void viewButtons();
    void done();
    // The element's write together with the product's price update
    // (termid: the product, when the record no longer holds it).
    bool writeElement(CListData::Write what, int termid);
    bool withElementWriter(int termid, const std::function<bool()> &action);

    std::unique_ptr<Ui::frmTermekLekerdez> ui;
    std::unique_ptr<frmTermekAdat> m_product;
    std::unique_ptr<frmTermTetelAdat> m_element;
    std::unique_ptr<frmUgyfelAdat> m_customer;
    bool m_refilling = false;
    bool m_clearWired = false;
};
