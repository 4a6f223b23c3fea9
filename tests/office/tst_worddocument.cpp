/*
 * Checks how WordCall turns an OpenDocument template into a filled text document and hands it to
 * the word processor. Helpers build small templates in a temporary folder and read the results
 * back as paragraph text, raw bytes and media types. A typical case asks WordDocument for a path,
 * sets the Replace pairs with fill, calls WordReplace, then inspects the saved package and the
 * recorded launches. Message boxes, launches and status texts go to recorders that init and
 * initTestCase set up, so the document folder must be set before a WordCall is used.
 */
#include "CStatusBar.h"
#include "MessageRecorder.h"
#include "OfficeTestSupport.h"
#include "WordCall.h"

#include <QtTest>

namespace {

// The two types differ only in the suffix. A document made from a template has to carry the first
// one in both its mimetype entry and its manifest.
const QByteArray kTextMime = "application/vnd.oasis.opendocument.text";
const QByteArray kTemplateMime = "application/vnd.oasis.opendocument.text-template";
// Expected in status panel 3 while the launcher is being called, and gone again afterwards.
const QString kWordStatus = QStringLiteral("Microsoft Word alkalmazás indítása...");

QByteArray manifest(const QByteArray &mime)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
           "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" + mime + "\"/>"
           "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
           "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
           "</manifest:manifest>";
}

// Compared byte for byte with the created document's styles.xml, so a part that needs no filling
// has to be carried over unchanged.
const QByteArray kStyles = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "office:version=\"1.2\"><office:styles/></office:document-styles>";

// A template whose body is the given ODF text markup.
bool makeTemplate(const QString &path, const QString &body)
{
    // The body is inserted as markup without escaping, so a placeholder such as <TERMEK> has to be
    // passed as &lt;TERMEK&gt;. The bold style T1 is declared here because kBody refers to it.
    const QByteArray content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
        "<office:automatic-styles><style:style style:name=\"T1\" style:family=\"text\">"
        "<style:text-properties fo:font-weight=\"bold\"/></style:style></office:automatic-styles>"
        "<office:body><office:text>" + body.toUtf8() + "</office:text></office:body></office:document-content>";
    // The mimetype entry heads the list because ODF wants it first in the package.
    return ZipRead::write(path, {{"mimetype", kTemplateMime},
                                 {"content.xml", content},
                                 {"styles.xml", kStyles},
                                 {"META-INF/manifest.xml", manifest(kTemplateMime)}});
}

// Covers three situations: a placeholder on its own, one that occurs twice in a paragraph, and one
// split by formatting. In the last, <VONDAT> arrives as "<VO", a bold "NDAT" and ">", so a search
// of single text runs would miss it.
const QString kBody = QStringLiteral(
    "<text:p>Ügyfél: &lt;UGYFEL&gt;</text:p>"
    "<text:p>Termék: &lt;TERMEK&gt;, ismét: &lt;TERMEK&gt;</text:p>"
    "<text:p>Dátum: &lt;VO<text:span text:style-name=\"T1\">NDAT</text:span>&gt;</text:p>");

// The document's text as a reader shows it: one line per paragraph.
QString bodyText(const QByteArray &content, bool *wellFormed = nullptr)
{
    QXmlStreamReader r(content);
    QString text;
    // Stays false until office:text opens, so characters in the styles section before it are not
    // taken for document text.
    bool body = false;
    while (!r.atEnd()) {
        r.readNext();
        // The prefix is tested too, because name() gives only the local part.
        if (r.isStartElement() && r.name() == QLatin1String("text") && r.prefix() == QLatin1String("office"))
            body = true;
        else if (body && r.isCharacters())
            text += r.text();
        else if (body && r.isEndElement() && (r.name() == QLatin1String("p") || r.name() == QLatin1String("h")))
            text += QLatin1Char('\n');
    }
    // The loop also ends at a parse error, so the error state is what tells a complete document
    // from a broken one. Empty content counts as not well formed.
    if (wellFormed)
        *wellFormed = !r.hasError();
    // Removes the newline added after the last paragraph, so expected texts need none at their
    // end.
    return text.trimmed();
}

QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives an empty array, just like an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Readers know an ODF package by its first entry: "mimetype", stored, no extra field.
QByteArray leadingMime(const QString &path)
{
    // Reads the ZIP local file header by hand: 30 fixed bytes, then the eight letters of the name,
    // so the data starts at byte 38 when there is no extra field.
    const QByteArray b = fileBytes(path);
    if (b.size() < 38 || !b.startsWith("PK\x03\x04") || b.mid(30, 8) != "mimetype")
        return QByteArray();
    // ZIP numbers are little-endian. The uchar casts keep bytes above 0x7F from turning negative
    // before they are combined.
    const int method = uchar(b[8]) | uchar(b[9]) << 8;
    // Takes the low two bytes of the stored size, plenty for a media type: kTextMime gives 39, so
    // bytes 38 to 76 are returned.
    const int size = uchar(b[18]) | uchar(b[19]) << 8;
    const int extra = uchar(b[28]) | uchar(b[29]) << 8;
    return method == 0 && extra == 0 ? b.mid(38, size) : QByteArray();
}

QString rootMediaType(const QString &path)
{
    // Walks the manifest to the entry whose path is "/" and returns its type. Attributes are
    // looked up by qualified name, so the manifest prefix must be the usual one. Without such an
    // entry the result is empty.
    QXmlStreamReader r(ZipRead::entry(path, "META-INF/manifest.xml"));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("file-entry")
            && r.attributes().value(QStringLiteral("manifest:full-path")) == QLatin1String("/"))
            return r.attributes().value(QStringLiteral("manifest:media-type")).toString();
    }
    return QString();
}

}

// Each test function gets a new folder and new recorders from init, while the status recorder and
// status bar live as long as the test object.
class TestWordDocument : public QObject
{
    Q_OBJECT
    MessageRecorder *m_msgs = nullptr;
    // Stands in for starting the word processor. Tests read the opened files from paths, look at
    // the state during the call through onOpen, and make opening fail by setting answer to false.
    LauncherRecorder *m_launcher = nullptr;
    QTemporaryDir *m_dir = nullptr;
    StatusRecorder m_status;
    CStatusBar m_bar;

    // The document folder sits one level down, so that anything escaping it shows.
    QString folder() const { return m_dir->filePath(QStringLiteral("DOC")) + QLatin1Char('/'); }
    // Hidden files are included so that a leftover temporary file would show, and sorting by name
    // allows comparison with a fixed list.
    QStringList folderFiles() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Replaces the whole Replace list with the three pairs, in the order UGYFEL, TERMEK, VONDAT.
    // It has to run before WordReplace.
    void fill(WordCall &w, const QString &ugyfel, const QString &termek, const QString &vondat)
    {
        w.Replace = {WordCall::Pair{QStringLiteral("<UGYFEL>"), ugyfel}, WordCall::Pair{QStringLiteral("<TERMEK>"), termek},
                     WordCall::Pair{QStringLiteral("<VONDAT>"), vondat}};
    }

private slots:
    // The factory hands out the address of a member, so it is taken away again in cleanupTestCase
    // before this object is destroyed.
    void initTestCase() { CStatusBar::setViewFactory([this] { return &m_status; }); }
    void cleanupTestCase() { CStatusBar::setViewFactory(nullptr); }
    void init()
    {
        m_msgs = new MessageRecorder;
        m_launcher = new LauncherRecorder;
        m_dir = new QTemporaryDir;
        // Made up front because the tests put templates here before WordCall is asked for
        // anything.
        QVERIFY(QDir().mkpath(folder()));
        WordCall::setDocFolder(folder());
    }
    void cleanup()
    {
        // WordCall is pointed away from the folder first, since deleting the QTemporaryDir removes
        // the directory from disk.
        WordCall::setDocFolder(QString());
        delete m_dir;
        delete m_launcher;
        delete m_msgs;
    }

