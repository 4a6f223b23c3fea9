#pragma once
#include <QString>
#include <functional>

class CRecord;

// What the list data needs of a data-entry screen. The widget screens
// implement it; the records layer only opens, shows and reads them.
class IDataScreen
{
public:
    virtual ~IDataScreen() = default;
    virtual void Load() = 0;
    virtual void Unload() = 0;
    // Repaints the loaded screen before it gets its record.
    virtual void Refresh() = 0;
    // The screen may hand back another record object; the opener then works
    // on that one (and the screen keeps owning it).
    virtual void ini(CRecord *&record, bool bUpdate) = 0;
    // Returns when the screen has hidden itself.
    virtual void ShowModal() = 0;
    // True when the user left with OK and the values were accepted.
    virtual bool brendben() const = 0;
    // The opener's save, run on OK while the screen is still shown: when it
    // refuses (it has told why), the screen stays open with what the user
    // typed, to be corrected or cancelled. False: the screen cannot, and the
    // opener saves after it hid. An empty save takes it back.
    virtual bool SaveOnConfirm(std::function<bool()> save)
    {
        (void)save;
        return false;
    }
};

// A control that offers a code list and is refilled from it after the
// records behind the list changed (a combo box, on the widget side).
class IBoundControl
{
public:
    virtual ~IBoundControl() = default;
    // The code-list section name the control shows.
    virtual QString Tag() const = 0;
    // Fills the control again from its section, selecting nothing.
    virtual void Refill() = 0;
};
