/*
 * Runs a modal chooser on the current view number and takes over its answer only when brendben is
 * set.
 */
#include "CNezet.h"
#include "frmNezetek.h"

void CNezet::Init(const QString &DefNezetindex, const QString &AktLekAz)
{
    index = DefNezetindex;
    indextag = AktLekAz;
}

void CNezet::Show()
{
    frmNezetek chooser(m_parent);
    chooser.Init(index, indextag);
    chooser.exec();
    if (!chooser.brendben)
        return;
    index = chooser.retNezet;
    m_indexMess = chooser.retNezetMess;
}
