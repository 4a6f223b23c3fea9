#pragma once
#include "UiServices.h"
#include <QList>
#include <QString>
#include <QtTest>
#include <functional>

// Message box service for tests: records every box and answers from a queue
// (default: the first button of the set). A box shown while a transaction or
// a lock is held fails the test: it would keep other workstations waiting.
class MessageRecorder : public IMessageService
{
public:
    struct Box
    {
        QString text;
        QString title;
        Msg::Icon icon;
        Msg::Buttons buttons;
    };

    MessageRecorder() { UiServices::setMessages(this); }
    // Clears the service instead of restoring an earlier one, so two recorders must not overlap:
    // the end of one would unhook the other.
    ~MessageRecorder() override { UiServices::setMessages(nullptr); }

    void setNextAnswer(int answer) { m_answers.append(answer); }
    int show(const QString &text, const QString &title, Msg::Icon icon, Msg::Buttons buttons) override
    {
        boxes.append(Box{text, title, icon, buttons});
        if (DbHolds::open() > 0) {
            heldWhileShown.append(text);
            QTest::qFail(qPrintable(QStringLiteral("A box was shown while the database was held: ") + title
                                    + QStringLiteral(": ") + text),
                         __FILE__, __LINE__);
        }
        if (whileShown)
            whileShown(boxes.last());
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return (buttons == Msg::YesNo || buttons == Msg::YesNoCancel) ? Msg::Yes : Msg::Ok;
    }
    void beep() override { ++beeps; }
    void clear() { boxes.clear(); beeps = 0; m_answers.clear(); }
    QString texts() const
    {
        QStringList t;
        for (const Box &b : boxes)
            t << b.title + QStringLiteral(": ") + b.text;
        return t.join(QStringLiteral("\n---\n"));
    }

    QList<Box> boxes;
    QStringList heldWhileShown;  // texts of boxes shown while the database was held
    int beeps = 0;
    // Runs while a box waits for its answer: what another workstation does meanwhile.
    std::function<void(const Box &)> whileShown;

private:
    QList<int> m_answers;
};

// Status view for tests: keeps the panel texts in memory.
class StatusRecorder : public IStatusView
{
public:
    QString texts[6];
    QString tips[6];
    int repaints = 0;
    void setPanelText(int panel, const QString &text) override { texts[panel] = text; }
    QString panelText(int panel) const override { return texts[panel]; }
    void setPanelToolTip(int panel, const QString &tip) override { tips[panel] = tip; }
    void repaintNow() override { ++repaints; }
};
