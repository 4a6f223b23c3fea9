#pragma once
#include <QString>
#include <functional>

class IStatusView;

// The only writer of the main window's status bar. Holds no state: every call
// writes the panels at once and repaints, so the text shows while busy.
class CStatusBar
{
public:
    static const QString Ready;        // "Kész…"
    static const QString ProgramBusy;  // "Program végrehatás…"
    static const QString DbBusy;       // "Adatbázis művelet végrehajtása…"

    // The view is created on first use (the main window, in the program).
    using ViewFactory = std::function<IStatusView *()>;
    static void setViewFactory(ViewFactory factory);
    // Display text of the logged-in user, for the tooltip of panel 1.
    using DisplayNameProvider = std::function<QString()>;
    void setDisplayNameProvider(DisplayNameProvider provider) { m_displayName = std::move(provider); }

    void UserSet(const QString &name);
    void St(const QString &s);
    void StDel();
    void MousDefault();
    void MousHour();
    void St2(const QString &s);
    void StDel2();
    void MDBGo();
    void MDBHalt();
    void ServerGo();
    void ServerHalt();

    QString text(int panel) const;

private:
    void write(int panel, const QString &s);
    DisplayNameProvider m_displayName;
};

// While one lives, the panels are written without a repaint of their own: a
// step that gives the events back within a frame (a grid refresh) shows them
// with the window's next paint, and no other part of the window is painted
// before that step's own.
class StatusRepaintDeferral
{
public:
    StatusRepaintDeferral();
    ~StatusRepaintDeferral();
    StatusRepaintDeferral(const StatusRepaintDeferral &) = delete;
    StatusRepaintDeferral &operator=(const StatusRepaintDeferral &) = delete;
    static bool active();
};

// Status text plus the hourglass, and back.
void WaitOn(CStatusBar &bar, const QString &text);
void WaitOff(CStatusBar &bar);
