#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class frmJegySorszam;
}

// The number of the ticket just saved, in large digits, until a key is pressed.
class frmJegySorszam : public QDialog
{
    Q_OBJECT
public:
    explicit frmJegySorszam(QWidget *parent = nullptr);
    ~frmJegySorszam() override;

    void SetNumber(int number);
    QString Number() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::frmJegySorszam> ui;
};
