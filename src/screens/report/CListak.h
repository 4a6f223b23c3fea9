#pragma once
#include "CField.h"

#include <QString>

class CReport;

// The report object of a query screen: which report is current, which group
// of reports the screen offers, the chooser, and the printing itself.
class CListak
{
public:
    // Report: the screen's report engine; the default report; the report group.
    void Init(CReport *Report, const QString &DefListaindex, const QString &AktLekAz);
    // The chooser, modal; afterwards RendBenClk and index tell the outcome.
    void Show();
    void Printing(const QString &RptFile, const QString &HeadText, const CFieldList &Params);
    // Display name of the current report as the chooser listed it.
    QString RptListaName() const { return m_listaName; }
    bool RendBenClk() const { return m_rendBenClk; }

    QString index;     // the current report code
    QString indextag;  // the report group: CSOP of the "LISTAK" code list

private:
    CReport *m_report = nullptr;
    bool m_rendBenClk = false;
    QString m_listaName;
};
