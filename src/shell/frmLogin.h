#pragma once
#include <QDialog>
#include <memory>

struct CLoginStruct;
class CadminADO;

namespace Ui {
class frmLogin;
}

// The login dialog: database user name and password. Loaded afresh for every
// attempt, so both boxes start empty.
class frmLogin : public QDialog
{
    Q_OBJECT
public:
    frmLogin(CLoginStruct &login, CadminADO &ado, QWidget *parent = nullptr);
    ~frmLogin() override;

    // True when the user accepted, false when cancelled.
    bool brendben = false;

protected:
    // Key preview: Esc cancels anywhere, Enter in either box accepts.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdRendben_Click();
    void cmdMegsem_Click();

    std::unique_ptr<Ui::frmLogin> ui;
    CLoginStruct &m_login;
    CadminADO &m_ado;
};
