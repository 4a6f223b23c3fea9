#pragma once
#include "CDataScreen.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace Ui {
class frmTermMozgAdat;
}
class QLineEdit;

// One work registration: who made how many pieces of which element of a
// ticket, when, with the scrap among them; the wage follows from the good
// pieces and the element's wage per piece, and the quantity is held to what
// the ticket still allows for the element.
class frmTermMozgAdat : public CDataScreen
{
    Q_OBJECT
public:
    explicit frmTermMozgAdat(QWidget *parent = nullptr);
    ~frmTermMozgAdat() override;

    void ini(CRecord *&record, bool bUpdate) override;
    // Recomputes the wage shown from the quantity, the scrap and the rate.
    void BerKalk();

    double ElemBer() const { return m_elemBer; }
    bool Loading() const { return m_loading; }
    // The buttons beside the ticket and element combos open screens of other
    // subsystems; until they are given, the buttons are not shown. The element
    // screen serves the new button only: a new element of the chosen ticket's
    // product, saved with the product's new price.
    void SetTicketScreen(IDataScreen *screen);
    void SetElementScreen(IDataScreen *screen);
    void SetEmployeeScreen(IDataScreen *screen);

    static const QString TimeTitle;  // "Hibás adat bevitel!"
    static const QString NoTicketText;   // the new element without a ticket chosen
    static const QString NoTicketTitle;  // "Új termékelem"

    // The clock the defaults of a new registration come from; tests set it.
    static void SetClock(std::function<QDateTime()> clock);

protected:
    void PrepareRecord(CFieldList &fields, bool bUpdate) override;
    void AfterFill(bool bUpdate) override;
    bool AfterRead() override;

private:
    void ticketChosen();
    void elementChosen();
    void newElement();
    void quantityChanged();
    void timeChanged(QLineEdit *box, int max, const QString &text);
    void showCalendar();
    void dateChosen(const QDate &date);
    // The record's fields with the ticket and element as the combos show them.
    CFieldList queryParams() const;
    double quantity() const;
    double scrap() const;
    void updateRelatedButtons();

    std::unique_ptr<Ui::frmTermMozgAdat> ui;
    double m_elemBer = 0;
    bool m_loading = false;
    bool m_wired[3] = {false, false, false};
    IDataScreen *m_elementScreen = nullptr;
};
