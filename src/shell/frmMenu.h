#pragma once
#include <QWidget>
#include <memory>

class QIcon;
class QPixmap;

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

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The menu screen cannot be closed on its own.
    void closeEvent(QCloseEvent *event) override;

private:
    void centreFrame();

    std::unique_ptr<Ui::frmMenu> ui;
};
