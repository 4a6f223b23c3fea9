/*
 * Asks for a new password twice and closes as accepted only when the entries agree and are not
 * empty; PrepareEmbeddedDatabase reads password() after the dialog has closed.
 */
#include "frmUjJelszo.h"
#include "ui_frmUjJelszo.h"

#include "UiServices.h"

const QString frmUjJelszo::Title = QStringLiteral("Adatbázis létrehozása");

frmUjJelszo::frmUjJelszo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmUjJelszo>())
{
    ui->setupUi(this);
    connect(ui->cmdRendben, &QPushButton::clicked, this, &frmUjJelszo::accept);
    connect(ui->cmdMegsem, &QPushButton::clicked, this, &frmUjJelszo::reject);
}

frmUjJelszo::~frmUjJelszo() = default;

QString frmUjJelszo::password() const { return ui->txtJelszo1->text(); }

void frmUjJelszo::accept()
{
    // Emptiness is tested first, because two empty boxes would pass the comparison below.
    if (ui->txtJelszo1->text().isEmpty()) {
        MsgBox(QStringLiteral("A jelszó nem lehet üres!"), Msg::Exclamation, Msg::OkOnly, Title);
        ui->txtJelszo1->setFocus();
        return;
    }
    if (ui->txtJelszo1->text() != ui->txtJelszo2->text()) {
        MsgBox(QStringLiteral("A két jelszó nem egyezik, kérem, adja meg újra!"), Msg::Exclamation, Msg::OkOnly,
               Title);
        // Either box may hold the mistyped text, so both are emptied and the typing starts again
        // from the first.
        ui->txtJelszo1->clear();
        ui->txtJelszo2->clear();
        ui->txtJelszo1->setFocus();
        return;
    }
    QDialog::accept();
}
