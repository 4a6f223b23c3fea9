#pragma once
#include <QString>

// Opens a written file in the application the desktop associates with it
// (spreadsheet, word processor). Tests install a recorder instead.
class IDocumentLauncher
{
public:
    virtual ~IDocumentLauncher() = default;
    // False when no application could be started for the file.
    virtual bool open(const QString &path) = 0;
};

class DesktopDocumentLauncher : public IDocumentLauncher
{
public:
    bool open(const QString &path) override;
};

namespace DocumentLauncher {
IDocumentLauncher &get();
void set(IDocumentLauncher *launcher);  // nullptr restores the desktop launcher
}
