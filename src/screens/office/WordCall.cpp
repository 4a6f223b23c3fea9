/*
 * Finds, creates, fills and opens the text documents kept in one folder. WordDocument looks for
 * the file and opens it if it exists; otherwise create builds it from a template or an empty
 * package and leaves it closed. The caller then sets Replace and calls WordReplace, which fills
 * the placeholders and opens the result through WordApp. File names go through SafeFileName and
 * FileExtension both when searching and when creating, so the two must stay in step or existing
 * documents would no longer be found.
 */
#include "WordCall.h"

#include "AppPaths.h"
#include "CStatusBar.h"
#include "DocumentLauncher.h"
#include "OdfPackage.h"
#include "OfficeFiles.h"
#include "UiServices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString kTitle = QStringLiteral("Dokumentum");
const QString kTemplateExt = QStringLiteral(".ott");
// Bytes of a mapped name; with a prefix and an extension well inside the 255
// bytes a file name may take.
constexpr int kMaxNameBytes = 180;

// Empty means the default folder. create also tests it: a folder set explicitly turns off the
// search for templates in the program folder.
QString g_docFolder;

// "/" becomes "%2F" and a lone surrogate D83D becomes "%uD83D". The two forms cannot be confused,
// because "u" is no hexadecimal digit.
QString escape(char16_t u)
{
    if (u <= 0xFF)
        return QStringLiteral("%") + QStringLiteral("%1").arg(uint(u), 2, 16, QLatin1Char('0')).toUpper();
    return QStringLiteral("%u") + QStringLiteral("%1").arg(uint(u), 4, 16, QLatin1Char('0')).toUpper();
}

int utf8Size(const QString &s) { return int(s.toUtf8().size()); }

// The file of that name in the folder, letter case ignored; the exact name first.
QString findFile(const QString &folder, const QString &fileName)
{
    const QString exact = AppPaths::joinPath(folder, fileName);
    // Besides saving a directory listing, this decides between files whose names differ just in
    // letter case.
    if (QFileInfo(exact).isFile())
        return exact;
    // Both sides are brought to composed form, because some file systems hand back "á" as "a" plus
    // a combining accent. The listing is sorted by name, so among several matches the first in
    // that order wins.
    const QString want = fileName.normalized(QString::NormalizationForm_C);
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &n : names)
        if (n.normalized(QString::NormalizationForm_C).compare(want, Qt::CaseInsensitive) == 0)
            return AppPaths::joinPath(folder, n);
    return QString();
}

// The file of a document. A document the old program saved (".doc") is
// found too, so that a product keeps its drawing after the move.
QString findDocument(const QString &documentName, const QString &extension)
{
    const QString safe = WordCall::SafeFileName(documentName);
    const QString ext = WordCall::FileExtension(extension);
    QString found = findFile(WordCall::docFolder(), safe + ext);
    // The extension as it was asked for, before mapping. For "doc", ext is ".odt" and old is
    // ".doc", so a second search follows; for ".pdf" both are equal and it is skipped. The mapped
    // extension comes first, so an .odt wins over a .doc of the same name.
    const QString old = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    if (found.isEmpty() && !extension.isEmpty() && old != ext)
        found = findFile(WordCall::docFolder(), safe + old);
    return found;
}

void createFailed(const QString &path, const QString &error)
{
    MsgBox(QStringLiteral("A dokumentum nem hozható létre:") + CR + path + CR + CR + error, Msg::Critical, Msg::OkOnly,
           kTitle);
}

}

QString WordCall::docFolder()
{
    if (g_docFolder.isEmpty())
        return AppPaths::joinPath(AppPaths::dataFolder(), QStringLiteral("DOC/"));
    return g_docFolder;
}

