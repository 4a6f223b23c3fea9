/*
 * Reads and writes settings files made of [section] headers and key=value lines. Each call reads
 * the whole file again, so changes made outside are seen and nothing is cached between calls.
 * Reading and writing share the same line helpers, ignore case in names and look only at the first
 * section that matches. IniGet joins the two: a missing key is written to the file with its
 * default.
 */
#include "CIniFile.h"
#include "AppPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace {

struct Lines {
    QStringList lines;
    QString eol = QStringLiteral("\n");
};

// A file that cannot be opened gives no lines, so reading falls back on defaults and writing
// starts a new file. One CRLF anywhere makes CRLF the line end for the whole file when it is
// written back.
Lines readLines(const QString &file)
{
    Lines r;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QByteArray data = f.readAll();
    if (data.contains("\r\n"))
        r.eol = QStringLiteral("\r\n");
    QString text = QString::fromUtf8(data);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    r.lines = text.split(QLatin1Char('\n'));
    // The text after the final line end is an empty piece, not a line. Kept, it would add a blank
    // line at every write.
    if (!r.lines.isEmpty() && r.lines.last().isEmpty())
        r.lines.removeLast();
    return r;
}

// Section name of a "[name]" line, or a null string for other lines.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) ) {
        const int end = t.indexOf(QLatin1Char(']'));
        if (end > 0)
            return t.mid(1, end - 1).trimmed();
    }
    return QString();
}

// Splits at the first "=", so "a = b=c" gives the key "a" and the value "b=c". Blank lines,
// section headers and lines starting with ";" are not keys.
bool keyLine(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Asking for the data folder may create it and copy a settings file there, so constructing this
// object can touch the disk.
CIniFile::CIniFile()
    : m_path(AppPaths::joinPath(AppPaths::dataFolder(), AppPaths::executableName() + QStringLiteral(".ini")))
{
}

CIniFile::CIniFile(const QString &path) : m_path(path) {}

QString CIniFile::GetProfileString(const QString &section, const QString &key,
                                   const QString &defaultValue, int bufferSize,
                                   const QString &file)
{
    const Lines l = readLines(file);
    QString result = defaultValue;
    bool inSection = false;
    for (const QString &line : l.lines) {
        const QString sec = sectionOf(line);
        if (!sec.isNull()) {
            if (inSection)
                break;
            inSection = sameName(sec, section);
            continue;
        }
        QString k, v;
        if (inSection && keyLine(line, &k, &v) && sameName(k, key)) {
            // Matching quotes around a value are not part of it.
            if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\''))
                && v.back() == v.front())
                v = v.mid(1, v.size() - 2);
            result = v;
            break;
        }
    }
    // The size counts a closing null as a C buffer would: 100 leaves 99 characters. The default
    // value is cut as well, and a size of 0 or less sets no limit.
    if (bufferSize > 0 && result.size() > bufferSize - 1)
        result.truncate(bufferSize - 1);
    return result;
}

bool CIniFile::WriteProfileString(const QString &section, const QString &key,
                                  const QString &value, const QString &file)
{
    // A read-only file stays as it is, also for a privileged user.
    const QFileInfo info(file);
    // The permission must be tested here because QSaveFile writes a temporary file and renames it
    // over the old one, which the old file's own permissions would not prevent.
    if (info.exists() && !(QFile::permissions(file) & QFileDevice::WriteOwner))
        return false;
    Lines l = readLines(file);
    int sectionLine = -1;
    int lastContent = -1;  // last non-blank line of the section
    int keyAt = -1;
    for (int i = 0; i < l.lines.size(); ++i) {
        const QString sec = sectionOf(l.lines[i]);
        if (!sec.isNull()) {
            if (sectionLine >= 0)
                break;
            if (sameName(sec, section)) {
                sectionLine = i;
                lastContent = i;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        if (!l.lines[i].trimmed().isEmpty())
            lastContent = i;
        QString k;
        if (keyLine(l.lines[i], &k, nullptr) && sameName(k, key)) {
            keyAt = i;
            break;
        }
    }
    if (keyAt >= 0) {
        QString k;
        keyLine(l.lines[keyAt], &k, nullptr);
        // Keeps the key's spelling from the file but drops spaces around "=", any quotes and the
        // old value.
        l.lines[keyAt] = k + QLatin1Char('=') + value;
    } else if (sectionLine >= 0) {
        // Goes after the section's last non-blank line, so blank lines before the next header stay
        // there. With the header at 0, keys at 1 and 2 and a blank at 3, the new line becomes 3.
        l.lines.insert(lastContent + 1, key + QLatin1Char('=') + value);
    } else {
        l.lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        l.lines.append(key + QLatin1Char('=') + value);
    }

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write((l.lines.join(l.eol) + l.eol).toUtf8());
    // The old file is replaced only by a successful commit, so a failed write leaves it whole.
    return out.commit();
}

QString CIniFile::IniGet(const QString &section, const QString &key, const QString &defaultValue)
{
    // The text "err" serves as the mark for a missing key. The default is then stored, but a
    // failed write is ignored and the caller still gets the default.
    const QString got = GetProfileString(section, key, QStringLiteral("err"), 100, m_path);
    if (got != QLatin1String("err"))
        return got;
    WriteProfileString(section, key, defaultValue, m_path);
    return defaultValue;
}
