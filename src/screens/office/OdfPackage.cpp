#include "OdfPackage.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamWriter>
#include <zip.h>

namespace Odf {

const QByteArray TextMime = QByteArrayLiteral("application/vnd.oasis.opendocument.text");
const QByteArray TemplateMime = QByteArrayLiteral("application/vnd.oasis.opendocument.text-template");

namespace {

const QString kOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kManifestNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
const QByteArray kManifest = QByteArrayLiteral("META-INF/manifest.xml");
const QByteArray kContent = QByteArrayLiteral("content.xml");
// A document entry larger than this is no text document of ours.
constexpr zip_uint64_t kMaxEntry = 64u * 1024 * 1024;
// Stands between texts that a placeholder must not span.
constexpr char16_t kBreak = 0xFFFF;

// When zip_open fails there is no archive to ask, only a code. The message belongs to the error
// object, so it is copied before zip_error_fini releases it.
QString openError(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString s = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return s;
}

// The message belongs to the archive, so this must be called before the archive is discarded.
QString archiveError(zip_t *z) { return QString::fromUtf8(zip_strerror(z)); }

// Reads entry i whole into data. The size is checked first because it decides how much memory is
// reserved, and an archive may not state it at all.
bool readIndex(zip_t *z, zip_uint64_t i, const zip_stat_t &st, QByteArray *data, QString *error)
{
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntry) {
        *error = QStringLiteral("túl nagy vagy sérült elem: %1").arg(QString::fromUtf8(st.name));
        return false;
    }
    zip_file_t *f = zip_fopen_index(z, i, 0);
    if (!f) {
        *error = archiveError(z);
        return false;
    }
    data->resize(qsizetype(st.size));
    // An empty entry skips the read and counts as success with 0 bytes; otherwise anything short
    // of the full size is a failure.
    const zip_int64_t n = st.size ? zip_fread(f, data->data(), st.size) : 0;
    const bool ok = n == zip_int64_t(st.size);
    if (!ok)
        *error = QString::fromUtf8(zip_file_strerror(f));
    zip_fclose(f);
    return ok;
}

// Tells whether an element leaves the text around it joined. It compares namespace and local name,
// so the prefix used in the document does not matter. Text elements not listed, such as paragraphs
// or tabs, separate.
bool transparent(const Content::Token &t)
{
    if (t.ns != kTextNs)
        return false;
    // Inline wrappers and markers: text around them reads as one run.
    static const QStringList names{QStringLiteral("span"), QStringLiteral("a"), QStringLiteral("soft-page-break"),
                                   QStringLiteral("bookmark"), QStringLiteral("bookmark-start"),
                                   QStringLiteral("bookmark-end")};
    return names.contains(t.local);
}

QByteArray xmlHeader() { return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"); }

}

// Loads all entries in archive order. After a failure the list may hold part of the package, so it
// is usable only when the result is true.
bool readPackage(const QString &path, QList<Entry> *entries, QString *error)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z) {
        *error = openError(code);
        return false;
    }
    entries->clear();
    const zip_int64_t n = zip_get_num_entries(z, 0);
    bool ok = true;
    for (zip_int64_t i = 0; ok && i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) {
            *error = archiveError(z);
            ok = false;
            break;
        }
        Entry e;
        e.name = QByteArray(st.name);
        // Zip marks a directory by a trailing slash; such entries carry no data.
        e.dir = e.name.endsWith('/');
        if (!e.dir)
            ok = readIndex(z, zip_uint64_t(i), st, &e.data, error);
        entries->append(e);
    }
    // The archive was only read, so it is discarded: this frees the handle without trying to write
    // anything.
    zip_discard(z);
    return ok;
}

// Fetches one entry without unpacking the others. The data is meaningful only when the result is
// true.
bool readEntry(const QString &path, const QByteArray &name, QByteArray *data, QString *error)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!z) {
        *error = openError(code);
        return false;
    }
    bool ok = false;
    const zip_int64_t i = zip_name_locate(z, name.constData(), 0);
    zip_stat_t st;
    // A missing entry gets its own message, naming the part that was looked for.
    if (i < 0)
        *error = QStringLiteral("hiányzik a(z) %1").arg(QString::fromUtf8(name));
    else if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0)
        *error = archiveError(z);
    else
        ok = readIndex(z, zip_uint64_t(i), st, data, error);
    zip_discard(z);
    return ok;
}

