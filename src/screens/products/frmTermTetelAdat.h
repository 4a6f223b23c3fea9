#pragma once
#include "CDataScreen.h"
#include "ElementCalculation.h"

#include <memory>

namespace Ui {
class frmTermTetelAdat;
}
class QCheckBox;
class QLineEdit;
class IDataScreen;

// One element of a product sheet: material, pieces, surface, base price,
// surcharges, overhead, and the element price and wage per piece computed
// while the user types.
class frmTermTetelAdat : public CDataScreen
{
    Q_OBJECT
public:
    explicit frmTermTetelAdat(QWidget *parent = nullptr);
    ~frmTermTetelAdat() override;

    // Recomputes the element price and, when due, the wage. calkFlag: the
    // change cannot affect the wage (the overhead), so no question is asked.
    void EgysArCalc(bool calkFlag);

    // The material screen the buttons beside the material combo open.
    void SetMaterialScreen(IDataScreen *screen);

    static const QString DesignCaption;  // "Frm004b"
    static const QString WageQuestion;   // "Átszámítsam a bért?"
    static const QString WageTitle;      // "Bér átszámítása"

protected:
    void PrepareRecord(CFieldList &fields, bool bUpdate) override;
    void AfterFill(bool bUpdate) override;
    bool AfterRead() override;

private:
    struct Surcharge
    {
        QCheckBox *box;
        QLineEdit *amount;
        QWidget *caption;
        QWidget *unit;
    };
    ElementInputs inputs(bool typedCoating) const;
    void coatingPrice();
    void surchargeClicked(const Surcharge &s, bool calculate);

    std::unique_ptr<Ui::frmTermTetelAdat> ui;
    QList<Surcharge> m_surcharges;
    IDataScreen *m_material = nullptr;
    bool m_loading = false;
    bool m_calculating = false;
    bool m_wageFromOutside = false;
};
