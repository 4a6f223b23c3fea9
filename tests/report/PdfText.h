#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a PDF as pdftotext -layout lays it out; the no-break spaces
// that group the digits of numbers read as plain spaces.
inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    QString s = QString::fromUtf8(p.readAllStandardOutput());
    s.replace(QChar(0x00A0), QLatin1Char(' '));
    return s;
}

// The first line holding `label` after the first line holding `anchor`
// ("" anchor: from the top); "" when there is none.
inline QString lineAfter(const QString &text, const QString &anchor, const QString &label)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    int i = 0;
    if (!anchor.isEmpty())
        while (i < lines.size() && !lines[i].contains(anchor))
            ++i;
    for (; i < lines.size(); ++i)
        if (lines[i].contains(label))
            return lines[i];
    return QString();
}

// True when the texts appear on the line in this order, each after the label.
inline bool inOrder(const QString &line, const QString &label, const QStringList &texts)
{
    int at = line.indexOf(label);
    if (at < 0)
        return false;
    at += int(label.size());
    for (const QString &t : texts) {
        at = int(line.indexOf(t, at));
        if (at < 0)
            return false;
        at += int(t.size());
    }
    return true;
}
