/*
 * Keeps the message service, the wait cursor and a settable date behind plain functions, so that
 * callers need not know what is installed. With nothing installed, messages go to the console
 * service, the cursor is null and the date is the system's. The pointers are not owned: an
 * installed object must live until it is replaced.
 */
#include "UiServices.h"
#include <cstdio>

namespace {
ConsoleMessageService g_console;
IMessageService *g_messages = nullptr;
IWaitCursor *g_cursor = nullptr;
}

namespace UiServices {
IMessageService &messages() { return g_messages ? *g_messages : g_console; }
void setMessages(IMessageService *service) { g_messages = service; }
IWaitCursor *waitCursor() { return g_cursor; }
void setWaitCursor(IWaitCursor *cursor) { g_cursor = cursor; }
}

int MsgBox(const QString &text, Msg::Icon icon, Msg::Buttons buttons, const QString &title)
{
    return UiServices::messages().show(text, title, icon, buttons);
}

void Beep() { UiServices::messages().beep(); }

void ShowNotices(const Notices &notices)
{
    for (const Notice &n : notices)
        MsgBox(n.text, n.icon, Msg::OkOnly, n.title);
}

namespace {
// Per thread: a test's other workstation may run on a thread of its own.
thread_local int t_holds = 0;
}

namespace DbHolds {
// The counter is per thread, so each enter needs its leave on the same thread.
void enter() { ++t_holds; }
void leave() { --t_holds; }
int open() { return t_holds; }
}

int ConsoleMessageService::show(const QString &text, const QString &title, Msg::Icon, Msg::Buttons buttons)
{
    QString t = text;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QByteArray out = (title.isEmpty() ? t : title + QStringLiteral(": ") + t).toLocal8Bit();
    std::fprintf(stderr, "%s\n", out.constData());
    std::fflush(stderr);
    switch (buttons) {
    case Msg::YesNo:
    case Msg::YesNoCancel:
        // Yes/No questions get No, so nothing is confirmed unattended; the other button sets,
        // OkCancel included, get Ok.
        return Msg::No;
    default:
        return Msg::Ok;
    }
}

namespace {
QDate g_today;
}

namespace Clock {
QDate today() { return g_today.isValid() ? g_today : QDate::currentDate(); }
void setToday(const QDate &date) { g_today = date; }
}
