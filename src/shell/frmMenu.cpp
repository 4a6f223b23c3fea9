#include "frmMenu.h"
#include "ui_frmMenu.h"

#include "App.h"
#include "Labels.h"
#include "QtUiServices.h"

#include <QCloseEvent>
#include <QIcon>

frmMenu::frmMenu(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::frmMenu>())
{
    App::InitResources();
    ui->setupUi(this);
    LabelSetAll(this);
    centreFrame();
}

frmMenu::~frmMenu() = default;

void frmMenu::OutMenuFill()
{
    // The functions of the logged-in user go into TreeView1 here.
}

void frmMenu::setBackground(const QPixmap &picture) { ui->Image6->setPixmap(picture); }

void frmMenu::setInfoTexts(const QString &systemInfo, const QString &ownerInfo)
{
    ui->lblSYSTEMINF->setText(QtMessageService::screenText(systemInfo));
    ui->lblRTULINF->setText(QtMessageService::screenText(ownerInfo));
}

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
    f->move((width() - f->width()) / 2, (height() - f->height()) / 2);
    ui->Image6->setGeometry(rect());
}

void frmMenu::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centreFrame();
}

void frmMenu::closeEvent(QCloseEvent *event) { event->ignore(); }
