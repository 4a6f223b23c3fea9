#pragma once
#include <QMainWindow>

class IStatusView;
class QMdiArea;
class QMdiSubWindow;
class StatusBarView;
class frmMenu;

// The frame of the program: the document area with the menu screen and the
// other screens, and the status bar. Closing it ends the program.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    static const QString Title;  // "Raroruzed Zaveduve Rendszer"

    frmMain();
    ~frmMain() override;

    // Label preload, background, menu screen and its information texts.
    // False when the labels could not be read: the program ends.
    bool Load();

    enum class UnloadMode { CloseBox, Program };
    // The close question; true when the window may close.
    bool QueryUnload(UnloadMode mode);

    IStatusView *statusView();
    StatusBarView *statusBarView() const { return m_status; }
    QMdiArea *mdiArea() const { return m_mdi; }
    // The menu screen, created on first use.
    frmMenu *menu();
    QMdiSubWindow *menuWindow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMdiArea *m_mdi;
    StatusBarView *m_status;
    frmMenu *m_menu = nullptr;
    QMdiSubWindow *m_menuWindow = nullptr;
};
