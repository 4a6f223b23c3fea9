#pragma once

class QFont;
class QWidget;

// Rows of lists tall enough for the accents of capital letters (Á, Ő, Ű):
// a style's default row is as high as the font's line, and the dots and
// strokes above a capital reach beyond it and are cut off.

// Height of a list row that shows a line of the font whole, with a pixel to spare.
int AccentRowHeight(const QFont &font);
// Every list of the form gets rows of at least that height; not the query
// grid, whose rows are fixed, nor a combo box's drop-down, which the style
// draws as menu items taller than the line.
void FitAccentRows(QWidget *form);
