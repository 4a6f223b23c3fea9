/*
 * Turns the text of a report file into a ReportDefinition. parse cuts the text into lines and
 * hands them in order to one Parser, which remembers the current section and writes each key
 * straight into the definition. When the last line is in, finish checks what can only be judged on
 * the whole. The first error ends the work with a message in Hungarian, and the caller's
 * definition is replaced only after full success. read merely loads the file and passes its text
 * on.
 */
#include "ReportFile.h"

#include <QFile>
#include <QRegularExpression>

// An exact match on the count wins, otherwise the general query is used. With Query and Query.3 in
// the file, 3 values pick Query.3, while 2 or 4 values pick Query.
QString ReportDefinition::queryFor(int valueCount) const
{
    return queryByCount.value(valueCount, query);
}

// Letter case is ignored and the first match wins when two columns show the same field. Columns
// without a field are skipped, so an empty name gives -1 and not a column meant for handwriting.
int ReportDefinition::columnOf(const QString &field) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (!columns[i].field.isEmpty() && columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// The return value tells whether the word was understood, not what it means; the meaning goes to
// out. An unknown word leaves out as it was.
bool flag(const QString &v, bool *out)
{
    const QString l = v.toLower();
    if (l == QLatin1String("yes") || l == QLatin1String("igen") || l == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (l == QLatin1String("no") || l == QLatin1String("nem") || l == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

// Pieces that are empty or hold only blanks are dropped: "a, ,b," gives a and b.
QStringList fieldList(const QString &v)
{
    QStringList out;
    for (const QString &s : v.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            out << s.trimmed();
    return out;
}

// A value has to fit on one line of the file, so a line break in it is written as a backslash and
// an n. Column titles and group headers pass through here; other values keep the two characters.
QString unescape(const QString &v)
{
    QString s = v;
    s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return s;
}

// Reads line by line with the section name as its state: a header line chooses which key method
// takes the lines after it. Values go into the definition before the whole is known to be good, so
// after a failure the definition must be thrown away.
class Parser
{
public:
    explicit Parser(ReportDefinition *def) : d(def) {}

    // The number is 1-based and is kept for the messages. error must not be null, because fail
    // writes through it unchecked. A ; or # makes a comment only at the start of a line; later on
    // it belongs to the value.
    bool line(int no, const QString &raw, QString *error)
    {
        m_no = no;
        m_error = error;
        const QString t = raw.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            return true;
        if (t.startsWith(QLatin1Char('['))) {
            if (!t.endsWith(QLatin1Char(']')))
                return fail(QStringLiteral("hiányzó ] a szakasznév végén"));
            return section(t.mid(1, t.size() - 2).trimmed().toLower());
        }
        // Split at the first =, so the value may hold more of them: "Query = select x where a=1"
        // keeps "select x where a=1" whole. Position 0 would mean a line without a key, -1 one
        // without any =.
        const int eq = t.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return fail(QStringLiteral("KULCS = ÉRTÉK sort vár"));
        const QString key = t.left(eq).trimmed().toLower();
        const QString value = t.mid(eq + 1).trimmed();
        if (m_section == QLatin1String("report"))
            return reportKey(key, value);
        if (m_section == QLatin1String("column"))
            return columnKey(key, value);
        if (m_section == QLatin1String("group"))
            return groupKey(key, value);
        if (m_section == QLatin1String("totals"))
            return totalsKey(key, value);
        // Reached only while no section has been opened, since section() stores no name but the
        // four tested above.
        return fail(QStringLiteral("kulcs szakasz előtt"));
    }

    // Call it once after the last line. Setting the number to 0 makes fail leave out the line
    // prefix, as these errors belong to no single line.
    bool finish(QString *error)
    {
        m_error = error;
        m_no = 0;
        if (d->query.isEmpty())
            return fail(QStringLiteral("a [Report] szakaszból hiányzik a Query"));
        if (d->columns.isEmpty())
            return fail(QStringLiteral("nincs egyetlen [Column] szakasz sem"));
        for (int i = 0; i < d->columns.size(); ++i)
            if (d->columns[i].title.isEmpty() && d->columns[i].field.isEmpty())
                return fail(QStringLiteral("a(z) %1. oszlopnak nincs sem címe, sem mezője").arg(i + 1));
        // Summed fields are checked here and not when their line is read, because the [Column]
        // they name may stand further down. Where two columns show one field, columnOf finds the
        // first, and that one's format decides.
        auto numeric = [&](const QStringList &fields) {
            for (const QString &f : fields) {
                const int c = d->columnOf(f);
                if (c < 0 || d->columns[c].format != ReportColumn::Format::Number)
                    return fail(QStringLiteral("az összegzett '%1' mező nem szám oszlop").arg(f));
            }
            return true;
        };
        for (const ReportGroup &g : d->groups) {
            if (g.field.isEmpty())
                return fail(QStringLiteral("a [Group] szakaszból hiányzik a Field"));
            if (!numeric(g.totals))
                return false;
        }
        return numeric(d->totals);
    }

private:
    // The result is false in every case, so that callers can report and leave in one statement.
    bool fail(const QString &what)
    {
        *m_error = m_no > 0 ? QStringLiteral("%1. sor: %2").arg(m_no).arg(what) : what;
        return false;
    }
    bool unknown(const QString &key) { return fail(QStringLiteral("ismeretlen kulcs: %1").arg(key)); }

    // [Column] and [Group] may be repeated, and each appends a fresh entry that the next keys
    // fill. That is why columnKey and groupKey can take last() without looking for an empty list.
    // A repeated [Totals] goes on with the same totals.
    bool section(const QString &name)
    {
        if (name == QLatin1String("report")) {
            if (m_sawReport)
                return fail(QStringLiteral("második [Report] szakasz"));
            m_sawReport = true;
        } else if (name == QLatin1String("column")) {
            d->columns.append(ReportColumn());
        } else if (name == QLatin1String("group")) {
            d->groups.append(ReportGroup());
        } else if (name == QLatin1String("totals")) {
            d->hasTotals = true;
        } else {
            return fail(QStringLiteral("ismeretlen szakasz: [%1]").arg(name));
        }
        m_section = name;
        return true;
    }

    // Blanks and commas both separate, so fractions need a decimal point: "12,5 10 10 10" falls
    // into five pieces and is refused. The four numbers are stored only once all have passed.
    bool margins(const QString &v)
    {
        const QStringList p = v.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
        if (p.size() != 4)
            return fail(QStringLiteral("a Margins négy szám: bal, felső, jobb, alsó (mm)"));
        double m[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            m[i] = p[i].toDouble(&ok);
            if (!ok || m[i] < 0 || m[i] > 60)
                return fail(QStringLiteral("hibás margó: %1").arg(p[i]));
        }
        d->marginLeft = m[0];
        d->marginTop = m[1];
        d->marginRight = m[2];
        d->marginBottom = m[3];
        return true;
    }

    bool reportKey(const QString &key, const QString &v)
    {
        // The key arrives in lower case, hence the lower-case pattern. "Query.3" is stored under
        // 3, and a later line with the same count replaces it.
        static const QRegularExpression byCount(QStringLiteral("^query\\.(\\d+)$"));
        const auto m = byCount.match(key);
        if (key == QLatin1String("query")) {
            d->query = v;
        } else if (m.hasMatch()) {
            d->queryByCount.insert(m.captured(1).toInt(), v);
        } else if (key == QLatin1String("orientation")) {
            const QString l = v.toLower();
            if (l != QLatin1String("portrait") && l != QLatin1String("landscape"))
                return fail(QStringLiteral("az Orientation portrait vagy landscape"));
            d->landscape = l == QLatin1String("landscape");
        } else if (key == QLatin1String("margins")) {
            return margins(v);
        } else if (key == QLatin1String("title")) {
            d->title = v;
        } else if (key == QLatin1String("subtitle")) {
            d->subtitle = v;
        } else if (key == QLatin1String("font")) {
            // The last comma divides name and size: "DejaVu Sans, 9" gives the family DejaVu Sans
            // at 9 points. Without a comma, or with nothing before it, ok is false from the start
            // and the size is not read.
            const int comma = v.lastIndexOf(QLatin1Char(','));
            bool ok = comma > 0;
            const double size = ok ? v.mid(comma + 1).trimmed().toDouble(&ok) : 0;
            if (!ok || size < 5 || size > 20)
                return fail(QStringLiteral("a Font alakja: családnév, pontméret (5-20)"));
            d->fontFamily = v.left(comma).trimmed();
            d->fontSize = size;
        } else if (key == QLatin1String("rowheight")) {
            // The unit is optional: "7 mm" and "7" both give 7.
            QString n = v;
            if (n.endsWith(QLatin1String("mm"), Qt::CaseInsensitive))
                n.chop(2);
            bool ok = false;
            d->rowHeight = n.trimmed().toDouble(&ok);
            if (!ok || d->rowHeight < 0 || d->rowHeight > 50)
                return fail(QStringLiteral("a RowHeight 0 és 50 mm közötti szám"));
        } else if (key == QLatin1String("grid")) {
            if (!flag(v, &d->grid))
                return fail(QStringLiteral("a Grid yes vagy no"));
        } else if (key == QLatin1String("empty")) {
            d->emptyText = v;
        } else {
            return unknown(key);
        }
        return true;
    }

    // The keys apply to the column opened last.
    bool columnKey(const QString &key, const QString &v)
    {
        ReportColumn &c = d->columns.last();
        if (key == QLatin1String("title")) {
            c.title = unescape(v);
        } else if (key == QLatin1String("field")) {
            c.field = v;
        } else if (key == QLatin1String("width")) {
            QString n = v;
            // The ending decides the kind of width: "25 mm" is a fixed 25 millimetres, "2" is two
            // shares of the remaining width. Zero is refused in both forms.
            c.widthMm = n.endsWith(QLatin1String("mm"), Qt::CaseInsensitive);
            if (c.widthMm)
                n.chop(2);
            bool ok = false;
            c.width = n.trimmed().toDouble(&ok);
            if (!ok || c.width <= 0)
                return fail(QStringLiteral("hibás szélesség: %1").arg(v));
        } else if (key == QLatin1String("align")) {
            const QString l = v.toLower();
            if (l == QLatin1String("left"))
                c.align = ReportColumn::Align::Left;
            else if (l == QLatin1String("center"))
                c.align = ReportColumn::Align::Center;
            else if (l == QLatin1String("right"))
                c.align = ReportColumn::Align::Right;
            else
                return fail(QStringLiteral("az Align left, center vagy right"));
        } else if (key == QLatin1String("format")) {
            const QString l = v.toLower();
            if (l == QLatin1String("text")) {
                c.format = ReportColumn::Format::Text;
            } else if (l == QLatin1String("number")) {
                c.format = ReportColumn::Format::Number;
                // Numbers go to the right unless the file has already given this column an
                // alignment. An Align that comes after Format simply overwrites it, so the order
                // of the two keys does not matter.
                if (!m_alignSet.contains(d->columns.size()))
                    c.align = ReportColumn::Align::Right;
            } else if (l == QLatin1String("date")) {
                c.format = ReportColumn::Format::Date;
            } else {
                return fail(QStringLiteral("a Format text, number vagy date"));
            }
            return true;
        } else if (key == QLatin1String("decimals")) {
            bool ok = false;
            c.decimals = v.toInt(&ok);
            if (!ok || c.decimals < 0 || c.decimals > 6)
                return fail(QStringLiteral("a Decimals 0 és 6 közötti egész"));
        } else if (key == QLatin1String("grouping")) {
            if (!flag(v, &c.grouping))
                return fail(QStringLiteral("a Grouping yes vagy no"));
        } else if (key == QLatin1String("wrap")) {
            if (!flag(v, &c.wrap))
                return fail(QStringLiteral("a Wrap yes vagy no"));
        } else {
            return unknown(key);
        }
        // A wrong Align has returned by now, so only accepted ones are noted. The size of the list
        // is the 1-based number of the current column.
        if (key == QLatin1String("align"))
            m_alignSet.append(d->columns.size());
        return true;
    }

    // The keys apply to the group opened last. For PageBreak the result is true whenever the word
    // is understood, "no" included; otherwise fail supplies the false.
    bool groupKey(const QString &key, const QString &v)
    {
        ReportGroup &g = d->groups.last();
        if (key == QLatin1String("field"))
            g.field = v;
        else if (key == QLatin1String("header"))
            g.header = unescape(v);
        else if (key == QLatin1String("totals"))
            g.totals = fieldList(v);
        else if (key == QLatin1String("label"))
            g.label = v;
        else if (key == QLatin1String("pagebreak"))
            return flag(v, &g.pageBreak) || fail(QStringLiteral("a PageBreak yes vagy no"));
        else
            return unknown(key);
        return true;
    }

    // A second Fields line replaces the first list and does not add to it.
    bool totalsKey(const QString &key, const QString &v)
    {
        if (key == QLatin1String("fields"))
            d->totals = fieldList(v);
        else if (key == QLatin1String("label"))
            d->totalLabel = v;
        else
            return unknown(key);
        return true;
    }

    // Not owned; it must outlive the parser.
    ReportDefinition *d;
    // Lower-case name of the open section, empty before the first header.
    QString m_section;
    bool m_sawReport = false;
    QList<int> m_alignSet;  // columns (1-based) whose alignment the file gives
    int m_no = 0;
    QString *m_error = nullptr;
};

}

namespace ReportFile {

bool parse(const QString &text, ReportDefinition *out, QString *error)
{
    // Filled apart from *out, so a failed parse leaves the caller's definition untouched.
    ReportDefinition def;
    Parser p(&def);
    // Lets the caller pass a null error although Parser needs somewhere to write.
    QString dummy;
    QString *err = error ? error : &dummy;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString l = lines[i];
        // Accepts files with Windows line ends.
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        // A byte order mark would otherwise stand before the first [ or comment sign and hide it.
        if (i == 0 && l.startsWith(QChar(0xFEFF)))
            l.remove(0, 1);
        if (!p.line(i + 1, l, err))
            return false;
    }
    if (!p.finish(err))
        return false;
    *out = def;
    return true;
}

// The bytes are taken as UTF-8. A file that cannot be opened gives the system's message, without a
// line number.
bool read(const QString &path, ReportDefinition *out, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return parse(QString::fromUtf8(f.readAll()), out, error);
}

}
