#pragma once
#include "CField.h"
#include "PriceSettings.h"
#include "UiServices.h"

#include <optional>

class CadminADO;

// The cost calculation of a product element, from what the element screen
// holds and the price settings.
struct ElementInputs
{
    double basePrice = 0;  // per m² (ALAPAR)
    double surface = 0;    // m² of one piece (M2)
    double pieces = 0;     // pieces of the element in one product (DB); 0 divides as 1
    // The coating price as the user left it (M2AR); without it, base price × surface × pieces.
    std::optional<double> coatingPrice;
    double surcharges = 0;  // the ticked surcharges together
    double other = 0;       // other costs (EGYEB)
    // Overhead per cent (REZSI); without it, no overhead.
    std::optional<double> overheadPercent;
};

struct ElementFigures
{
    double coatingPrice = 0;     // M2AR
    double coatingPerPiece = 0;  // coating price ÷ pieces
    double elementPrice = 0;     // EGYSAR: (coating + surcharges + other) × overhead, half to even
    double wagePerPiece = 0;     // BER: coating per piece × wage per cent
};

ElementFigures calculateElement(const ElementInputs &in, const PriceSettings &settings);

// Whether the element's figures, and what the price update makes of them
// (the product's price, its open tickets' gross values, the wages on this
// element), fit the tables. False with the refusal in why, or when the
// check could not be read (the failure is in why). Without a connection only
// the element's own figures are checked.
bool elementFits(CadminADO *ado, CFieldList &fields, Notices *why);
