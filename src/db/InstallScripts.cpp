/*
 * Turns the shipped SQL resources into statements for one engine and runs them on a connection.
 * SplitStatements is the shared step, since it drops what is meant for the other engine: runScript
 * executes its statements in order, while ParseQuery checks a stored query with it before
 * loadCatalogue writes the query to MSysObjects and its parameters to MSysQueries. Work stops at
 * the first failure with the reason in *error, and statements already run are not undone here.
 */
#include "DbInstaller.h"
#include "InstallScripts.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using Engine = DbConnection::Engine;

namespace {

// The embedded engine has no ADD COLUMN IF NOT EXISTS: a column that is
// already there is not added again, so that a step can run once more.
bool columnThere(DbConnection &cnn, const QString &st)
{
    static const QRegularExpression add(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+COLUMN\\s+(\\w+)\\s"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = add.match(st);
    if (cnn.engine() != Engine::Sqlite || !m.hasMatch())
        return false;
    // A failed lookup counts as "not there", so the ALTER is still run and reports its own error.
    DbRows r;
    return cnn.execRaw(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE UPPER(name) = UPPER(?)"),
                       {m.captured(1), m.captured(2)}, &r)
           && !r.rows.isEmpty();
}

QStringList placeholders(const QString &sql)
{
    // Named parameters outside string literals and "::" casts.
    QStringList out;
    bool inString = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            // A doubled quote inside a literal flips the state twice, so 'it''s :x' is skipped as
            // one string.
            inString = !inString;
            continue;
        }
        if (inString || c != QLatin1Char(':'))
            continue;
        if (i + 1 < sql.size() && sql[i + 1] == QLatin1Char(':')) {
            // Steps over the second colon as well, so that a::int does not yield a parameter named
            // int.
            ++i;
            continue;
        }
        if (i > 0 && sql[i - 1] == QLatin1Char(':'))
            continue;
        int j = i + 1;
        while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
            ++j;
        if (j > i + 1)
            out << sql.mid(i + 1, j - i - 1);
        // Leaves i on the last letter of the name, because the loop adds one: after ":NEV," it
        // goes on at the comma. A colon with no name behind it leaves i where it was.
        i = j - 1;
    }
    return out;
}

} // namespace

