#pragma once
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers the modal dialogs that a call opens one after the other: each new
// modal widget gets the next step. Started before the call, like the keys
// queued with QTimer::singleShot for a single exec().
class ModalDriver : public QObject
{
public:
    using Step = std::function<void(QWidget *dialog)>;

    explicit ModalDriver(QList<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start(5);
    }

    int handled() const { return m_handled; }
    QStringList classes() const { return m_classes; }

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == m_last)
            return;
        m_last = w;
        m_classes << QString::fromLatin1(w->metaObject()->className());
        ++m_handled;
        if (m_steps.isEmpty()) {
            w->close();  // an unexpected dialog: do not hang
            return;
        }
        m_steps.takeFirst()(w);
    }

    QList<Step> m_steps;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    int m_handled = 0;
    QStringList m_classes;
};
