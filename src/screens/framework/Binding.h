#pragma once
#include "CField.h"
#include "IDataScreen.h"

#include <QComboBox>
#include <QPointer>
#include <QString>

class QComboBox;
class QListWidget;
class QWidget;

// Moves values between a field collection (a record's Fields or a list's
// Params) and the controls of a form, chosen by the three-letter prefix of
// each control's name; the rest of the name is the field's name.
//
// Controls are visited in the form's own order: QObject::findChildren on the
// form, that is depth first, each parent's children in creation order, which
// for a Designer form is the order of the .ui file. Captions and rights are
// applied in that order too (LabelSetAll uses the same walk).

// Effective right of a bound control: 2 editable, 1 read only, 0 hidden.
quint8 EffectivePermis(const QString &fieldName, quint8 fieldPermis);

bool ScreenFill(CFieldList &fields, QWidget *form);
// False after a validation message; the focus is then on the bad control.
bool ScreenRead(CFieldList &fields, QWidget *form);
bool ScreenClear(QWidget *form);
void ScreenMode(QWidget *form, quint8 rights, bool bUpdate);

// Fills the control from the code list named by its tag and selects the entry
// of the field's value. Each entry carries its code's value as item data, so
// that the value read back is the one the user saw, whatever happened to the
// shared code list since.
void ComboFill(QComboBox *combo, const CField &field);
void ComboFill(QListWidget *list, const CField &field);
// With fields: stores the chosen value into the field named after the
// combo and gives ""; without: gives the chosen value.
QString ComboValue(CFieldList *fields, QComboBox *combo);

// A combo box as the list data's bound control.
class CBoundCombo : public IBoundControl
{
public:
    explicit CBoundCombo(QComboBox *combo) : m_combo(combo) {}
    QString Tag() const override;
    void Refill() override;

private:
    QPointer<QComboBox> m_combo;
};