namespace InstallScripts {

QString resourceText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList resourceFiles(const QString &folder)
{
    QStringList files;
    QDirIterator it(QStringLiteral(":/database/") + folder, {QStringLiteral("*.sql")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    // This is plain text order, in which 10_a.sql comes before 2_a.sql, so number prefixes need
    // the same width to sort by value. It also settles the Ids that loadCatalogue gives out.
    files.sort();
    return files;
}

int fileVersion(const QString &path)
{
    // 0012_x.sql gives 12; a name that does not begin with a number and an underscore gives 0.
    return QFileInfo(path).fileName().section(QLatin1Char('_'), 0, 0).toInt();
}

QString lastError(DbConnection &cnn)
{
    QStringList parts;
    for (const DbError &e : cnn.errors())
        parts << QStringLiteral("%1 (%2)").arg(e.description).arg(e.nativeError);
    return parts.join(QStringLiteral("; "));
}

bool runScript(DbConnection &cnn, const QString &path, QString *error)
{
    for (const QString &st : DbInstaller::SplitStatements(resourceText(path), cnn.engine())) {
        if (columnThere(cnn, st))
            continue;
        if (!cnn.execRaw(st)) {
            *error = QStringLiteral("%1: %2\n%3").arg(QFileInfo(path).fileName(), lastError(cnn), st.left(300));
            return false;
        }
    }
    return true;
}

bool loadCatalogue(DbConnection &cnn, QString *error)
{
    const QString rowsTable = QStringLiteral("MSysQueries");
    // Both tables must be empty before the refill, because the Ids start again from 1.
    const bool cleared = cnn.engine() == Engine::Postgres
                             ? cnn.execRaw(QStringLiteral("TRUNCATE MSysQueries, MSysObjects"))
                             : cnn.execRaw(QStringLiteral("DELETE FROM MSysQueries")) && cnn.execRaw(QStringLiteral("DELETE FROM MSysObjects"));
    if (!cleared) {
        *error = lastError(cnn);
        return false;
    }
    int id = 0;
    for (const QString &path : resourceFiles(QStringLiteral("queries"))) {
        DbInstaller::QueryFile q;
        if (!DbInstaller::ParseQuery(QFileInfo(path).completeBaseName(), resourceText(path), cnn.engine(), &q, error))
            return false;
        // The Id is the file's place in the sorted list and ties the parameter rows to their
        // query. A new file shifts the Ids of those after it, so they hold only until the next
        // reload.
        ++id;
        if (!cnn.execRaw(QStringLiteral("INSERT INTO MSysObjects (Id, Name, Type, SqlText) VALUES (?, ?, 5, ?)"),
                         {id, q.name, q.sql})) {
            *error = q.name + QStringLiteral(": ") + lastError(cnn);
            return false;
        }
        // Seq counts from 1 in the order of the declaration, and Flag keeps the declared type
        // number.
        for (int i = 0; i < q.params.size(); ++i)
            if (!cnn.execRaw(QStringLiteral("INSERT INTO ") + rowsTable
                                 + QStringLiteral(" (ObjectId, Attribute, Seq, Name1, Flag) VALUES (?, 2, ?, ?, ?)"),
                             {id, i + 1, q.params[i].name, int(q.params[i].type)})) {
                *error = q.name + QStringLiteral(": ") + lastError(cnn);
                return false;
            }
    }
    return true;
}

} // namespace InstallScripts

namespace DbInstaller {

using namespace InstallScripts;

QStringList SplitStatements(const QString &text, Engine engine)
{
    QStringList out;
    QString current;
    bool wanted = true;
    bool inDollar = false;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (!inDollar) {
            // A marker switches the engine but does not end the statement being gathered, so one
            // statement may mix shared lines with lines for a single engine. Inside a $$ body
            // markers are ordinary text.
            if (line == QLatin1String("@sqlite")) { wanted = engine == Engine::Sqlite; continue; }
            if (line == QLatin1String("@postgresql")) { wanted = engine == Engine::Postgres; continue; }
            if (line == QLatin1String("@both")) { wanted = true; continue; }
        }
        if (!wanted)
            continue;
        if (!inDollar && (line.isEmpty() || line.startsWith(QLatin1String("--"))))
            continue;
        current += raw + QLatin1Char('\n');
        // Only an odd number of $$ on a line opens or closes a body; a body that starts and ends
        // on the same line changes nothing. Semicolons, blank lines and comments within a body are
        // kept.
        if (line.count(QStringLiteral("$$")) % 2 == 1)
            inDollar = !inDollar;
        // A statement ends only where a line ends in a semicolon. Two statements on one line
        // therefore stay together, and a comment after the semicolon keeps the statement open.
        if (!inDollar && line.endsWith(QLatin1Char(';'))) {
            QString st = current.trimmed();
            st.chop(1);
            if (!st.trimmed().isEmpty())
                out << st.trimmed();
            current.clear();
        }
    }
    // The last statement may come without its semicolon.
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

bool ParseQuery(const QString &name, const QString &text, Engine engine, QueryFile *out, QString *error)
{
    // A line "@include NAME" takes in queries/include/NAME.sql: a condition that
    // several queries must share word for word (the ticket filter).
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        const QString t = line.trimmed();
        if (!t.startsWith(QLatin1String("@include ")))
            continue;
        const QString part = t.mid(9).trimmed();
        QFile f(QStringLiteral(":/database/queries/include/") + part + QStringLiteral(".sql"));
        // The name is checked before the file is opened, so a malformed one never reaches the
        // resource path.
        if (!DbConnection::isValidName(part) || !f.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: ismeretlen beillesztett rész: %2").arg(name, part);
            return false;
        }
        // The text goes in before the split, so an included part may use the engine markers. It is
        // not scanned again: an @include inside it is not expanded.
        line = QString::fromUtf8(f.readAll());
    }
    QStringList st = SplitStatements(lines.join(QLatin1Char('\n')), engine);
    out->name = name;
    out->params.clear();
    // For "PARAMETERS NEV 8, ID 3;" the ten letters of the keyword are cut off and the rest gives
    // two declarations, NEV with type 8 and ID with type 3. The statement is taken out of the
    // list, so exactly one must remain.
    if (!st.isEmpty() && st.first().startsWith(QLatin1String("PARAMETERS"), Qt::CaseInsensitive)) {
        const QString decl = st.takeFirst().mid(10).trimmed();
        for (const QString &part : decl.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList p = part.simplified().split(QLatin1Char(' '));
            bool ok = false;
            const int type = p.size() == 2 ? p[1].toInt(&ok) : 0;
            if (!ok || !DbConnection::isValidName(p[0]) || !QList<int>{2, 3, 5, 7, 8}.contains(type)) {
                *error = QStringLiteral("%1: hibás paraméter-deklaráció: %2").arg(name, part.trimmed());
                return false;
            }
            out->params.append(ParamDecl{p[0], quint8(type)});
        }
    }
    if (st.size() != 1) {
        *error = QStringLiteral("%1: pontosan egy SQL utasítás kell (%2 van)").arg(name).arg(st.size());
        return false;
    }
    out->sql = st.first();
    // Names must match the declaration in case too. A parameter that is declared but not used
    // passes.
    for (const QString &ph : placeholders(out->sql)) {
        bool declared = false;
        for (const ParamDecl &d : out->params)
            declared = declared || d.name == ph;
        if (!declared) {
            *error = QStringLiteral("%1: a(z) :%2 paraméter nincs deklarálva").arg(name, ph);
            return false;
        }
    }
    return true;
}

} // namespace DbInstaller
