#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// Hungarian display conventions: decimal comma without group separator, the
// shortest text that reads back as the same number, dates as yyyy.MM.dd.
namespace HuFormat {
QString numberText(double value);
QString dateText(const QDate &date);
// Text of any field value as the screens show it; null and empty give "".
QString valueText(const QVariant &value);
// Accepts yyyy.MM.dd, yyyy.MM.dd., yyyy. MM. dd. and ISO yyyy-MM-dd.
QDate parseDate(const QString &text);
// Accepts a decimal comma or point; no spaces, no group separators.
bool parseNumber(const QString &text, double *value);
}
