#pragma once
#include <QString>

// How many square metres one kilogram of a paint covers. The plant keeps a
// figure per paint (ANYAGKESZL.FEDES); a new paint is offered the default of
// its type. The defaults are the theoretical coverage of powder paint at the
// film the plant lays, 1000 / (density in g/cm³ × film in µm):
//   zinc-rich primer ("cink"):        density 2.8, 70 µm   →  5
//   structured ("strukt", "text"):    density 1.5, 95 µm   →  7
//   metallic ("metál", "metal"):      density 1.4, 70 µm   → 10
//   epoxy primer ("alapoz", "EP…"):   density 1.7, 70 µm   →  8
//   anything else (polyester):        density 1.5, 70 µm   →  9.5
// The type is matched in capitals, the first rule that fits wins. Schema step
// 020 fills the existing paints by the same rules.
namespace PaintCoverage {
double defaultFor(const QString &type);
}
