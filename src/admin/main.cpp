#include "AdminCli.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    // Rendering a report needs fonts and a paint device, so that command runs
    // as a GUI application, drawing offscreen unless told otherwise.
    std::unique_ptr<QCoreApplication> app;
    if (AdminNeedsGui(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int rc = RunAdmin(app->arguments().mid(1), in, out, err);
    out.flush();
    err.flush();
    return rc;
}
