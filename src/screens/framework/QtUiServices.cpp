/*
 * Puts the program's message boxes, hourglass and status bar on screen with Qt widgets. A message
 * call maps its icon and buttons to a modal box and the pressed button back to an answer code. The
 * hourglass uses the application's stack of override cursors, which the message box also pushes on
 * for its arrow. The status bar view watches the whole application's events to keep its lock key
 * panels current.
 */
#include "QtUiServices.h"
#include "X11KeyState.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

// ---- message boxes ---------------------------------------------------------

namespace {
QMessageBox::Icon boxIcon(Msg::Icon icon)
{
    switch (icon) {
    case Msg::Critical:
        return QMessageBox::Critical;
    case Msg::Question:
        return QMessageBox::Question;
    case Msg::Exclamation:
        return QMessageBox::Warning;
    case Msg::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonDef
{
    QMessageBox::StandardButton button;
    int answer;
    const char *text;  // the Hungarian caption, whatever translations are installed
};

// The order of each list matters: show() makes its first entry the default button. Unlisted values
// get a lone OK.
QList<ButtonDef> boxButtons(Msg::Buttons buttons)
{
    const ButtonDef ok{QMessageBox::Ok, Msg::Ok, "OK"};
    const ButtonDef cancel{QMessageBox::Cancel, Msg::Cancel, "Mégse"};
    const ButtonDef yes{QMessageBox::Yes, Msg::Yes, "&Igen"};
    const ButtonDef no{QMessageBox::No, Msg::No, "&Nem"};
    switch (buttons) {
    case Msg::OkCancel:
        return {ok, cancel};
    case Msg::YesNoCancel:
        return {yes, no, cancel};
    case Msg::YesNo:
        return {yes, no};
    default:
        return {ok};
    }
}
}

QString QtMessageService::screenText(const QString &text)
{
    QString t = text;
    // The two-character pairs must go first. Turning single carriage returns first would make two
    // line breaks of one "\r\n".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

int QtMessageService::show(const QString &text, const QString &title, Msg::Icon icon, Msg::Buttons buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(boxIcon(icon));
    box.setWindowTitle(title.isEmpty() ? QGuiApplication::applicationDisplayName() : title);
    box.setTextFormat(Qt::PlainText);
    box.setText(screenText(text));
    const QList<ButtonDef> defs = boxButtons(buttons);
    for (const ButtonDef &d : defs)
        box.addButton(d.button)->setText(QString::fromUtf8(d.text));
    // The first button is the default, as in the classic message box.
    box.setDefaultButton(defs.first().button);
    // Escape has to lead to a definite answer: the only button, or Cancel where there is one.
    // YesNo has no Cancel to name, so nothing is set for it here.
    if (defs.size() == 1)
        box.setEscapeButton(defs.first().button);
    else if (buttons != Msg::YesNo)
        box.setEscapeButton(QMessageBox::Cancel);

    // The box is answered with the arrow even while a step shows the hourglass.
    const bool waiting = QGuiApplication::overrideCursor() != nullptr;
    // Override cursors stack, so the arrow covers the hourglass and is popped after the box
    // closes. Popping without having pushed would take away a cursor that belongs to someone else.
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (waiting)
        QGuiApplication::restoreOverrideCursor();

    // A close that matches none of the listed buttons falls through to the declining answer, No or
    // Cancel, or to Ok when that is the sole button.
    const auto pressed = box.standardButton(box.clickedButton());
    for (const ButtonDef &d : defs)
        if (d.button == pressed)
            return d.answer;
    return buttons == Msg::YesNo ? Msg::No : (defs.size() == 1 ? Msg::Ok : Msg::Cancel);
}

void QtMessageService::beep() { QApplication::beep(); }

// ---- wait cursor -----------------------------------------------------------

QtWaitCursor::~QtWaitCursor()
{
    // The object may outlive the application, and then there is no cursor to restore.
    if (m_pushed && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

void QtWaitCursor::setWaiting(bool on)
{
    // Skipping a repeated state keeps at most one cursor pushed by this object, so each push has
    // exactly one pop.
    if (on == m_pushed)
        return;
    if (on)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    m_pushed = on;
}

// ---- status bar ------------------------------------------------------------

namespace {
const int kDesignWidth[StatusBarView::PanelCount] = {1764, 6703, 4410, 1111, 1111};
const char *const kDesignTip[StatusBarView::PanelCount] = {
    "Aktuális felhasználó neve", "Rendszer üzenetek", "Adatbázis, rendszer üzenetek", "CapsLock indikátor",
    "NumLock indikátor"};

bool readX11(bool *caps, bool *num)
{
#if QT_CONFIG(xcb)
    // The native interface is null when the application does not run on X11; the state is then
    // reported as unknown.
    if (auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        return X11KeyState::read(x11->display(), caps, num);
#endif
    Q_UNUSED(caps);
    Q_UNUSED(num);
    return false;
}
}

int StatusBarView::designWidth(int panel)
{
    // Panels are numbered from 1 but stored from 0. Numbers outside 1 to 5 give 0.
    return panel >= 1 && panel <= PanelCount ? kDesignWidth[panel - 1] : 0;
}

// The bar is the parent of both the view and its labels and must not be null. An empty reader is
// replaced here, so m_reader can be called without a test.
StatusBarView::StatusBarView(QStatusBar *bar, LockStateReader reader)
    : QObject(bar), m_bar(bar), m_reader(reader ? std::move(reader) : LockStateReader(readX11))
{
    m_bar->setSizeGripEnabled(false);
    const int dpi = m_bar->logicalDpiX();
    for (int i = 0; i < PanelCount; ++i) {
        auto *label = new QLabel(m_bar);
        label->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        label->setToolTip(QString::fromUtf8(kDesignTip[i]));
        // There are 1440 twips to an inch: at 96 dpi the first panel's 1764 become 117.6, rounded
        // to 118 pixels.
        const int width = qRound(kDesignWidth[i] * dpi / 1440.0);
        if (i >= 3)
            label->setAlignment(Qt::AlignCenter);
        // Long texts are cut, never widen a panel; the message panel takes the spare room.
        if (i == 1) {
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            label->setMinimumWidth(width);
        } else {
            label->setFixedWidth(width);
        }
        m_bar->addWidget(label, i == 1 ? 1 : 0);
        m_panels[i] = label;
    }
    // A filter on the application sees key events whichever widget has the focus. It goes in after
    // the loop because a refresh writes to the labels made there.
    qApp->installEventFilter(this);
    refreshLockPanels();
}

QLabel *StatusBarView::panel(int panel) const
{
    return panel >= 1 && panel <= PanelCount ? m_panels[panel - 1] : nullptr;
}

void StatusBarView::setPanelText(int p, const QString &text)
{
    if (QLabel *l = panel(p))
        l->setText(text);
}

QString StatusBarView::panelText(int p) const
{
    const QLabel *l = panel(p);
    return l ? l->text() : QString();
}

void StatusBarView::setPanelToolTip(int p, const QString &tip)
{
    if (QLabel *l = panel(p))
        l->setToolTip(tip);
}

// The program may be busy for a while after this; paint before returning.
void StatusBarView::repaintNow() { m_bar->repaint(); }

void StatusBarView::refreshLockPanels()
{
    bool caps = false;
    bool num = false;
    // A reader that fails may have written one flag already, so both are reset and the two panels
    // go blank.
    if (!m_reader(&caps, &num))
        caps = num = false;
    m_panels[3]->setText(caps ? QStringLiteral("CAPS") : QString());
    m_panels[4]->setText(num ? QStringLiteral("NUM") : QString());
}

// The lock keys may change in another program too, hence also on activation.
bool StatusBarView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate:
        refreshLockPanels();
        break;
    default:
        break;
    }
    // The event is only observed, so it is passed on to its receiver.
    return QObject::eventFilter(watched, event);
}
