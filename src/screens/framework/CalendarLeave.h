#pragma once

class QCalendarWidget;

// A calendar shown beside a date box goes away when the user leaves it for
// another field without picking a day. The focus sits on its inner parts (the
// day table, the month buttons), so those are watched too, and moving inside
// it (the month menu) keeps it open.
void HideCalendarOnLeave(QCalendarWidget *calendar);
