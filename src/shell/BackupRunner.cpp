/*
 * Runs the database backup on a worker thread while a local event loop keeps the progress dialog
 * painted and its cancel button working. Progress travels from the worker to the dialog as queued
 * calls, and a cancel travels back through an atomic flag that the worker sees at its next step.
 * Run returns only after the thread has ended, so its local variables can be shared with the
 * worker by reference.
 */
#include "BackupRunner.h"
#include "Operations.h"
#include "UiServices.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QThread>
#include <atomic>

namespace {

// Carries the worker's progress to the dialog on the GUI thread.
class DialogProgress : public Operations::Progress
{
public:
    DialogProgress(QProgressDialog *dialog, std::atomic<bool> *stop) : m_dialog(dialog), m_stop(stop) {}

    bool step(const QString &stage, const QString &item, qint64 done, qint64 total) override
    {
        // Three of eight steps give 300 / 8 = 37; a total of 0 counts as 100, and the bounds keep
        // the value inside the dialog's range.
        const int pct = total > 0 ? int(qBound(qint64(0), done * 100 / total, qint64(100))) : 100;
        const QString text = item.isEmpty() ? stage : stage + QStringLiteral(": ") + item;
        QPointer<QProgressDialog> d = m_dialog;
        // step runs on the worker, but widgets may be touched only on the GUI thread, so the
        // update is queued there; d is tested again because the dialog may be gone by then.
        QMetaObject::invokeMethod(
            m_dialog,
            [d, text, pct] {
                if (d) {
                    d->setLabelText(text);
                    d->setValue(pct);
                }
            },
            Qt::QueuedConnection);
        return !m_stop->load();
    }

private:
    QPointer<QProgressDialog> m_dialog;
    std::atomic<bool> *m_stop;
};

} // namespace

namespace BackupRunner {

void Run(QWidget *parent, const DbConnection::Settings &settings, const QString &folder)
{
    QProgressDialog dialog(QStringLiteral("Adatmentés..."), QStringLiteral("Mégse"), 0, 100, parent);
    dialog.setWindowTitle(QStringLiteral("Adatmentés"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    // Otherwise the dialog would reset and hide itself at 100, which a stage without a total
    // reports at once.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setValue(0);
    std::atomic<bool> stop{false};
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&stop] { stop = true; });

    Operations::Result result;
    DialogProgress progress(&dialog, &stop);
    QEventLoop loop;
    // result is written by the worker and read only after wait().
    QThread *worker = QThread::create([&] { result = Operations::Backup(settings, folder, &progress); });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // A worker that ends before the loop starts does not hang it: finished arrives as a queued
    // quit.
    loop.exec();
    worker->wait();
    delete worker;
    dialog.close();
    QApplication::processEvents();  // the last progress steps reach a dialog that is gone

    if (result.ok)
        MsgBox(QStringLiteral("Az adatmentés elkészült:") + CR + result.path, Msg::Information, Msg::OkOnly,
               QStringLiteral("Adatmentés"));
    else
        MsgBox(QStringLiteral("Az adatmentés nem sikerült:") + CR + result.error, Msg::Exclamation, Msg::OkOnly,
               QStringLiteral("Adatmentés"));
}

void AskAndRun(QWidget *parent, const DbConnection::Settings &settings)
{
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileDialog::getExistingDirectory(parent, QStringLiteral("Adatmentés mappája"), start);
    // A cancelled folder dialog gives an empty name, and nothing runs.
    if (!folder.isEmpty())
        Run(parent, settings, folder);
}

}
