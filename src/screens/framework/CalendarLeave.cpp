/*
 * Hides a calendar once the keyboard focus has left it. One filter object, owned by the calendar,
 * is installed on it and on its child widgets; a focus loss on any of them queues a check.
 */
#include "CalendarLeave.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

class LeaveWatch : public QObject
{
public:
    explicit LeaveWatch(QCalendarWidget *calendar) : QObject(calendar), m_calendar(calendar) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            // Judge once the focus has settled on its new widget.
            QPointer<QCalendarWidget> cal = m_calendar;
            QTimer::singleShot(0, this, [cal] {
                // No focus widget at all, as when another program is activated, also counts as
                // leaving.
                QWidget *to = QApplication::focusWidget();
                if (cal && cal->isVisible() && (!to || (to != cal && !cal->isAncestorOf(to))))
                    cal->hide();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QCalendarWidget *m_calendar;
};

}

void HideCalendarOnLeave(QCalendarWidget *calendar)
{
    if (!calendar)
        return;
    auto *watch = new LeaveWatch(calendar);
    calendar->installEventFilter(watch);
    // The search is recursive but covers just the parts that exist at this call.
    for (QWidget *part : calendar->findChildren<QWidget *>())
        part->installEventFilter(watch);
}