    void createdFromTemplateAndFilled()
    {
        QVERIFY(makeTemplate(folder() + QStringLiteral("RajzMinta.ott"), kBody));
        QString textWhenOpened;
        // Reads the document at the moment it is opened. A file saved only after the launch would
        // leave a different text here.
        m_launcher->onOpen = [&](const QString &p) { textWhenOpened = bodyText(ZipRead::entry(p, "content.xml")); };
        WordCall w(m_bar);
        const QString doc = w.WordDocument(QStringLiteral("RajzMinta"), QStringLiteral("Termék_rajz_7_Kapu"), QStringLiteral(".doc"));
        // The caller passes ".doc", yet a newly created document gets the .odt extension.
        QCOMPARE(doc, folder() + QStringLiteral("Termék_rajz_7_Kapu.odt"));
        QVERIFY(w.DocumentCreated);
        QVERIFY(m_launcher->paths.isEmpty());  // opened once it is filled

        // Combines characters that XML must escape with QChar(1), which XML 1.0 cannot hold at
        // all. The expected text below lacks it, so filling has to drop it or the content would
        // not parse.
        const QString customer = QStringLiteral("Kovács & Társa <Kft> \"Fém\"") + QChar(1);
        fill(w, customer, QStringLiteral("Kapu 1/2"), QStringLiteral("2025.06.10"));
        QVERIFY(w.WordReplace(doc));
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
        QCOMPARE(m_launcher->paths, QStringList{doc});

        bool wellFormed = false;
        const QByteArray content = ZipRead::entry(doc, "content.xml");
        // The second <TERMEK> stays because one pair replaces one occurrence, the first. The date
        // shows that the placeholder split by the bold span was found.
        const QString expected = QStringLiteral("Ügyfél: Kovács & Társa <Kft> \"Fém\"\n"
                                                "Termék: Kapu 1/2, ismét: <TERMEK>\n"
                                                "Dátum: 2025.06.10");
        QCOMPARE(bodyText(content, &wellFormed), expected);
        QVERIFY(wellFormed);
        QCOMPARE(textWhenOpened, expected);  // saved before the word processor reads it
        // Looks at the raw bytes, since bodyText would show the same text after unescaping.
        QVERIFY(content.contains("Kovács &amp; Társa &lt;Kft&gt;"));
        // A valid text document, not a template, with the template's other parts.
        QCOMPARE(leadingMime(doc), kTextMime);
        // The type is stored twice, in the mimetype entry and in the manifest, and both have to
        // change from template to text.
        QCOMPARE(rootMediaType(doc), QString::fromLatin1(kTextMime));
        QCOMPARE(ZipRead::entry(doc, "styles.xml"), kStyles);
        QCOMPARE(ZipRead::names(doc).first(), QStringLiteral("mimetype"));
        // Only the template and the document may remain, so no working file is left behind.
        QCOMPARE(folderFiles(), (QStringList{QStringLiteral("RajzMinta.ott"), QStringLiteral("Termék_rajz_7_Kapu.odt")}));
    }

    void missingPlaceholderStillFillsTheOthers()
    {
        // <VONDAT> is absent, and the other two stand in the opposite order to the Replace list,
        // so filling must not depend on the order of the pairs.
        QVERIFY(makeTemplate(folder() + QStringLiteral("KépMinta.ott"),
                             QStringLiteral("<text:p>&lt;TERMEK&gt; / &lt;UGYFEL&gt;</text:p>")));
        WordCall w(m_bar);
        const QString doc = w.WordDocument(QStringLiteral("KépMinta"), QStringLiteral("Termék_kép_1_Polc"), QStringLiteral(".doc"));
        QVERIFY(!doc.isEmpty());
        fill(w, QStringLiteral("Vevő Bt."), QStringLiteral("Polc"), QStringLiteral("2025.01.02"));
        // False reports the missing placeholder, but the document is still filled, saved and
        // opened, as the next two checks show.
        QVERIFY(!w.WordReplace(doc));
        QCOMPARE(bodyText(ZipRead::entry(doc, "content.xml")), QStringLiteral("Polc / Vevő Bt."));
        QCOMPARE(m_launcher->paths, QStringList{doc});
    }

