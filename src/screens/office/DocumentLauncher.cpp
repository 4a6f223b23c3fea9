/*
 * Hands paths to the desktop's associated application as local file URLs, unless set() has
 * installed another launcher, which is borrowed and not deleted.
 */
#include "DocumentLauncher.h"

#include <QDesktopServices>
#include <QUrl>

bool DesktopDocumentLauncher::open(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

namespace {
DesktopDocumentLauncher g_desktop;
IDocumentLauncher *g_launcher = nullptr;
}

namespace DocumentLauncher {
IDocumentLauncher &get() { return g_launcher ? *g_launcher : g_desktop; }
void set(IDocumentLauncher *launcher) { g_launcher = launcher; }
}