// Writes a package from scratch, replacing the content of an existing file. The entries need no
// mimetype of their own, as it is made from mime.
bool writePackage(const QString &path, const QByteArray &mime, const QList<Entry> &entries, QString *error)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) {
        *error = openError(code);
        return false;
    }
    bool ok = true;
    // The source refers to the entry's bytes without copying them (last argument 0), so the
    // entries must stay unchanged until zip_close has read them.
    auto add = [&](const Entry &e, zip_int32_t method) {
        zip_int64_t idx = -1;
        if (e.dir) {
            idx = zip_dir_add(z, e.name.constData(), 0);
        } else if (zip_source_t *src = zip_source_buffer(z, e.data.constData(), zip_uint64_t(e.data.size()), 0)) {
            idx = zip_file_add(z, e.name.constData(), src, 0);
            // A successful zip_file_add takes over the source; after a failed one it still belongs
            // to the caller and must be freed here.
            if (idx < 0)
                zip_source_free(src);
        }
        if (idx < 0 || (!e.dir && zip_set_file_compression(z, zip_uint64_t(idx), method, 0) != 0)) {
            *error = archiveError(z);
            ok = false;
        }
    };
    // Readers recognise the package by an uncompressed mimetype at the very start.
    add(Entry{QByteArrayLiteral("mimetype"), mime, false}, ZIP_CM_STORE);
    // A mimetype in the list is skipped, since a second one would clash with the entry just added.
    for (const Entry &e : entries)
        if (ok && e.name != "mimetype")
            add(e, ZIP_CM_DEFLATE);
    if (!ok) {
        zip_discard(z);
        return false;
    }
    // Compression and writing happen only in zip_close, so a full disk shows up here. A failed
    // close leaves the handle open, and it must still be discarded.
    if (zip_close(z) != 0) {
        *error = archiveError(z);
        zip_discard(z);
        return false;
    }
    return true;
}

// Swaps the data of an existing entry and keeps the rest of the package. A name that is not in the
// archive is an error; no entry is added.
bool replaceEntry(const QString &path, const QByteArray &name, const QByteArray &data, QString *error)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), 0, &code);
    if (!z) {
        *error = openError(code);
        return false;
    }
    const zip_int64_t i = zip_name_locate(z, name.constData(), 0);
    // The buffer is borrowed, so data must stay alive until zip_close below.
    zip_source_t *src = i < 0 ? nullptr : zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
    bool ok = src && zip_file_replace(z, zip_uint64_t(i), src, 0) == 0
              && zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 0) == 0;
    if (!ok) {
        *error = i < 0 ? QStringLiteral("hiányzik a(z) %1").arg(QString::fromUtf8(name)) : archiveError(z);
        if (src && i >= 0)
            zip_source_free(src);
        zip_discard(z);
        return false;
    }
    if (zip_close(z) != 0) {
        *error = archiveError(z);
        zip_discard(z);
        return false;
    }
    return true;
}

// Changes the type declared in the manifest to mime, so that a template becomes a document. The
// mimetype entry is only checked, not changed; writePackage writes its own from the mime it is
// given.
bool toDocument(QList<Entry> *entries, const QByteArray &mime, QString *error)
{
    // Points into the list, so nothing may be added to or removed from it before the manifest is
    // written back below.
    Entry *manifest = nullptr;
    bool content = false;
    for (Entry &e : *entries) {
        // The prefix test accepts plain documents and templates, as TemplateMime begins with
        // TextMime. A spreadsheet is refused; a package without a mimetype entry is not checked
        // here.
        if (e.name == "mimetype" && !e.data.startsWith(TextMime)) {
            *error = QStringLiteral("nem szöveges dokumentum mintája (%1)").arg(QString::fromUtf8(e.data));
            return false;
        }
        if (e.name == kManifest)
            manifest = &e;
        content = content || e.name == kContent;
    }
    if (!manifest || !content) {
        *error = QStringLiteral("hiányzik a(z) %1").arg(QString::fromUtf8(manifest ? kContent : kManifest));
        return false;
    }
    Content m;
    if (!m.parse(manifest->data, error))
        return false;
    // Only the entry with the full path "/" describes the package as a whole; those of the single
    // parts keep their media types.
    for (Content::Token &t : m.tokens) {
        if (t.type != QXmlStreamReader::StartElement || t.ns != kManifestNs || t.local != QLatin1String("file-entry")
            || t.attrs.value(kManifestNs, QStringLiteral("full-path")) != QLatin1String("/"))
            continue;
        // Qt's attributes have no setter for the value, so the list is rebuilt in the same order.
        // The replaced one carries only its qualified name, which is all that xml() uses.
        QXmlStreamAttributes attrs;
        for (const QXmlStreamAttribute &a : t.attrs) {
            if (a.namespaceUri() == kManifestNs && a.name() == QLatin1String("media-type"))
                attrs.append(a.qualifiedName().toString(), QString::fromLatin1(mime));
            else
                attrs.append(a);
        }
        t.attrs = attrs;
    }
    manifest->data = m.xml();
    return true;
}

