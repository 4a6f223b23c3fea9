/*
 * Collects a database user name and password and puts them in both the shared login record and the
 * connection object, which LoginLoop then uses to log in. Buttons and keys end in the same two
 * handlers, and brendben carries the outcome back to the caller.
 */
#include "frmLogin.h"
#include "ui_frmLogin.h"

#include "App.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "Labels.h"

#include <QKeyEvent>

frmLogin::frmLogin(CLoginStruct &login, CadminADO &ado, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmLogin>()), m_login(login), m_ado(ado)
{
    App::InitResources();
    ui->setupUi(this);
    setFixedSize(size());
    m_ado.StatusBar().St(QStringLiteral("Bejelentkezés..."));
    LabelSetAll(this);

    // A key press goes first to the widget that has the focus, so a filter on the dialog alone
    // would miss keys a child consumes. This has to follow setupUi, which creates the children.
    installEventFilter(this);
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    connect(ui->cmdRendben, &QPushButton::clicked, this, &frmLogin::cmdRendben_Click);
    connect(ui->cmdMegsem, &QPushButton::clicked, this, &frmLogin::cmdMegsem_Click);
}

frmLogin::~frmLogin() = default;

bool frmLogin::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            cmdMegsem_Click();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (watched == ui->txtUser || watched == ui->txtPwd)) {
            cmdRendben_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmLogin::cmdRendben_Click()
{
    m_login.Name = ui->txtUser->text();
    m_ado.UserName = m_login.Name;
    m_login.Pwd = ui->txtPwd->text();
    m_ado.Password = m_login.Pwd;
    brendben = true;
    accept();
}

void frmLogin::cmdMegsem_Click()
{
    // Closing from the title bar does not come through here; brendben then still has its initial
    // false.
    brendben = false;
    reject();
}
