#pragma once
#include <QDate>
#include <QList>
#include <QString>

// Seams through which the non-visual layers reach the user: message boxes,
// the beep, the application-wide wait cursor and the status bar panels.
// The program installs widget implementations, tests install recorders and
// the admin tool prints to standard error.

namespace Msg {
// Button sets and icons as the message box calls name them.
enum Buttons { OkOnly = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };
enum Icon { NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
// Answers.
enum Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };
}

class IMessageService
{
public:
    virtual ~IMessageService() = default;
    // Returns the button pressed (Msg::Answer). A carriage return in text is a line break.
    virtual int show(const QString &text, const QString &title, Msg::Icon icon, Msg::Buttons buttons) = 0;
    virtual void beep() {}
};

class IWaitCursor
{
public:
    virtual ~IWaitCursor() = default;
    virtual void setWaiting(bool on) = 0;
};

class IStatusView
{
public:
    virtual ~IStatusView() = default;
    // Panels are numbered from 1.
    virtual void setPanelText(int panel, const QString &text) = 0;
    virtual QString panelText(int panel) const = 0;
    virtual void setPanelToolTip(int panel, const QString &tip) = 0;
    virtual void repaintNow() = 0;
};

namespace UiServices {
IMessageService &messages();
void setMessages(IMessageService *service);  // nullptr restores the console service
IWaitCursor *waitCursor();
void setWaitCursor(IWaitCursor *cursor);
}

// Shorthand used everywhere a message box is shown.
int MsgBox(const QString &text, Msg::Icon icon, Msg::Buttons buttons, const QString &title);
void Beep();

// The line break inside a message text.
inline const QChar CR(13);

// What the user must be told once the step that found it is over: an OK box
// of the given icon and title. The units below the screens return these
// instead of showing them, so that no box waits while the database is held.
struct Notice
{
    QString text;
    QString title;
    Msg::Icon icon = Msg::Exclamation;
    bool operator==(const Notice &o) const { return text == o.text && title == o.title && icon == o.icon; }
};
using Notices = QList<Notice>;
// Shows each notice as an OK box, in order.
void ShowNotices(const Notices &notices);

// Transactions and locks this workstation (this thread) holds on the
// database right now. A box that waited for the user while one is held would
// keep every other workstation's save waiting with it, so none is shown then.
namespace DbHolds {
void enter();
void leave();
int open();
}

// Prints every message to standard error and answers with the default button.
class ConsoleMessageService : public IMessageService
{
public:
    int show(const QString &text, const QString &title, Msg::Icon icon, Msg::Buttons buttons) override;
};

// Today's date for the write stamps; tests move the clock.
namespace Clock {
QDate today();
void setToday(const QDate &date);  // invalid date: the real clock again
}
