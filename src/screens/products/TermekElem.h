#pragma once
#include <QString>

class CadminADO;
class IDataScreen;

// A new element of a product opened from outside the product query (the
// element choice of a work registration). The element is saved together with
// the product's new price, its open tickets and wages, or not at all: an
// element without the product's price following it is never left behind.
namespace TermekElem {

// screen: the element data screen. Opens it for a new element of the product
// termid, proposing the product's name as the product query does; after OK
// saves everything in one transaction. True when saved; *key is the new
// element's key.
bool UjElem(CadminADO &ado, IDataScreen &screen, int termid, int *key);

extern const QString &FailTitle;  // "Új termékelem"

}
