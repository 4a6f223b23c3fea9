#pragma once
#include "CField.h"
#include "IDataScreen.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>

class CadminADO;
class CRecord;
class CRecordDef;
class QAbstractButton;
class QComboBox;

// The connection the framework's openers create their record objects on
// (code values, records of another table opened from a combo box). The
// program sets it once, right after it created the connection object.
void SetScreenConnection(CadminADO *ado);
CadminADO *ScreenConnection();

// The frame of every data-entry screen: a fixed modal dialog bound to one
// record. A screen derives from it, builds its form (setupUi on this), lists
// its mandatory items and adds its own steps through the hooks; the frame
// does the binding, the title and buttons by mode, OK, Cancel, Exit and the
// keys. Whoever opens it saves the record after reading brendben().
//
// The frame adds cmdValtozas ("Változások") before the buttons, shown for a
// loaded record of a table whose changes are recorded, to those who may read
// them. The form must hold lblHeader, cmdOK, cmdCancel and cmdExit; field controls
// follow the binding's naming (txtNEV, cmbTIPUS ...). An ins/upd button pair
// beside a combo tagged "KODOK" is wired to the code value entry with the
// screen's code type; pairs beside record combos are wired with WireRecordButtons.
class CDataScreen : public QDialog, public IDataScreen
{
    Q_OBJECT
public:
    // codeType: the KODTIP of the screen's "KODOK" combos, "" for none.
    explicit CDataScreen(const QString &codeType = QString(), QWidget *parent = nullptr);
    ~CDataScreen() override;

    void Load() override;
    void Unload() override;
    void Refresh() override;
    void ini(CRecord *&record, bool bUpdate) override;
    void ShowModal() override;
    bool brendben() const override { return m_brendben; }
    // The opener's save runs on OK before the screen hides; refused, the
    // screen stays open with everything the user entered.
    bool SaveOnConfirm(std::function<bool()> save) override;

    CRecord *Record() const { return m_record; }
    bool Updating() const { return m_bUpdate; }
    QString CodeType() const { return m_codeType; }

    // The message of the mandatory check, for these item texts.
    static QString MandatoryMessage(const QStringList &missing);
    static const QString MandatoryTitle;

public slots:
    void OK();
    void Cancel();
    void Exit();
    void reject() override;
    // The record's change history ("Változások", cmdValtozas).
    void ShowHistory();

protected:
    // Mandatory items, in the screen's order: a text or combo box that counts
    // as missing when its text is exactly empty, or a value rule that fails.
    void AddMandatory(QWidget *control, const QString &itemText);
    void AddRule(const QString &itemText, std::function<bool()> fails, QWidget *focus = nullptr);
    // False after the message (focus on the first missing control).
    virtual bool MandatoryCheck();

    // The screen's own steps of ini: before the code list refresh and the
    // fill (defaults of a new record, field rights), and after the title.
    virtual void PrepareRecord(CFieldList &fields, bool bUpdate);
    virtual void AfterFill(bool bUpdate);
    // After the controls were read back on OK; false keeps the screen open.
    virtual bool AfterRead();

    // ins/upd beside a combo of another table's records: the table's data
    // screen opens on the chosen record or a new one. The field is the
    // record's field named after the combo, looked up at the click.
    void WireRecordButtons(QComboBox *combo, const QString &table, IDataScreen *screen);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Mandatory
    {
        QString text;
        QPointer<QWidget> control;
        std::function<bool()> fails;
    };
    void initFrame();
    void wireCodeButtons();
    void addHistoryButton();
    CField *comboField(QComboBox *combo);

    QString m_codeType;
    CRecord *m_record = nullptr;
    bool m_bUpdate = false;
    bool m_brendben = false;
    bool m_framed = false;
    bool m_keyPreview = false;
    QString m_headerDesign;
    QList<Mandatory> m_mandatory;
    QPointer<QAbstractButton> m_history;
    std::function<bool()> m_save;
};

// Opens a record of another table from the buttons beside a combo box and, after
// a save, reloads the combo's code list and refills the combo. field: the one that
// holds the combo's value (a filter in a list's Params or a field of the calling
// screen's record). True when the record was saved.
bool ComboRecordModify(QComboBox *combo, CRecordDef &def, IDataScreen &screen, CField &field,
                       const QString &keyName);
bool ComboRecordNew(QComboBox *combo, CRecordDef &def, IDataScreen &screen, CField &field);

// A table whose new record is more than one insert (a paint comes with its
// opening movement) saves it its own way from every combo's new button; the
// saver may set the field to the new key. True when it was saved. It runs on
// the screen's OK: refused, the screen stays open with what was typed.
using ComboNewSaver = std::function<bool(CRecord &record, CField &field)>;
void SetComboRecordNewSaver(const QString &table, ComboNewSaver saver);

// Refills a combo after its code list was reloaded, keeping the entry it shows;
// with nothing shown the field's value is selected.
void ComboRefill(QComboBox *combo, const CField &field);
