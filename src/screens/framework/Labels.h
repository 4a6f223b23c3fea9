#pragma once
#include <QString>
#include <functional>

class QWidget;
class CFVisib;
struct CFVisSection;

// Captions, tooltips and control rights from the label table, keyed by each
// control's tag (the dynamic string property "tag" of the .ui file).

// The program points the labels at its connection's label store once.
void SetLabelStore(const CFVisib *store);
// A lookup that stands in for the store (tests); an empty function restores the store.
using LabelLookup = std::function<const CFVisSection *(const QString &key)>;
void SetLabelLookup(LabelLookup lookup);

// Caption (caption = true) or explanation of the entry named by the control's tag; "" when none.
QString LabelText(QWidget *control, bool caption);
// Control right: 2 shown and enabled, 1 shown and disabled, 0 hidden.
quint8 ControlPermis(const QString &key);
// Applies label and control right to one control, by the prefix of its name.
void LabelSet(QWidget *control);
// LabelSet for every control of the form, in the form's own order.
void LabelSetAll(QWidget *form);

// The control's tag, and its replacement.
QString ControlTag(const QWidget *control);
void SetControlTag(QWidget *control, const QString &tag);