// Builds the parts of a document with one empty paragraph, A4 pages with 2 cm margins, and 12 pt
// Hungarian text by default. The mimetype is absent because writePackage adds it.
QList<Entry> emptyDocument(const QByteArray &mime)
{
    const QByteArray office = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"";
    const QByteArray manifest = xmlHeader()
        + "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
          " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"" + mime + "\"/>\n"
          " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
          " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
          " <manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>\n"
          "</manifest:manifest>\n";
    const QByteArray content = xmlHeader()
        + "<office:document-content " + office
        + " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\">"
          "<office:body><office:text><text:p/></office:text></office:body></office:document-content>\n";
    const QByteArray styles = xmlHeader()
        + "<office:document-styles " + office
        + " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
          " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
          "<office:styles><style:default-style style:family=\"paragraph\">"
          "<style:text-properties fo:font-size=\"12pt\" fo:language=\"hu\" fo:country=\"HU\"/>"
          "</style:default-style></office:styles>"
          "<office:automatic-styles><style:page-layout style:name=\"pm1\">"
          "<style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\" fo:margin-top=\"2cm\""
          " fo:margin-bottom=\"2cm\" fo:margin-left=\"2cm\" fo:margin-right=\"2cm\"/>"
          "</style:page-layout></office:automatic-styles>"
          "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"
          "</office:master-styles></office:document-styles>\n";
    const QByteArray meta = xmlHeader()
        + "<office:document-meta " + office
        + " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" office:version=\"1.2\"><office:meta>"
          "<meta:creation-date>" + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1()
        + "</meta:creation-date></office:meta></office:document-meta>\n";
    return {Entry{kManifest, manifest}, Entry{kContent, content}, Entry{"styles.xml", styles},
            Entry{"meta.xml", meta}};
}

// Turns XML into tokens that xml() can write back. Earlier tokens are dropped at the start, and
// after an error the list is empty, so half a document cannot be saved.
bool Content::parse(const QByteArray &xml, QString *error)
{
    tokens.clear();
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        Token t;
        t.type = r.readNext();
        switch (t.type) {
        case QXmlStreamReader::StartElement:
            // The reader reports xmlns declarations apart from the attributes; without keeping
            // them the prefixes would be undeclared on output.
            t.nsDecls = r.namespaceDeclarations();
            t.attrs = r.attributes();
            [[fallthrough]];
        case QXmlStreamReader::EndElement:
            // End elements need namespace and local name too, because logicalText tests them on
            // both sides of an element.
            t.name = r.qualifiedName().toString();
            t.ns = r.namespaceUri().toString();
            t.local = r.name().toString();
            break;
        case QXmlStreamReader::Characters:
            t.text = r.text().toString();
            t.cdata = r.isCDATA();
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::DTD:
            t.text = r.text().toString();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            t.name = r.processingInstructionTarget().toString();
            t.text = r.processingInstructionData().toString();
            break;
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
            break;
        default:
            continue;  // entity references are resolved into Characters
        }
        tokens.append(t);
    }
    if (r.hasError()) {
        *error = QStringLiteral("hibás XML (%1. sor): %2").arg(r.lineNumber()).arg(r.errorString());
        tokens.clear();
        return false;
    }
    return true;
}

