#pragma once
#include "CDataScreen.h"

#include <memory>

namespace Ui {
class frmAnyagMozgAdat;
}
class QLineEdit;

// One movement of a paint: its kind, time, ticket, quantity, and for
// purchases the price and voucher number. Opened only for new movements.
class frmAnyagMozgAdat : public CDataScreen
{
    Q_OBJECT
public:
    explicit frmAnyagMozgAdat(QWidget *parent = nullptr);
    ~frmAnyagMozgAdat() override;

    void Load() override;
    // The production ticket entry the ticket buttons open; set once.
    void SetTicketScreen(IDataScreen *screen);

    static const QString KodTipus;  // "02"
    static const QString HourMessage;
    static const QString MinuteMessage;
    static const QString TimeTitle;
    static const QString BuiltInMessage;
    static const QString BuiltInTitle;

protected:
    void PrepareRecord(CFieldList &fields, bool bUpdate) override;
    void AfterFill(bool bUpdate) override;

private:
    void wireKindButtons();
    void kindChanged();
    void applyKind(const QString &kind);
    void checkTime(QLineEdit *box, int max, const QString &message);
    void modifyKind();

    std::unique_ptr<Ui::frmAnyagMozgAdat> ui;
    bool m_loading = false;
    bool m_kindWired = false;
    bool m_ticketWired = false;
};
