/*
 * Shows the reports of one group in a fixed-size dialog and hands back the code of the one picked.
 * Init only stores the current code and the group; the list is read at the first showing, so Init
 * has to come before that. OK and a double click confirm, while Cancel, Esc and the close box do
 * not, and brendben tells the caller which it was once the dialog has closed.
 */
#include "frmListak.h"
#include "ui_frmListak.h"
#include "AccentRows.h"

#include <QComboBox>  // Binding.h keeps a QPointer to one
#include "Binding.h"
#include "CKodSzotar.h"
#include "Labels.h"

#include <QKeyEvent>
#include <QScreen>

namespace {
const QString kSection = QStringLiteral("LISTAK");
}

frmListak::frmListak(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmListak>())
{
    ui->setupUi(this);
    setFixedSize(size());
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmListak::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmListak::cmdCancel_Click);
    connect(ui->lstLISTA, &QListWidget::itemDoubleClicked, this, &frmListak::cmdOK_Click);
}

frmListak::~frmListak() = default;

QListWidget *frmListak::lstLISTA() const { return ui->lstLISTA; }

void frmListak::Init(const QString &Lista, const QString &Listatag)
{
    m_lista = Lista;
    m_listatag = Listatag;
}

void frmListak::showEvent(QShowEvent *event)
{
    // One object reads its list once: a second showing, even after a new Init, keeps the entries
    // of the first.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
        if (!parentWidget())
            if (QScreen *s = screen())
                move(s->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void frmListak::Form_Load()
{
    // Key preview: the dialog sees the keys before the focused control.
    installEventFilter(this);
    // A filter on the dialog sees only events sent to the dialog itself, so each child gets it
    // too; otherwise a focused list would get Esc first.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    LabelSetAll(this);
    FitAccentRows(this);
    SetControlTag(ui->lstLISTA, kSection);
    if (CKodSzotar *dictionary = KodSzotar())
        dictionary->Refresh(kSection, {QStringLiteral("CSOP"), m_listatag});
    CField current;
    current.Name = QStringLiteral("LISTA");
    current.Value = m_lista;
    current.Permis = 2;
    ComboFill(ui->lstLISTA, current);
    ui->lstLISTA->setFocus();
}

bool frmListak::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString frmListak::ListaName(const QString &code) const
{
    for (int i = 0; i < ui->lstLISTA->count(); ++i)
        if (ui->lstLISTA->item(i)->data(Qt::UserRole).toString() == code)
            return ui->lstLISTA->item(i)->text();
    return QString();
}

void frmListak::cmdOK_Click()
{
    const QListWidgetItem *item = ui->lstLISTA->currentItem();
    // OK with nothing selected still sets brendben, with an empty retLista, so the caller has to
    // test both.
    retLista = item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
    brendben = true;
    m_lista = retLista;
    accept();
}

void frmListak::cmdCancel_Click()
{
    brendben = false;
    // The qualifier matters: plain reject() is the override below, which would call this slot
    // again without end.
    QDialog::reject();
}

void frmListak::reject() { cmdCancel_Click(); }
