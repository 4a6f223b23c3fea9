#pragma once
#include "CQueryScreen.h"

#include <memory>

namespace Ui {
class frmAnyagKeszLekerdez;
}
class CRecord;
class CadminADO;
class frmAnyagKeszAdat;
class frmAnyagMozgAdat;

// The paints in stock by RAL number and type; paints are created, changed,
// deleted and moved in or out from here.
class frmAnyagKeszLekerdez : public CQueryScreen
{
    Q_OBJECT
public:
    explicit frmAnyagKeszLekerdez(QWidget *parent = nullptr);
    ~frmAnyagKeszLekerdez() override;

    frmAnyagKeszAdat *DataScreen() const { return m_adat.get(); }
    frmAnyagMozgAdat *MovementScreen() const { return m_mozg.get(); }

    static const QString StockView;  // "1": the view the record actions work on
    // The question before a movement takes more than the stock holds.
    static QString NegativeStockText(double now, double after);
    static const QString NegativeStockTitle;  // "Készlet"

public slots:
    // A movement of the paint of the current row, booked against its stock.
    void Mozgatas();
    void Properties() override;
    void NewRecord() override;
    void DeleteRow() override;

protected:
    void InitialParams(CFieldList &params) override;
    void GridDoubleClick() override;
    void ViewChanged() override;
    bool ScreenKey(int key) override;

private:
    bool stockView() const;
    void viewButtons();
    void reloadPaints();
    void focusGridAfter();
    // The movement booked against its paint's stock, asked first when it would
    // take the stock below zero; false: not booked (refused or not wanted).
    bool bookMovement(CadminADO &ado, CRecord &movement);

    std::unique_ptr<Ui::frmAnyagKeszLekerdez> ui;
    // Windows of their own: the frame's walks over its controls must not reach them.
    std::unique_ptr<frmAnyagKeszAdat> m_adat;
    std::unique_ptr<frmAnyagMozgAdat> m_mozg;
};
