/*
 * Shows the function tree and turns clicks and keys into opened screens. OutMenuFill takes the
 * user's nodes from MenuTable into m_nodes and makes one tree item for each, marked with the key
 * "R" plus the node number; nodeOf leads from an item back to its node through that key. An open
 * request passes from nodeClicked to RunNode, and for the query functions on to openQuery, which
 * puts the screen into the main window's document area. The tree has to be filled after the login,
 * since the user's name and rights decide which nodes it gets.
 */
#include "frmMenu.h"
#include <QKeyEvent>
#include "ui_frmMenu.h"

#include "App.h"
#include "Labels.h"
#include "QtUiServices.h"

#include "CListData.h"
#include "CListDef.h"
#include "CStatusBar.h"
#include "BackupRunner.h"
#include "CadminADO.h"
#include "UiServices.h"
#include "frmMain.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

frmMenu::frmMenu(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::frmMenu>())
{
    App::InitResources();
    ui->setupUi(this);
    LabelSetAll(this);
    centreFrame();
    QTreeWidget *tree = ui->TreeView1;
    connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        item->setIcon(0, MenuImage(QStringLiteral("open")));
        if (const MenuNode *n = nodeOf(item))
            App::bar().St(n->description);
    });
    connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        item->setIcon(0, MenuImage(QStringLiteral("close")));
        if (const MenuNode *n = nodeOf(item))
            App::bar().St(n->description);
    });
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { nodeClicked(item, false); });
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { nodeClicked(item, true); });
    // From the keyboard: the arrows tell what a node is for, Enter opens it as a double-click does.
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // The item is null when the tree is emptied; nodeOf then finds no node and the status bar
        // keeps its text.
        if (const MenuNode *n = nodeOf(item))
            App::bar().St(n->description);
    });
    tree->installEventFilter(this);
}

