/*
 * Shows one number in large bold digits in a fixed-size dialog that closes on a key press.
 */
#include "frmJegySorszam.h"
#include "ui_frmJegySorszam.h"

#include <QKeyEvent>

frmJegySorszam::frmJegySorszam(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frmJegySorszam>())
{
    ui->setupUi(this);
    QFont big = ui->Sorsz->font();
    big.setPointSize(56);
    big.setBold(true);
    ui->Sorsz->setFont(big);
    QFont caption = ui->lblSORSZ->font();
    caption.setPointSizeF(13.5);
    ui->lblSORSZ->setFont(caption);
    setFixedSize(size());
}

frmJegySorszam::~frmJegySorszam() = default;

void frmJegySorszam::SetNumber(int number) { ui->Sorsz->setText(QString::number(number)); }

QString frmJegySorszam::Number() const { return ui->Sorsz->text(); }

// Any key closes it, Esc and Enter too.
void frmJegySorszam::keyPressEvent(QKeyEvent *event)
{
    // The event does not go on to QDialog, which would answer Esc with reject(): each key gives
    // the Accepted result.
    event->accept();
    accept();
}
