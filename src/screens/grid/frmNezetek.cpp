/*
 * Fills a list box with the saved views of one view group and hands the picked entry back through
 * public result fields. Init has to come before the dialog is shown, because it clears the
 * previous results and loads the list. Choosing and cancelling both close the dialog, and brendben
 * tells the caller which of the two happened.
 */
#include "frmNezetek.h"
#include "ui_frmNezetek.h"
#include "AccentRows.h"

#include <QComboBox>  // Binding.h needs the complete type

#include "Binding.h"
#include "CKodSzotar.h"
#include "Labels.h"

#include <QScreen>

frmNezetek::frmNezetek(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmNezetek>())
{
    ui->setupUi(this);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmNezetek::choose);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmNezetek::reject);
    connect(ui->lstNEZET, &QListWidget::itemDoubleClicked, this, &frmNezetek::choose);
}

frmNezetek::~frmNezetek() = default;

void frmNezetek::Init(const QString &Nezet, const QString &nezettag)
{
    m_nezet = Nezet;
    m_group = nezettag;
    brendben = false;
    retNezet.clear();
    retNezetMess.clear();
    LabelSetAll(this);
    FitAccentRows(this);
    SetControlTag(ui->lstNEZET, QStringLiteral("NEZETEK"));
    if (CKodSzotar *d = KodSzotar())
        d->Refresh(QStringLiteral("NEZETEK"), {QStringLiteral("CSOP"), m_group});
    CField current;
    current.Name = QStringLiteral("NEZET");
    current.Value = m_nezet;
    current.Permis = 2;
    ComboFill(ui->lstNEZET, current);
    ui->lstNEZET->setFocus();
}

void frmNezetek::choose()
{
    // The entries carry their view numbers, as the list fill put them.
    QListWidgetItem *item = ui->lstNEZET->currentItem();
    // An item can be current without being selected. In that case both results are empty strings
    // although brendben becomes true, so a caller has to look at retNezet as well.
    const bool chosen = item && item->isSelected();
    retNezet = chosen ? item->data(Qt::UserRole).toString() : QString();
    retNezetMess = chosen ? item->text() : QString();
    m_nezet = retNezet;
    brendben = true;
    accept();
}

void frmNezetek::reject()
{
    // QDialog also sends Escape and the window's close button here, so those count as cancelling.
    brendben = false;
    QDialog::reject();
}

void frmNezetek::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    // Recentred on every show. A parent frame 1000 wide at x 100 and a dialog 400 wide give x 400.
    if (area.isValid()) {
        QRect r = frameGeometry();
        r.moveCenter(area.center());
        move(r.topLeft());
    }
}