void WordCall::setDocFolder(const QString &folder)
{
    // The closing slash is needed where the folder is joined to a name by plain concatenation, as
    // in the missing template message of create.
    g_docFolder = folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// "doc" and ".DOC" give ".odt", "dot" gives ".ott", "pdf" gives ".pdf", and an empty extension
// stays empty.
QString WordCall::FileExtension(const QString &extension)
{
    QString ext = extension;
    if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    if (ext.compare(QLatin1String(".doc"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(".odt");
    if (ext.compare(QLatin1String(".dot"), Qt::CaseInsensitive) == 0)
        return kTemplateExt;
    return ext;
}

QString WordCall::SafeFileName(const QString &name)
{
    // The same name typed in composed or decomposed form must lead to the same file.
    const QString n = name.normalized(QString::NormalizationForm_C);
    if (n.isEmpty())
        return QStringLiteral("_");
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|%");
    // Whole characters or escapes, so that a cut never splits one.
    QStringList parts;
    for (qsizetype i = 0; i < n.size(); ++i) {
        const QChar c = n[i];
        if (c.isHighSurrogate() && i + 1 < n.size() && n[i + 1].isLowSurrogate()) {
            parts << n.mid(i, 2);
            ++i;
            continue;
        }
        const char16_t u = c.unicode();
        // A surrogate that reaches this point has no partner and cannot be encoded in UTF-8, so it
        // is escaped like the forbidden characters.
        const bool bad = u < 0x20 || (u >= 0x7F && u <= 0x9F) || unsafe.contains(c) || c.isSurrogate()
                         || u == 0xFFFE || u == 0xFFFF;
        parts << (bad ? escape(u) : QString(c));
    }
    // No hidden file; Windows drops a trailing dot or space.
    if (parts.first() == QLatin1String("."))
        parts.first() = escape(u'.');
    // In a name of one space both pointers refer to the same part. After the first pass it reads
    // "%20" and no longer matches, so it is not escaped twice. " a." ends up as "%20a%2E".
    for (QString *p : {&parts.first(), &parts.last()})
        if (*p == QLatin1String(" "))
            *p = escape(u' ');
    if (parts.last() == QLatin1String("."))
        parts.last() = escape(u'.');

    const QString whole = parts.join(QString());
    if (utf8Size(whole) <= kMaxNameBytes)
        return whole;
    // The hash covers the whole mapped name, so long names that share their beginning still get
    // different files.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(whole.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    QString cut;
    int bytes = 0;
    for (const QString &p : parts) {
        const int b = utf8Size(p);
        // Leaves room for "~" and the 8 hash digits: 171 bytes for the name itself. 200 letters
        // "a" become 171 of them plus 9 characters, exactly 180 bytes. Changing the limit or the
        // hash length would give long names new files and lose sight of the existing ones.
        if (bytes + b > kMaxNameBytes - 1 - int(hash.size()))
            break;
        cut += p;
        bytes += b;
    }
    return cut + QLatin1Char('~') + hash;
}

QString WordCall::DocumentPath(const QString &documentName, const QString &extension)
{
    const QString found = findDocument(documentName, extension);
    return found.isEmpty() ? AppPaths::joinPath(docFolder(), SafeFileName(documentName) + FileExtension(extension))
                           : found;
}

bool WordCall::DocumentExists(const QString &documentName, const QString &extension)
{
    return !findDocument(documentName, extension).isEmpty();
}

// An existing document is opened here, a new one is not, because it still has to be filled. The
// wait display is ended at the single exit, so a return added in between would leave it on.
QString WordCall::WordDocument(const QString &templateName, const QString &documentName, const QString &extension)
{
    WaitOn(m_bar, QStringLiteral("Word dokumentumkezelés indítása..."));
    const QString ext = FileExtension(extension);
    QString path = findDocument(documentName, extension);
    if (path.isEmpty()) {
        // Set before create runs, because create may turn it back to false.
        DocumentCreated = true;
        path = create(templateName, AppPaths::joinPath(docFolder(), SafeFileName(documentName) + ext), ext);
    } else {
        DocumentCreated = false;
        WordApp(path);
    }
    WaitOff(m_bar);
    return path;
}

// Returns the path of the finished document, or empty after a message. The template is read and
// converted before the folder is touched, so a bad template leaves nothing behind.
QString WordCall::create(const QString &templateName, const QString &target, const QString &ext)
{
    const QString folder = docFolder();
    // As the old program saved: a document for ".doc", a template otherwise.
    const QByteArray mime = ext == QLatin1String(".odt") ? Odf::TextMime : Odf::TemplateMime;
    QList<Odf::Entry> entries;
    QString error;
    if (templateName.isEmpty() || templateName.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0) {
        entries = Odf::emptyDocument(mime);
    } else {
        // The template name gets the same mapping as a document name, so a template file must be
        // stored under its mapped name.
        QString tmpl = findFile(folder, SafeFileName(templateName) + kTemplateExt);
        // A read-only program folder keeps the shipped templates; the documents go to the user's folder.
        if (tmpl.isEmpty() && g_docFolder.isEmpty())
            tmpl = findFile(AppPaths::joinPath(AppPaths::programFolder(), QStringLiteral("DOC/")),
                            SafeFileName(templateName) + kTemplateExt);
        if (tmpl.isEmpty()) {
            MsgBox(QStringLiteral("A mintafile ") + folder + templateName + kTemplateExt + QStringLiteral(" nincs a helyén!"),
                   Msg::Critical, Msg::OkOnly, QStringLiteral("Mintafile"));
            return QString();
        }
        if (!Odf::readPackage(tmpl, &entries, &error) || !Odf::toDocument(&entries, mime, &error)) {
            MsgBox(QStringLiteral("A mintafile ") + tmpl + QStringLiteral(" nem használható:") + CR + error,
                   Msg::Critical, Msg::OkOnly, QStringLiteral("Mintafile"));
            return QString();
        }
    }
    if (!QDir().mkpath(folder)) {
        createFailed(target, QStringLiteral("A dokumentumok mappája nem hozható létre."));
        return QString();
    }
    // Written aside and renamed into place: no half-written document under
    // its name, and no document overwritten that another workstation created
    // meanwhile.
    QTemporaryFile tmp(AppPaths::joinPath(folder, QStringLiteral(".uj-dokumentum-XXXXXX") + ext));
    if (!tmp.open()) {
        createFailed(target, tmp.errorString());
        return QString();
    }
    // writePackage opens the file by name itself; tmp stays responsible for deleting it if a later
    // step fails.
    tmp.close();
    if (!Odf::writePackage(tmp.fileName(), mime, entries, &error)) {
        createFailed(target, error);
        return QString();
    }
    OfficeFiles::setNewFilePermissions(tmp.fileName());
    if (!QFile::rename(tmp.fileName(), target)) {
        // QFile::rename refuses an existing target, so this is the document another workstation
        // has just created. It is opened as an existing one, and the cleared flag tells the caller
        // that there is nothing to fill.
        if (QFileInfo::exists(target)) {
            DocumentCreated = false;
            WordApp(target);
            return target;
        }
        createFailed(target, QStringLiteral("A dokumentum mappája nem írható."));
        return QString();
    }
    return target;
}

bool WordCall::WordReplace(const QString &document)
{
    QByteArray xml;
    QString error;
    Odf::Content content;
    // The text is parsed only if it could be read, so error describes the first step that failed.
    bool all = Odf::readEntry(document, QByteArrayLiteral("content.xml"), &xml, &error) && content.parse(xml, &error);
    if (all) {
        bool changed = false;
        for (const Pair &p : Replace) {
            if (content.replaceFirst(p.placeholder, p.value))
                changed = true;
            else
                all = false;
        }
        // With no placeholder found the file is not rewritten at all. If writing fails, the result
        // is false although the replacements worked in memory.
        if (changed && !Odf::replaceEntry(document, QByteArrayLiteral("content.xml"), content.xml(), &error)) {
            MsgBox(QStringLiteral("A dokumentum kitöltése nem sikerült:") + CR + document + CR + CR + error,
                   Msg::Critical, Msg::OkOnly, kTitle);
            all = false;
        }
    } else {
        MsgBox(QStringLiteral("A dokumentum nem olvasható:") + CR + document + CR + CR + error, Msg::Critical,
               Msg::OkOnly, kTitle);
    }
    // Reached on each path, even after a failed read or write, so the user gets to see the
    // document as it is on disk.
    WordApp(document);
    return all;
}

// The result tells whether the launcher started something. The other methods here ignore it,
// because the user has already been given the path to open by hand.
bool WordCall::WordApp(const QString &document)
{
    m_bar.St2(QStringLiteral("Microsoft Word alkalmazás indítása..."));
    const bool ok = DocumentLauncher::get().open(document);
    m_bar.StDel2();
    if (!ok)
        MsgBox(QStringLiteral("A szövegszerkesztő alkalmazás nem indítható el.") + CR
                   + QStringLiteral("A dokumentum kézzel is megnyitható:") + CR + document,
               Msg::Critical, Msg::OkOnly, kTitle);
    return ok;
}
