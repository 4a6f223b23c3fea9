#pragma once
#include <QString>
#include <array>

class CStatusBar;

// Product documents in the document folder: opened when they exist, otherwise
// created from a template (.ott) as ODF text documents (.odt), filled by
// replacing placeholders, saved and opened with the desktop's word processor.
//
// A created document is opened only after it is filled: call WordReplace on
// it, or WordApp to open it unfilled.
class WordCall
{
public:
    struct Pair
    {
        QString placeholder;
        QString value;
    };

    explicit WordCall(CStatusBar &bar) : m_bar(bar) {}

    // Program folder + "/DOC/" unless set; always ends with "/".
    static QString docFolder();
    static void setDocFolder(const QString &folder);  // empty: the default again

    // Filled by the caller before WordReplace.
    std::array<Pair, 3> Replace;
    // True when the last WordDocument created the document, false when it opened one.
    bool DocumentCreated = false;

    // The path of the document, or empty when there is none (a missing
    // template, told to the user). An existing document is opened, never
    // overwritten. Template "Normal" or empty: a new empty text document.
    QString WordDocument(const QString &templateName, const QString &documentName, const QString &extension);
    // Replaces the first occurrence of each placeholder in the document's text,
    // saves the document and opens it. False when a placeholder was missing
    // (the others are still replaced) or the document could not be filled.
    bool WordReplace(const QString &document);
    // Opens the document in the word processor, with the status text.
    bool WordApp(const QString &document);

    // The file of a document: the existing one, letter case ignored (for
    // ".doc" also the old program's .doc file), or the safe name it is created under.
    static QString DocumentPath(const QString &documentName, const QString &extension);
    static bool DocumentExists(const QString &documentName, const QString &extension);
    // A file name for a typed name that stays inside its folder: separators,
    // control characters, characters a file name cannot hold, "%" itself, a
    // leading dot or space and a trailing dot or space become %XX; a long name
    // is cut and gets a hash of the whole. The same name always gives the same
    // file name, and different names different ones (the empty name gives "_").
    static QString SafeFileName(const QString &name);
    // ".doc" and ".dot" of the old documents become ".odt" and ".ott".
    static QString FileExtension(const QString &extension);

private:
    QString create(const QString &templateName, const QString &target, const QString &extension);

    CStatusBar &m_bar;
};
