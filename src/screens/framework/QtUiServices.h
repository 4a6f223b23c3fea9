#pragma once
#include "UiServices.h"

#include <QObject>
#include <functional>

class QLabel;
class QStatusBar;

// Message boxes as QMessageBox, with the icon and buttons of the call.
class QtMessageService : public IMessageService
{
public:
    int show(const QString &text, const QString &title, Msg::Icon icon, Msg::Buttons buttons) override;
    void beep() override;
    // The on-screen form of a message text: carriage returns become line breaks.
    static QString screenText(const QString &text);
};

// The application-wide hourglass. Nothing counts nested calls: however many
// times it is switched on, the first switch-off brings the arrow back.
class QtWaitCursor : public IWaitCursor
{
public:
    ~QtWaitCursor() override;
    void setWaiting(bool on) override;
    bool waiting() const { return m_pushed; }

private:
    bool m_pushed = false;
};

// The five panels of the main window's status bar: user, program message,
// database message, Caps Lock and Num Lock.
class StatusBarView : public QObject, public IStatusView
{
    Q_OBJECT
public:
    // Reads the lock keys' state; false when it cannot be known.
    using LockStateReader = std::function<bool(bool *caps, bool *num)>;

    // Without a reader the X server's keyboard indicators are used where there is one.
    explicit StatusBarView(QStatusBar *bar, LockStateReader reader = {});

    void setPanelText(int panel, const QString &text) override;
    QString panelText(int panel) const override;
    void setPanelToolTip(int panel, const QString &tip) override;
    void repaintNow() override;

    QLabel *panel(int panel) const;
    static constexpr int PanelCount = 5;
    // Design width of a panel in twips.
    static int designWidth(int panel);
    void refreshLockPanels();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStatusBar *m_bar;
    QLabel *m_panels[PanelCount] = {};
    LockStateReader m_reader;
};