    void askedAgainOnlyOpens()
    {
        QVERIFY(makeTemplate(folder() + QStringLiteral("RajzMinta.ott"), kBody));
        WordCall w(m_bar);
        const QString doc = w.WordDocument(QStringLiteral("RajzMinta"), QStringLiteral("Termék_rajz_3_Polc"), QStringLiteral(".doc"));
        fill(w, QStringLiteral("Vevő"), QStringLiteral("Polc"), QStringLiteral("2025.01.02"));
        QVERIFY(w.WordReplace(doc));
        // Taken after filling, so that the second request can be shown to leave the file
        // untouched.
        const QByteArray before = fileBytes(doc);
        // WordReplace has already recorded one launch, which would otherwise be counted with the
        // one expected below.
        m_launcher->paths.clear();

        QString panel2, panel3;
        // The panels have to be read during the launch, because both are back to their idle texts
        // by the time WordDocument returns.
        m_launcher->onOpen = [&](const QString &) {
            panel2 = m_status.texts[2];
            panel3 = m_status.texts[3];
        };
        // A separate WordCall, so the existing document has to be found on disk and not remembered
        // from the first call.
        WordCall again(m_bar);
        QCOMPARE(again.WordDocument(QStringLiteral("RajzMinta"), QStringLiteral("Termék_rajz_3_Polc"), QStringLiteral(".doc")), doc);
        QVERIFY(!again.DocumentCreated);
        // An existing document is opened by WordDocument itself. A new one waits for WordReplace
        // or WordApp.
        QCOMPARE(m_launcher->paths, QStringList{doc});
        QCOMPARE(fileBytes(doc), before);
        QCOMPARE(panel2, QStringLiteral("Word dokumentumkezelés indítása..."));
        QCOMPARE(panel3, kWordStatus);
        QCOMPARE(m_status.texts[2], CStatusBar::Ready);
        QCOMPARE(m_status.texts[3], QString());
    }

