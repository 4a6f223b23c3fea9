/*
 * Writes texts to the panels of a status view that a factory supplies on first use and that is
 * then cached. Panel 1 shows the user, panel 2 the program's state and panel 3 the database's.
 * Without a view the writes do nothing and reading gives an empty text. WaitOn and WaitOff pair
 * the panel 2 text with the wait cursor.
 */
#include "CStatusBar.h"
#include "UiServices.h"

const QString CStatusBar::Ready = QStringLiteral("Kész…");
const QString CStatusBar::ProgramBusy = QStringLiteral("Program végrehatás…");
const QString CStatusBar::DbBusy = QStringLiteral("Adatbázis művelet végrehajtása…");

namespace {
CStatusBar::ViewFactory g_factory;
IStatusView *g_view = nullptr;
// A count and not a flag, so deferrals can nest: with two alive, ending one still holds the
// repaints back.
int g_deferred = 0;

IStatusView *view()
{
    // A null from the factory is not kept, so the next call asks again.
    if (!g_view && g_factory)
        g_view = g_factory();
    return g_view;
}
}

void CStatusBar::setViewFactory(ViewFactory factory)
{
    g_factory = std::move(factory);
    // Forgetting the cached view makes the next call use the new factory.
    g_view = nullptr;
}

StatusRepaintDeferral::StatusRepaintDeferral() { ++g_deferred; }
StatusRepaintDeferral::~StatusRepaintDeferral() { --g_deferred; }
bool StatusRepaintDeferral::active() { return g_deferred > 0; }

void CStatusBar::write(int panel, const QString &s)
{
    if (IStatusView *v = view()) {
        v->setPanelText(panel, s);
        if (!g_deferred)
            v->repaintNow();
    }
}

QString CStatusBar::text(int panel) const
{
    IStatusView *v = view();
    return v ? v->panelText(panel) : QString();
}

void CStatusBar::UserSet(const QString &name)
{
    IStatusView *v = view();
    if (!v)
        return;
    v->setPanelText(1, name);
    const QString display = m_displayName ? m_displayName() : QStringLiteral("Aktuális");
    v->setPanelToolTip(1, display + QStringLiteral(" felhasználó"));
    v->repaintNow();
}

void CStatusBar::St(const QString &s) { write(2, s); }
void CStatusBar::StDel() { write(2, Ready); }
void CStatusBar::MousDefault() { write(2, Ready); }

void CStatusBar::MousHour()
{
    // Only the idle text is replaced; a more specific text set through St stays and is just
    // repainted.
    if (text(2) == Ready)
        write(2, ProgramBusy);
    else if (IStatusView *v = view(); v && !g_deferred)
        v->repaintNow();
}

void CStatusBar::St2(const QString &s) { write(3, s); }
void CStatusBar::StDel2() { write(3, QString()); }
void CStatusBar::MDBGo() { write(3, DbBusy); }
void CStatusBar::MDBHalt() { write(3, QString()); }
void CStatusBar::ServerGo() { MDBGo(); }
void CStatusBar::ServerHalt() { MDBHalt(); }

void WaitOn(CStatusBar &bar, const QString &text)
{
    if (!text.isEmpty())
        bar.St(text);
    else
        bar.MousHour();
    if (IWaitCursor *c = UiServices::waitCursor())
        c->setWaiting(true);
}

void WaitOff(CStatusBar &bar)
{
    bar.MousDefault();
    if (IWaitCursor *c = UiServices::waitCursor())
        c->setWaiting(false);
}
