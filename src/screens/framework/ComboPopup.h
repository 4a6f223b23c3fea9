#pragma once

class QComboBox;

// A combo box whose entries are longer than the box itself: its open list is
// as wide as its longest entry (never narrower than the box), so that an entry
// such as "28 - Maros Korlát Kft. - Korlátelem 1,2" reads whole when chosen.
// It follows the entries as they are filled and refilled.
void FitPopupToEntries(QComboBox *combo);
// The width the open list needs for the longest entry, in pixels.
int PopupWidthForEntries(const QComboBox *combo);
