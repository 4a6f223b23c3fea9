/*
 * Lets the user pick a report from a group, then prints through the engine given to Init, which
 * must run first; without an engine, Printing does nothing.
 */
#include "CListak.h"
#include "CReport.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"
#include "frmListak.h"

#include <QApplication>

void CListak::Init(CReport *Report, const QString &DefListaindex, const QString &AktLekAz)
{
    m_report = Report;
    index = DefListaindex;
    indextag = AktLekAz;
}

void CListak::Show()
{
    frmListak chooser(QApplication::activeWindow());
    chooser.Init(index, indextag);
    chooser.exec();
    // Leaving the chooser without brendben set keeps the old report code, and the name below then
    // belongs to it.
    if (chooser.brendben)
        index = chooser.retLista;
    m_rendBenClk = chooser.brendben;
    m_listaName = chooser.ListaName(index);
}

void CListak::Printing(const QString &RptFile, const QString &HeadText, const CFieldList &Params)
{
    if (!m_report)
        return;
    // The screens show their reports in the preview window unless something else was set up.
    if (!CReport::HasViewer())
        ReportPreview::Install();
    PrintReport(*m_report, RptFile, HeadText, Params);
}
