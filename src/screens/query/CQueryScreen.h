#pragma once
#include "CField.h"
#include "CGridData.h"
#include "QueryGrid.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QWidget>
#include <memory>

class CListData;
class CListak;
class CNezet;
class CReport;
class IDataScreen;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;


// What a query screen sets differently from the frame.
struct QuerySettings
{
    // One data screen the list opens: the table (also the item's name), the
    // screen and the noun phrase of the record. The query screen owns the
    // data screen but must not be its parent widget: the binding's walks over
    // the query screen's controls would reach the data screen's.
    struct Item
    {
        QString table;
        IDataScreen *screen = nullptr;
        QString recordMsg;
    };

    QString DefaultView = QStringLiteral("1");
    QString DefaultReport;       // "Rep001"
    QString CodeType;            // KODTIP of the screen's "KODOK" combos; "" for none
    QString KeyName;             // the list key the grid's column 1 holds
    QString DeleteEnding;        // end of the delete question, after column 2's text
    QList<Item> Items;           // the first one is current after Init
    QVariantList NewRecordParams;  // record field, filter parameter (or "@literal"), ...
    bool RecordActions = true;   // new, properties and delete (off on the work program)
    bool KeepHiddenCheckBoxes = false;  // labels leave check boxes hidden at load hidden
};

// The frame of every query screen: filters at the top, the command buttons
// at the left, the grid of the current view, and the data screens opened
// from it. A screen derives from it, builds its form (setupUi on this) and
// fills Settings() in its constructor; the menu then calls Init.
//
// The form's tag is the screen's id ("frm001": its view and report group).
// It holds lblLekFej (tag: the id in capitals), the buttons cmdRefresh,
// cmdParDel, cmdUj, cmdJellemzok, cmdTorol, cmdAnalizal, cmdNezet, cmdPRINT,
// cmdKilep, the options frame lblOPCIOK with lblVALASZ and optRefresh, the
// grid grdGrid (a QueryGrid) and the filter controls txtNAME, cmbNAME and
// chkNAME, one per filter parameter NAME. A button missing from the form is
// simply not offered. ins/upd pairs beside a combo tagged "KODOK" edit the
// screen's code values; pairs beside record combos are wired with
// WireRecordButtons. The frame adds cmdValtozas ("Változások") below the
// button column, shown where the rows' table has its changes recorded and the
// user may read them. The grid's top-left corner stays where the form puts it;
// on a resize the grid keeps the margins the form leaves right of and below it.
class CQueryScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CQueryScreen(QWidget *parent = nullptr);
    ~CQueryScreen() override;

    // The menu's list data, each time the menu opens the screen.
    void Init(std::unique_ptr<CListData> oListData);
    // After a filter change: re-query, or start the refresh indicator.
    void ParamChanged();

    QString ScreenId() const;
    QuerySettings &Settings() { return m_settings; }
    const QuerySettings &Settings() const { return m_settings; }
    CListData *ListData() const { return m_list.get(); }
    CGridDef &GridDef() { return m_gridDef; }
    CGridData *GridData() const { return m_gridData.get(); }
    CNezet *Nezet() const { return m_nezet.get(); }
    CListak *Listak() const { return m_listak.get(); }
    CReport *Report() const { return m_report.get(); }
    QueryGrid *Grid() const { return m_grid; }
    QTimer &BlinkTimer() { return m_blink; }
    bool Initialising() const { return m_initialising; }
    bool CtrlFlag() const { return m_ctrl; }
    // Result columns the spreadsheet analysis leaves out (0-based).
    QList<int> LeftOutColumns() const { return m_leftOut; }
    // True once the screen was closed; it is not opened again.
    bool Unloaded() const { return m_unloaded; }

    // Brings the screen's window to the front of the main window.
    void Activate();

    static const QString RefreshCaption;  // "Frissít (F5)"
    static const QString BlinkCaption;    // "F5"

public slots:
    // The frame's actions; a screen whose action differs overrides it.
    virtual void RefreshNow();  // the refresh button and F5, without moving the focus
    virtual void Properties();  // the current row in its data screen
    virtual void NewRecord();
    virtual void DeleteRow();
    virtual void ChooseView();
    virtual void Print();
    virtual void Analyse();
    virtual void ClearFilters();
    void CloseScreen();
    // The change history of the current row ("Változások", cmdValtozas).
    void RowHistory();

protected:
    // Labels, key preview, wiring; runs once, before the first Init.
    void Load();

    // The screen's own initial filter values, before the first refresh.
    virtual void InitialParams(CFieldList &params);
    // Keys of the row to open or delete: key name, key text.
    virtual QVariantList RowKeys(const QString &keyText) const;
    virtual QString DeleteQuestion() const;
    // A grid double-click; properties of the row unless the screen says otherwise.
    virtual void GridDoubleClick();
    // Before every refresh the user starts (button, F5).
    virtual void BeforeRefresh();
    // After the user switched to another view.
    virtual void ViewChanged();
    // A key the frame has no action for; true when the screen handled it.
    virtual bool ScreenKey(int key);
    // The table whose records the grid's rows are (their key in the view's
    // key column): the first item's, unless the view says otherwise.
    virtual QString RowTable() const;

    // ins/upd beside a combo of another table's records: that table's data
    // screen on the chosen record or a new one; the field is the filter
    // parameter named after the combo.
    void WireRecordButtons(QComboBox *combo, const QString &table, IDataScreen *screen);

    void SetLeftOutColumns(const QList<int> &cols) { m_leftOut = cols; }
    // The text of a grid cell of the current row.
    QString CurrentRowText(int col) const;
    // The key handler of the table of keys; true when the key ran an action.
    bool KeyDown(int key);

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wireFilters();
    void wireCodeButtons();
    void textChanged(QLineEdit *box);
    void comboChanged(QComboBox *combo);
    void blinkTick();
    void indicatorUpToDate();
    void optRefreshClicked();
    void refreshAndFocus();
    void focusGrid();
    void afterRowAction();
    void release();
    void layoutGrid();
    void adoptSubWindow();
    void addHistoryButton();
    bool autoRefresh() const;
    template <typename T> T *control(const char *name) const;

    QuerySettings m_settings;
    std::unique_ptr<CListData> m_list;
    std::unique_ptr<CNezet> m_nezet;
    std::unique_ptr<CListak> m_listak;
    std::unique_ptr<CReport> m_report;
    std::unique_ptr<CGridData> m_gridData;
    CGridDef m_gridDef;
    QPointer<QueryGrid> m_grid;
    QPointer<QAbstractButton> m_cmdRefresh;
    QPointer<QCheckBox> m_optRefresh;
    QPointer<QLabel> m_title;
    QPointer<QAbstractButton> m_history;
    QTimer m_blink;
    QList<int> m_leftOut;
    QSize m_gridMargin;  // what the design leaves around the grid, right and below
    bool m_loaded = false;
    bool m_initialising = false;
    bool m_keyPreview = false;
    bool m_ctrl = false;
    bool m_quiet = false;  // filter controls refilled by the program, not changed by the user
    bool m_unloaded = false;
    bool m_adopted = false;
};
