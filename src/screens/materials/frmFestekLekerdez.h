#pragma once
#include "CQueryScreen.h"
#include "PaintConsumption.h"

#include <memory>

namespace Ui {
class frmFestekLekerdez;
}
class QChartView;

// Paint consumption against the theoretical need: by ticket, per colour and
// month, and the tickets that cannot be compared, with the variance by
// colour over the months in a chart beside the grid. The chart draws the
// figures of the colour view for the same filters, whichever view the grid
// shows; in the colour view it reads them from the grid.
class frmFestekLekerdez : public CQueryScreen
{
    Q_OBJECT
public:
    explicit frmFestekLekerdez(QWidget *parent = nullptr);
    ~frmFestekLekerdez() override;

    const ConsumptionChart &Chart() const { return m_chart; }
    QChartView *ChartView() const { return m_chartView; }

    static const QString ColourView;  // "2"

public slots:
    // The frame's analysis, with the chart as a chart of the workbook.
    void Analyse() override;

protected:
    void InitialParams(CFieldList &params) override;
    void ViewChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void gridRefreshed();
    void refreshChart();
    void placeChart();
    void leftOut();
    DbRows gridRows() const;

    std::unique_ptr<Ui::frmFestekLekerdez> ui;
    QChartView *m_chartView = nullptr;
    ConsumptionChart m_chart;
    bool m_chartPending = false;
};
