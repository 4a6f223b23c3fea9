/*
 * Takes connection strings apart into an ordered list of pairs and puts them together again. parse
 * and quote mirror each other: quote braces what parse would otherwise split or trim, so a value
 * survives build followed by parse. Duplicate keys are kept in the list, and value returns the
 * first.
 */
#include "ConnectString.h"

namespace ConnectString {

// The result goes to out only after the whole text was read, so a failure leaves it unchanged;
// empty text succeeds with no pairs.
bool parse(const QString &text, Attributes *out)
{
    Attributes result;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(';') || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        const int eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            return false;
        const QString key = text.mid(i, eq - i).trimmed();
        // A ";" in the key means an earlier piece had no "=": "abc;DSN=x" yields the key "abc;DSN"
        // and is refused.
        if (key.isEmpty() || key.contains(QLatin1Char(';')))
            return false;
        i = eq + 1;
        QString value;
        if (i < n && text[i] == QLatin1Char('{')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == QLatin1Char('}')) {
                    // A doubled brace is one literal character, so {a}}b;c} reads as a}b;c.
                    if (i + 1 < n && text[i + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
                return false;
            // Only blanks may stand between the closing brace and the next pair.
            while (i < n && text[i] != QLatin1Char(';')) {
                if (!text[i].isSpace())
                    return false;
                ++i;
            }
        } else {
            const int end = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, end < 0 ? -1 : end - i).trimmed();
            i = end < 0 ? n : end;
        }
        result.append({key, value});
    }
    *out = result;
    return true;
}

QString value(const Attributes &attributes, const QString &key)
{
    for (const auto &a : attributes)
        if (a.first.compare(key, Qt::CaseInsensitive) == 0)
            return a.second;
    return QString();
}

QString quote(const QString &value)
{
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('='))
                       && !value.contains(QLatin1Char('{')) && !value.contains(QLatin1Char('}'))
                       && value.trimmed() == value;
    if (plain)
        return value;
    QString e = value;
    e.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + e + QLatin1Char('}');
}

QString build(const Attributes &attributes)
{
    QStringList parts;
    for (const auto &a : attributes)
        parts << a.first + QLatin1Char('=') + quote(a.second);
    return parts.join(QLatin1Char(';'));
}

QString withoutPassword(const QString &text)
{
    Attributes a;
    // Text that cannot be parsed yields nothing, since the password's place in it is unknown.
    if (!parse(text, &a))
        return QString();
    // The keys stay, so "UID=u;PWD=p" becomes "UID=u;PWD=".
    for (auto &p : a)
        if (p.first.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
            || p.first.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0)
            p.second.clear();
    return build(a);
}

}