// Writes the tokens in order under their original qualified names, so prefixes stay as they were
// read. Start and end tokens must remain balanced, as each end simply closes the innermost open
// element.
QByteArray Content::xml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    // Added line breaks and indentation could become part of the document's text.
    w.setAutoFormatting(false);
    for (const Token &t : tokens) {
        switch (t.type) {
        case QXmlStreamReader::StartDocument:
            w.writeStartDocument();
            break;
        case QXmlStreamReader::EndDocument:
            w.writeEndDocument();
            break;
        case QXmlStreamReader::StartElement:
            w.writeStartElement(t.name);
            for (const QXmlStreamNamespaceDeclaration &d : t.nsDecls)
                w.writeAttribute(d.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                      : QStringLiteral("xmlns:") + d.prefix().toString(),
                                 d.namespaceUri().toString());
            for (const QXmlStreamAttribute &a : t.attrs)
                w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            w.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // A text can become empty when replaceFirst cuts a placeholder out of it.
            if (t.text.isEmpty())
                break;
            if (t.cdata)
                w.writeCDATA(t.text);
            else
                w.writeCharacters(t.text);
            break;
        case QXmlStreamReader::Comment:
            w.writeComment(t.text);
            break;
        case QXmlStreamReader::DTD:
            w.writeDTD(t.text);
            break;
        case QXmlStreamReader::ProcessingInstruction:
            w.writeProcessingInstruction(t.name, t.text);
            break;
        default:
            break;
        }
    }
    return out;
}

// Joins the texts inside office:text into one string for searching, with a break character at each
// element that is not transparent. A placeholder split over several spans thus reads as one piece,
// while one split over two paragraphs is not found. Each segment records a token's index and where
// its text starts in the result, which lets replaceFirst map a match back.
QString Content::logicalText(QList<Segment> *segments) const
{
    QString text;
    int body = 0;  // element depth inside office:text
    for (int i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.type == QXmlStreamReader::StartElement || t.type == QXmlStreamReader::EndElement) {
            const bool start = t.type == QXmlStreamReader::StartElement;
            // Outside the body everything is passed over, so style definitions and their texts are
            // not searched. The start of office:text sets the depth to 1, and its end brings it
            // back to 0.
            if (body == 0) {
                if (start && t.ns == kOfficeNs && t.local == QLatin1String("text"))
                    body = 1;
                continue;
            }
            body += start ? 1 : -1;
            if (!transparent(t))
                text += QChar(kBreak);
        } else if (body > 0 && t.type == QXmlStreamReader::Characters) {
            if (segments)
                segments->append(Segment{i, int(text.size())});
            text += t.text;
        }
    }
    return text;
}

// Replaces the first occurrence and returns false when there is none. The text is joined anew on
// each call because the offsets change with each replacement; a value that contains the
// placeholder will be found again by the next call.
bool Content::replaceFirst(const QString &placeholder, const QString &value)
{
    if (placeholder.isEmpty())
        return false;
    QList<Segment> segments;
    const QString text = logicalText(&segments);
    const int at = int(text.indexOf(placeholder));
    if (at < 0)
        return false;
    const int end = at + int(placeholder.size());
    // The whole value goes into the first text touched and so takes its formatting; the later ones
    // only lose their share of the placeholder.
    bool first = true;
    for (const Segment &s : segments) {
        QString &tx = tokens[s.token].text;
        const int segEnd = s.start + int(tx.size());
        if (segEnd <= at || s.start >= end)
            continue;
        // Take "{nev}" split as "Kedves {ne" (start 1) and "v}!" (start 11): the match runs from 8
        // to 13. The first text has a = 7 and b = 10 and becomes "Kedves " plus the value; the
        // second has a = 0 and b = 2 and keeps "!".
        const int a = qMax(at, s.start) - s.start;
        const int b = qMin(end, segEnd) - s.start;
        tx = tx.left(a) + (first ? xmlSafe(value) : QString()) + tx.mid(b);
        first = false;
    }
    return true;
}

// Makes a value fit for XML text by dropping characters that XML 1.0 does not allow. Tabs and line
// ends become one space each, so "A\r\nB" gets two spaces.
QString xmlSafe(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (u == '\t' || u == '\n' || u == '\r') {
            // A valid surrogate pair is copied whole, and the index moves past its second half.
            out += QLatin1Char(' ');
        } else if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            out += c;
            // This drops control characters, lone halves of a surrogate pair and the two
            // noncharacters, one of which is kBreak.
            out += s[++i];
        } else if (u >= 0x20 && !c.isSurrogate() && u != 0xFFFE && u != 0xFFFF) {
            out += c;
        }
    }
    return out;
}

}
