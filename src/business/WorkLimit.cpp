/*
 * Reads the two figures that limit a work registration and words the refusal that quotes them.
 */
#include "WorkLimit.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "Money.h"
#include "UiServices.h"

const QString WorkLimitTitle = QStringLiteral("Mennyiség!");

WorkLimit readWorkLimit(CadminADO &ado, CFieldList &params)
{
    WorkLimit k;
    QVariant max, made;
    const bool a = ado.FirstCell(QStringLiteral("rpc_GetTermTetMaxDB"), params, &max);
    const bool b = ado.FirstCell(QStringLiteral("rpc_GetTermJegyKesz"), params, &made);
    k.max = Money::number(max);
    k.made = Money::number(made);
    // No row is a plain 0; only a refused call counts as not read.
    k.read = a && b;
    return k;
}

// With 100 undertaken and 60 made the last line says 40. A max of 0 means no limit and is not
// treated apart here, so the text fits only a quantity that WorkLimit::exceeds has refused.
QString workLimitText(const WorkLimit &k)
{
    return QStringLiteral("Nem lehet több elemet elkészíteni, mint a felvállalt: ") + HuFormat::numberText(k.max)
           + QStringLiteral(" db") + CR + QStringLiteral("és az eddig elkészített mennysiség különbsége: ")
           + HuFormat::numberText(k.made) + QStringLiteral(" db!") + CR
           + QStringLiteral("Így a fennmaradó elkészíthető mennyiség: ") + HuFormat::numberText(k.max - k.made)
           + QStringLiteral(" db!!!");
}
