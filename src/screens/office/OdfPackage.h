#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QXmlStreamReader>

// ODF text packages: the zip with its entries, and the body text of
// content.xml where placeholders are filled. Used by WordCall only.
namespace Odf {

extern const QByteArray TextMime;      // application/vnd.oasis.opendocument.text
extern const QByteArray TemplateMime;  // ...-template

struct Entry
{
    QByteArray name;
    QByteArray data;
    bool dir = false;
};

// All entries in their stored order.
bool readPackage(const QString &path, QList<Entry> *entries, QString *error);
bool readEntry(const QString &path, const QByteArray &name, QByteArray *data, QString *error);
// A new package at path (truncated): the mimetype entry first and stored, as
// ODF requires; the entries' own "mimetype" is left out.
bool writePackage(const QString &path, const QByteArray &mime, const QList<Entry> &entries, QString *error);
// Replaces one entry; the package is rewritten through a temporary file, so a
// failure leaves the old file whole.
bool replaceEntry(const QString &path, const QByteArray &name, const QByteArray &data, QString *error);

// Turns a template's entries into a document's: the manifest's root entry gets
// the document's media type. False when the entries are no text package.
bool toDocument(QList<Entry> *entries, const QByteArray &mime, QString *error);
// A new empty text document.
QList<Entry> emptyDocument(const QByteArray &mime);

// content.xml as tokens, so that its text can be changed and written back
// without touching anything else.
class Content
{
public:
    bool parse(const QByteArray &xml, QString *error);
    // Replaces the first occurrence of placeholder in the document body's
    // text. The text may be split across spans (formatting applied inside a
    // placeholder) but not across paragraphs, cells, tabs or other elements.
    bool replaceFirst(const QString &placeholder, const QString &value);
    QByteArray xml() const;

    struct Token
    {
        QXmlStreamReader::TokenType type = QXmlStreamReader::NoToken;
        QString name;  // qualified name; target of a processing instruction
        QString ns, local;
        QXmlStreamNamespaceDeclarations nsDecls;
        QXmlStreamAttributes attrs;
        QString text;
        bool cdata = false;
    };
    QList<Token> tokens;

private:
    struct Segment
    {
        int token;
        int start;
    };
    QString logicalText(QList<Segment> *segments) const;
};

// Text fit for XML character data: characters XML cannot hold are dropped,
// tabs and line breaks become spaces.
QString xmlSafe(const QString &s);

}
