#pragma once
#include "CQueryScreen.h"

#include <memory>

namespace Ui {
class frmBerLekerdez;
}
class frmDolgAdat;
class frmTermMozgAdat;

// Work registrations and the employees' wages by year and month; where
// registrations are made, changed and deleted.
class frmBerLekerdez : public CQueryScreen
{
    Q_OBJECT
public:
    explicit frmBerLekerdez(QWidget *parent = nullptr);
    // Defined in the source file, where the types held by the unique_ptr members are complete.
    ~frmBerLekerdez() override;

    // Lends the dialog out; the screen keeps ownership.
    frmTermMozgAdat *DataScreen() const { return m_adat.get(); }

    static const QString TotalsView;  // "3"

public slots:
    void NewRecord() override;
    void Properties() override;
    void DeleteRow() override;
    void ClearFilters() override;
    // The monthly wage close, for administrators (cmdBerZaras).
    void CloseWages();

protected:
    void InitialParams(CFieldList &params) override;
    void ViewChanged() override;

private:
    bool save(bool update);
    bool totalsShown();
    void markTotals();
    void viewButtons();

    std::unique_ptr<Ui::frmBerLekerdez> ui;
    std::unique_ptr<frmTermMozgAdat> m_adat;
    // Opened from the buttons beside the employee filter.
    std::unique_ptr<frmDolgAdat> m_dolgAdat;
    // Handed to m_adat as a plain pointer, for use from the registration dialog.
    std::unique_ptr<frmDolgAdat> m_dolgAdatMozg;
};
