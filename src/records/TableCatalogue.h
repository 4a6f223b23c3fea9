#pragma once
#include "CRecordDef.h"
#include <memory>
#include <vector>

// The record definitions of every table, built once at start-up.
class TableCatalogue
{
public:
    // Builds the nine definitions in catalogue order.
    void Build();
    CRecordDef *Find(const QString &name);
    const std::vector<std::unique_ptr<CRecordDef>> &All() const { return m_defs; }

private:
    std::vector<std::unique_ptr<CRecordDef>> m_defs;
};

TableCatalogue &Tables();