    void missingTemplateIsTold()
    {
        WordCall w(m_bar);
        QCOMPARE(w.WordDocument(QStringLiteral("RajzMinta"), QStringLiteral("Termék_rajz_1_X"), QStringLiteral(".doc")), QString());
        // The flag is set even though nothing was created, so a caller has to test the returned
        // path for being empty as well.
        QVERIFY(w.DocumentCreated);
        QCOMPARE(m_msgs->boxes.size(), 1);
        QCOMPARE(m_msgs->boxes[0].text, QStringLiteral("A mintafile ") + folder() + QStringLiteral("RajzMinta.ott nincs a helyén!"));
        QCOMPARE(m_msgs->boxes[0].title, QStringLiteral("Mintafile"));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkOnly);
        // A failed request must not leave an empty or partial document, because the next request
        // would take it for the finished one.
        QVERIFY(folderFiles().isEmpty());
        QVERIFY(m_launcher->paths.isEmpty());
    }

    void templateNameIgnoresLetterCase_data()
    {
        QTest::addColumn<QString>("onDisk");
        QTest::newRow("lower case") << QStringLiteral("képminta.ott");
        QTest::newRow("upper case") << QStringLiteral("KÉPMINTA.OTT");
        // Here é is written as e followed by the combining accent U+0301, which looks the same as
        // the single character but compares as different unless both are normalized.
        QTest::newRow("decomposed accent") << QStringLiteral("Ke\u0301pMinta.ott");
    }
    void templateNameIgnoresLetterCase()
    {
        QFETCH(QString, onDisk);
        QVERIFY(makeTemplate(folder() + onDisk, kBody));
        WordCall w(m_bar);
        const QString doc = w.WordDocument(QStringLiteral("KépMinta"), QStringLiteral("Termék_kép_2_Tábla"), QStringLiteral(".doc"));
        QVERIFY2(!doc.isEmpty(), qPrintable(m_msgs->texts()));
        QVERIFY(w.DocumentCreated);
        // A placeholder in the text proves that the template was found and used, and that no empty
        // document was made instead.
        QVERIFY(bodyText(ZipRead::entry(doc, "content.xml")).contains(QStringLiteral("<UGYFEL>")));
    }

    void existingDocumentIgnoresLetterCase()
    {
        // makeTemplate serves here only to write a package under the document's name. Its template
        // type does not matter, as the file must come back unchanged.
        QVERIFY(makeTemplate(folder() + QStringLiteral("Termék_Rajz_5_KAPU.odt"), kBody));
        const QByteArray before = fileBytes(folder() + QStringLiteral("Termék_Rajz_5_KAPU.odt"));
        QVERIFY(WordCall::DocumentExists(QStringLiteral("termék_rajz_5_kapu"), QStringLiteral(".doc")));
        // Ignoring case must not go as far as matching another name: rajz and kép differ.
        QVERIFY(!WordCall::DocumentExists(QStringLiteral("termék_kép_5_kapu"), QStringLiteral(".doc")));
        WordCall w(m_bar);
        const QString doc = w.WordDocument(QStringLiteral("RajzMinta"), QStringLiteral("termék_rajz_5_kapu"), QStringLiteral(".doc"));
        // The path keeps the spelling on disk, not the one asked for, so it also works where file
        // names are case-sensitive.
        QCOMPARE(doc, folder() + QStringLiteral("Termék_Rajz_5_KAPU.odt"));
        QVERIFY(!w.DocumentCreated);
        QVERIFY(m_msgs->boxes.isEmpty());  // the template is not needed
        QCOMPARE(folderFiles(), QStringList{QStringLiteral("Termék_Rajz_5_KAPU.odt")});
        QCOMPARE(fileBytes(doc), before);
    }

    void oldProgramsDocumentIsOpened()
    {
        QFile old(folder() + QStringLiteral("Termék_rajz_9_Régi.doc"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Plain text rather than a real document, so the unchanged bytes at the end show that the
        // file was neither read as a package nor converted.
        old.write("régi rajz");
        old.close();
        QVERIFY(WordCall::DocumentExists(QStringLiteral("Termék_rajz_9_Régi"), QStringLiteral(".doc")));
        WordCall w(m_bar);
        QCOMPARE(w.WordDocument(QStringLiteral("RajzMinta"), QStringLiteral("Termék_rajz_9_Régi"), QStringLiteral(".doc")),
                 old.fileName());
        QVERIFY(!w.DocumentCreated);
        QCOMPARE(m_launcher->paths, QStringList{old.fileName()});
        QCOMPARE(folderFiles(), QStringList{QStringLiteral("Termék_rajz_9_Régi.doc")});
        QCOMPARE(fileBytes(old.fileName()), QByteArray("régi rajz"));
    }

    void normalTemplateGivesAnEmptyDocument_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::newRow("Normal") << QStringLiteral("Normal");
        // An empty template name has to behave like "Normal".
        QTest::newRow("empty") << QString();
    }
    void normalTemplateGivesAnEmptyDocument()
    {
        QFETCH(QString, templateName);
        WordCall::setDocFolder(folder() + QStringLiteral("uj"));  // created when missing
        WordCall w(m_bar);
        const QString doc = w.WordDocument(templateName, QStringLiteral("Jegyzet"), QStringLiteral(".doc"));
        QCOMPARE(doc, folder() + QStringLiteral("uj/Jegyzet.odt"));
        QVERIFY(w.DocumentCreated);
        QCOMPARE(leadingMime(doc), kTextMime);
        QCOMPARE(rootMediaType(doc), QString::fromLatin1(kTextMime));
        bool wellFormed = false;
        // An empty text alone would also come from a missing content.xml, so the well-formed flag
        // is checked next.
        QCOMPARE(bodyText(ZipRead::entry(doc, "content.xml"), &wellFormed), QString());
        QVERIFY(wellFormed);
        bool styles = false;
        ZipRead::entry(doc, "styles.xml", &styles);
        QVERIFY(styles);
        // With nothing to replace, WordApp opens the document directly, so WordReplace is not
        // called here.
        QVERIFY(w.WordApp(doc));
        QCOMPARE(m_launcher->paths, QStringList{doc});
    }

    void unsafeNamesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");  // empty: only checked for safety
        // A leading dot and each slash become percent codes, while inner dots stay:
        // "../../etc/passwd" starts with "%2E." and goes on with "%2F..".
        QTest::newRow("parent folders") << QStringLiteral("../../etc/passwd") << QStringLiteral("%2E.%2F..%2Fetc%2Fpasswd");
        QTest::newRow("slash") << QStringLiteral("Termék_rajz_1_a/b") << QStringLiteral("Termék_rajz_1_a%2Fb");
        QTest::newRow("reserved characters") << QStringLiteral("x:y*?\"<>|\\") << QStringLiteral("x%3Ay%2A%3F%22%3C%3E%7C%5C");
        // The percent sign is itself encoded, so a name that already looks like an escape cannot
        // coincide with an encoded one.
        QTest::newRow("percent") << QStringLiteral("100% acél") << QStringLiteral("100%25 acél");
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc") + QChar(0x7F) + QChar(0x85) + QChar(0)
                                            << QStringLiteral("a%09b%0Ac%7F%85%00");
        QTest::newRow("hidden file") << QStringLiteral(".rejtett") << QStringLiteral("%2Erejtett");
        // Only the outermost characters are encoded here: the dot before the last space stays,
        // since it is not at the end.
        QTest::newRow("trailing dot and space") << QStringLiteral(" pont. ") << QStringLiteral("%20pont.%20");
        QTest::newRow("dots only") << QStringLiteral("..") << QStringLiteral("%2E%2E");
        QTest::newRow("ordinary accents kept") << QStringLiteral("Termék_kép_12_Öltözőszekrény 3 ajtós")
                                               << QStringLiteral("Termék_kép_12_Öltözőszekrény 3 ajtós");
        // Each é takes two bytes in UTF-8, so this name is 615 bytes long and has to be shortened.
        QTest::newRow("long accented") << QStringLiteral("Termék_rajz_1_") + QString(300, QChar(u'é')) << QString();
        // Every slash grows to three characters, 600 in all, so the limit has to hold for the
        // encoded name.
        QTest::newRow("long with separators") << QString(200, QLatin1Char('/')) << QString();
    }
    void unsafeNamesStayInTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        const QString safe = WordCall::SafeFileName(name);
        QCOMPARE(WordCall::SafeFileName(name), safe);  // the same product finds the same file
        if (!fileName.isEmpty())
            QCOMPARE(safe, fileName);
        // Measured in UTF-8 bytes, as many file systems limit names by bytes, and it leaves room
        // for the extension.
        QVERIFY(safe.toUtf8().size() <= 180);
        // Also covers the long names, for which no exact result is given.
        for (const QChar c : safe)
            QVERIFY2(c.unicode() >= 0x20 && c != QLatin1Char('/') && c != QLatin1Char('\\'), qPrintable(safe));

        WordCall w(m_bar);
        const QString doc = w.WordDocument(QStringLiteral("Normal"), name, QStringLiteral(".doc"));
        QVERIFY2(!doc.isEmpty(), qPrintable(m_msgs->texts()));
        // Canonical paths are compared because the temporary directory may be reached through a
        // symbolic link.
        QCOMPARE(QFileInfo(doc).canonicalPath(), QFileInfo(folder()).canonicalFilePath());
        QCOMPARE(QFileInfo(doc).fileName(), safe + QStringLiteral(".odt"));
        // The parent directory may hold nothing but DOC. A name that climbed out of the folder
        // would leave its file here.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("DOC")});
        QCOMPARE(WordCall::DocumentPath(name, QStringLiteral(".doc")), doc);
    }

    void differentNamesGiveDifferentFiles()
    {
        // The two long names differ only in character 251, beyond the 180-byte limit, so simple
        // cutting would make them the same file.
        const QString longA = QString(250, QLatin1Char('a'));
        const QStringList names{QStringLiteral("a/b"), QStringLiteral("a:b"), QStringLiteral("a_b"), QStringLiteral("a%2Fb"),
                                longA + QLatin1Char('1'), longA + QLatin1Char('2')};
        QSet<QString> seen;
        // Folded to one case because documents are looked up without regard to case, so names
        // differing only in case would meet in one file.
        for (const QString &n : names)
            seen.insert(WordCall::SafeFileName(n).toCaseFolded());
        QCOMPARE(seen.size(), names.size());
    }

    void launcherFailureNamesTheFile()
    {
        // Makes the recorder report that opening failed, while creating the document still works.
        m_launcher->answer = false;
        WordCall w(m_bar);
        const QString doc = w.WordDocument(QStringLiteral("Normal"), QStringLiteral("Jegyzet"), QStringLiteral(".doc"));
        QVERIFY(!w.WordApp(doc));
        QCOMPARE(m_msgs->boxes.size(), 1);
        QVERIFY2(m_msgs->boxes[0].text.contains(doc), qPrintable(m_msgs->texts()));
        QCOMPARE(m_msgs->boxes[0].icon, Msg::Critical);
        QCOMPARE(m_msgs->boxes[0].buttons, Msg::OkOnly);
        // The panel is cleared after a failure too, so the starting message does not stay on
        // screen.
        QCOMPARE(m_status.texts[3], QString());
    }

    void shippedTemplatesHoldThePlaceholders_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("title");
        QTest::newRow("drawing") << QStringLiteral("RajzMinta") << QStringLiteral("Termékrajz");
        QTest::newRow("picture") << QStringLiteral("KépMinta") << QStringLiteral("Termékkép");
    }
    void shippedTemplatesHoldThePlaceholders()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, title);
        // ZV_TEMPLATES_DIR has to be defined by the build as a string literal, as it is joined
        // with "/" at compile time.
        const QString shipped = QStringLiteral(ZV_TEMPLATES_DIR "/") + templateName + QStringLiteral(".ott");
        QCOMPARE(leadingMime(shipped), kTemplateMime);
        QCOMPARE(rootMediaType(shipped), QString::fromLatin1(kTemplateMime));
        // Copied because templates are looked up in the document folder, which also keeps the
        // shipped file out of reach of the test.
        QVERIFY(QFile::copy(shipped, folder() + templateName + QStringLiteral(".ott")));

        WordCall w(m_bar);
        const QString doc = w.WordDocument(templateName, QStringLiteral("Termék_1_Kapu"), QStringLiteral(".doc"));
        fill(w, QStringLiteral("Kovács & Tsa"), QStringLiteral("Kapu"), QStringLiteral("2025.06.10"));
        QVERIFY(w.WordReplace(doc));
        bool wellFormed = false;
        const QString text = bodyText(ZipRead::entry(doc, "content.xml"), &wellFormed);
        QVERIFY(wellFormed);
        // The title must be the first paragraph, as bodyText ends each paragraph with a newline.
        QVERIFY2(text.startsWith(title + QLatin1Char('\n')), qPrintable(text));
        for (const char *v : {"Kovács & Tsa", "Kapu", "2025.06.10"})
            QVERIFY2(text.contains(QString::fromUtf8(v)), qPrintable(text));
        // None of the values filled in contains "<", so one left in the text would mean a
        // placeholder that was not replaced.
        QVERIFY(!text.contains(QLatin1Char('<')));
        QCOMPARE(leadingMime(doc), kTextMime);
        QCOMPARE(rootMediaType(doc), QString::fromLatin1(kTextMime));
        // These parts hold no placeholders but must survive the copy. The found flag is used
        // because a missing part and an empty one could look alike.
        for (const char *part : {"styles.xml", "meta.xml"}) {
            bool found = false;
            ZipRead::entry(doc, part, &found);
            QVERIFY2(found, part);
        }
    }
};

// Runs with QCoreApplication only, so no display is needed. A test that creates widgets cannot be
// added here without changing this.
QTEST_GUILESS_MAIN(TestWordDocument)
#include "tst_worddocument.moc"