// Returning true consumes Enter, so the tree does not handle it a second time; other keys go on to
// it as usual.
bool frmMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->TreeView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        QTreeWidgetItem *item = ui->TreeView1->currentItem();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && item) {
            // nodeClicked opens nothing for an item with children, so Enter folds or unfolds it
            // here, and the expanded and collapsed signals change its icon.
            if (item->childCount() > 0)
                item->setExpanded(!item->isExpanded());
            else
                nodeClicked(item, true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

frmMenu::~frmMenu() = default;

// Can be called again: it replaces m_nodes and rebuilds the tree, which makes pointers obtained
// from nodeOf before invalid.
void frmMenu::OutMenuFill()
{
    QTreeWidget *tree = ui->TreeView1;
    m_nodes = MenuTable(App::HasGlobals() ? App::login().Name : QString(), App::HasGlobals() && App::ado().GetCnn().isAdmin());
    tree->clear();
    QTreeWidgetItem *last = nullptr;
    for (const MenuNode &n : std::as_const(m_nodes)) {
        // Node 9 has parent 8, so Node(8) finds the item "R8" made earlier in this loop. A parent
        // not found gives nullptr, and the item lands on the top level.
        QTreeWidgetItem *parent = n.parent == 1 || n.number == m_nodes.first().number ? nullptr : Node(n.parent);
        last = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        last->setText(0, n.text);
        last->setData(0, Qt::UserRole, QStringLiteral("R%1").arg(n.number));
        last->setIcon(0, MenuImage(QString::number(n.image)));
    }
    if (last)
        tree->scrollToItem(last);
    tree->setRootIsDecorated(true);
    tree->setFrameShape(QFrame::Box);
}

QTreeWidgetItem *frmMenu::Node(int number) const
{
    const QString key = QStringLiteral("R%1").arg(number);
    for (QTreeWidgetItemIterator it(ui->TreeView1); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    return nullptr;
}

// Null gives an empty key, which matches no node because each key starts with "R". The result
// points into m_nodes and holds only until the next OutMenuFill.
const MenuNode *frmMenu::nodeOf(QTreeWidgetItem *item) const
{
    const QString key = item ? item->data(0, Qt::UserRole).toString() : QString();
    for (const MenuNode &n : m_nodes)
        if (QStringLiteral("R%1").arg(n.number) == key)
            return &n;
    return nullptr;
}

// A double-click arrives here twice, first as a plain click and then with openRequest set, so only
// the second call opens the function.
void frmMenu::nodeClicked(QTreeWidgetItem *item, bool openRequest)
{
    const MenuNode *n = nodeOf(item);
    if (!n)
        return;
    ui->TreeView1->setCurrentItem(item);
    App::bar().St(n->description);
    if (item->childCount() > 0) {
        item->setIcon(0, MenuImage(item->isExpanded() ? QStringLiteral("open") : QStringLiteral("close")));
        return;
    }
    // The open request lives only for this one handling.
    if (openRequest)
        RunNode(n->number);
}

// Node 8 has no branch since it only groups others. The backup tests the administrator right again
// here and does not depend on the menu having left the node out.
void frmMenu::RunNode(int number)
{
    if ((number >= 1 && number <= 7) || number == 12) {
        openQuery(number);
    } else if (number == 11) {
        // Goes through frmMain::closeEvent, so the user is asked and may still stay.
        App::mainWindow().close();
    } else if (number == kBackupNode && App::HasGlobals() && App::ado().GetCnn().isAdmin()) {
        CadminADO &ado = App::ado();
        BackupRunner::AskAndRun(this, ado.SettingsFor(ado.DriverName(), ado.UserName, ado.Password));
    } else if (number == 9 || number == 10) {
        MsgBox(QStringLiteral("A funkció fejlesztés alatt!"), Msg::Information, Msg::OkOnly,
               QStringLiteral("Fejlesztői üzenet!"));
    }
}

// The right to the list is tested before the factory, so a user without it gets the refusal even
// where no screen is registered. The list data then passes to the factory, which owns it from
// there on.
void frmMenu::openQuery(int number)
{
    const MenuList *entry = MenuListFor(number);
    if (!entry)
        return;
    CListDef def;
    BuildListDef(*entry, def);
    auto list = std::make_unique<CListData>(App::ado());
    if (!list->ini(def)) {
        MsgBox(entry->refusal, Msg::Exclamation, Msg::OkOnly, QStringLiteral("Jogosultság!"));
        return;
    }
    const QueryScreenFactory factory = QueryScreenFor(number);
    if (!factory) {
        // The screen of this function comes with a later version.
        MsgBox(QStringLiteral("A funkció fejlesztés alatt!"), Msg::Information, Msg::OkOnly,
               QStringLiteral("Fejlesztői üzenet!"));
        return;
    }
    WaitOn(App::bar(), entry->statusText);
    // A factory that could not open its screen returns nullptr; WaitOff below must run in that
    // case too, or the wait state would remain.
    if (QWidget *screen = factory(std::move(list))) {
        QMdiSubWindow *sub = App::mainWindow().mdiArea()->addSubWindow(screen);
        // Closing the sub-window deletes the screen in it, and its destroyed signal releases the
        // data screens that ScreenLinks tied to it.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        screen->repaint();
        sub->show();
    }
    WaitOff(App::bar());
}

void frmMenu::setBackground(const QPixmap &picture) { ui->Image6->setPixmap(picture); }

void frmMenu::setInfoTexts(const QString &systemInfo, const QString &ownerInfo)
{
    ui->lblSYSTEMINF->setText(QtMessageService::screenText(systemInfo));
    ui->lblRTULINF->setText(QtMessageService::screenText(ownerInfo));
}

// Numbers are padded to two digits and words stay as they are: "9" gives :/menu/09.png, "14" gives
// :/menu/14.png and "open" gives :/menu/open.png.
QIcon frmMenu::MenuImage(const QString &key)
{
    App::InitResources();
    bool number = false;
    const int index = key.toInt(&number);
    const QString name = number ? QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0')) : key;
    return QIcon(QStringLiteral(":/menu/%1.png").arg(name));
}

void frmMenu::centreFrame()
{
    QFrame *f = ui->frmMenuFrame;
    // A width of 1000 with a frame of 600 puts it at 200; in a width of 500 it starts at -50 and
    // is cut equally on both sides.
    f->move((width() - f->width()) / 2, (height() - f->height()) / 2);
    ui->Image6->setGeometry(rect());
}

void frmMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centreFrame();
}

// QMdiSubWindow asks its inner widget before closing, so this refusal keeps the menu's window open
// as well. Leaving the program is decided in frmMain::closeEvent, which does not ask the menu.
void frmMenu::closeEvent(QCloseEvent *event) { event->ignore(); }
