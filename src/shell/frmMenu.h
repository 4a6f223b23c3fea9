#pragma once
#include <QWidget>
#include <memory>

class QIcon;
class QPixmap;
class QTreeWidgetItem;
#include "MenuTable.h"

namespace Ui {
class frmMenu;
}

// The menu screen: program name and logo, the system and owner information,
// and the tree of functions. Stays open for the whole run as the main
// window's maximised child.
class frmMenu : public QWidget
{
    Q_OBJECT
public:
    explicit frmMenu(QWidget *parent = nullptr);
    ~frmMenu() override;

    // Builds the tree for the logged-in user; called once after the login.
    void OutMenuFill();

    void setBackground(const QPixmap &picture);
    void setInfoTexts(const QString &systemInfo, const QString &ownerInfo);

    // Picture of the image list: "1" … "14", "open" or "close".
    static QIcon MenuImage(const QString &key);

    // The tree node of key "R" + number, or nullptr.
    QTreeWidgetItem *Node(int number) const;
    // Carries out a function node as a double-click does.
    void RunNode(int number);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The menu screen cannot be closed on its own.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centreFrame();
    void nodeClicked(QTreeWidgetItem *item, bool openRequest);
    const MenuNode *nodeOf(QTreeWidgetItem *item) const;
    void openQuery(int number);

    QList<MenuNode> m_nodes;  // the chosen table, kept for the node events

    std::unique_ptr<Ui::frmMenu> ui;
};
