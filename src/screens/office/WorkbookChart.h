#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A column chart that goes into an analysis workbook: a worksheet of its own
// holds the figures (the categories down column A, one column per series)
// and the chart drawn from exactly those cells, as a chart of the workbook.
struct WorkbookChart
{
    struct Series
    {
        QString name;
        QList<QVariant> values;  // one per category; invalid: an empty cell
    };
    QString sheet = QStringLiteral("Grafikon");
    QString title;
    QString categoryTitle;  // heads column A
    QString valueTitle;
    bool stacked = false;  // the series stacked in one column per category
    QStringList categories;
    QList<Series> series;
    bool isEmpty() const { return categories.isEmpty() || series.isEmpty(); }
};
