#pragma once
#include "CQueryScreen.h"

#include <memory>

namespace Ui {
class frmTermJegyLekerdez;
}
class frmTermJegyAdat;
class frmUgyfelAdat;

// The production tickets by customer, product, paint, year, deadline and,
// for the privileged users, the invoiced and paid flags; new tickets with
// their number, and the invoicing of what the filters select.
class frmTermJegyLekerdez : public CQueryScreen
{
    Q_OBJECT
public:
    explicit frmTermJegyLekerdez(QWidget *parent = nullptr);
    ~frmTermJegyLekerdez() override;

    frmTermJegyAdat *DataScreen() const { return m_adat.get(); }
    bool Privileged() const;

    // Reloads the four filter code lists and refills their boxes from the parameters.
    void ParamRefresh();
    // The key the last new ticket got (-1: none, or not known).
    int LastNewKey() const { return m_lastKey; }

public slots:
    void RefreshNow() override;
    void Properties() override;
    void NewRecord() override;
    void DeleteRow() override;
    // Every filter back to its default, then the list again.
    void ClearFilters() override;
    void Invoice();

protected:
    void InitialParams(CFieldList &params) override;
    QString DeleteQuestion() const override;
    void ViewChanged() override;

private:
    void backToGrid();

    std::unique_ptr<Ui::frmTermJegyLekerdez> ui;
    // Windows of their own: the frame's walks over its controls must not reach theirs.
    std::unique_ptr<frmTermJegyAdat> m_adat;
    std::unique_ptr<frmUgyfelAdat> m_customer;
    std::unique_ptr<IDataScreen> m_product;
    std::unique_ptr<IDataScreen> m_material;
    int m_lastKey = -1;
};
