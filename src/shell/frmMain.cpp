#include "frmMain.h"
#include "App.h"
#include "AppPaths.h"
#include "CadminADO.h"
#include "QtUiServices.h"
#include "SystemParams.h"
#include "UiServices.h"
#include "frmMenu.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>

const QString frmMain::Title = QStringLiteral("Raroruzed Zaveduve Rendszer");

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Title);
    // The whole screen also where no window manager maximises it.
    if (QScreen *s = screen())
        setGeometry(s->availableGeometry());
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);
    m_status = new StatusBarView(statusBar());
}

frmMain::~frmMain() = default;

IStatusView *frmMain::statusView() { return m_status; }

frmMenu *frmMain::menu()
{
    if (!m_menu) {
        m_menu = new frmMenu;
        // No title bar and no buttons: the menu screen fills the document area.
        m_menuWindow = m_mdi->addSubWindow(m_menu, Qt::SubWindow | Qt::FramelessWindowHint);
        m_menuWindow->setSystemMenu(nullptr);
    }
    return m_menu;
}

QMdiSubWindow *frmMain::menuWindow()
{
    menu();
    return m_menuWindow;
}

bool frmMain::Load()
{
    if (App::ado().PreMessLoad() != 1) {
        MsgBox(QStringLiteral("Nem sikerült előolvasni a rendszer cimkéket, rövid helszövegét'"), Msg::Critical,
               Msg::OkOnly, QStringLiteral("Előolvasás"));
        return false;
    }
    frmMenu *m = menu();
    const QString clouds = AppPaths::joinPath(AppPaths::programFolder(), QStringLiteral("clouds.jpg"));
    if (QFileInfo(clouds).isFile())
        m->setBackground(QPixmap(clouds));
    menuWindow()->showMaximized();
    m->setInfoTexts(SystemParameters().SystemInfo, SystemParameters().OwnerInfo);
    return true;
}

bool frmMain::QueryUnload(UnloadMode mode)
{
    // A cancelled login ends the program without asking.
    if (App::loginResult() == -1)
        return true;
    const QString question = mode == UnloadMode::CloseBox ? QStringLiteral("Ki akar lépni a képernyőből?")
                                                          : QStringLiteral("Ki akar lépni az alkalmazásból?");
    return MsgBox(question, Msg::Question, Msg::YesNo, windowTitle()) == Msg::Yes;
}

// A close from the window system is the close box; one from the program is not spontaneous.
void frmMain::closeEvent(QCloseEvent *event)
{
    if (QueryUnload(event->spontaneous() ? UnloadMode::CloseBox : UnloadMode::Program))
        event->accept();
    else
        event->ignore();
}
