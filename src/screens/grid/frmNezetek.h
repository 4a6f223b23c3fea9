#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class frmNezetek;
}

// The view chooser of the query screens: lists the saved views of one view
// group and returns the one the user picks.
class frmNezetek : public QDialog
{
    Q_OBJECT
public:
    explicit frmNezetek(QWidget *parent = nullptr);
    ~frmNezetek() override;

    // Current view number and view group; fills the list at once.
    void Init(const QString &Nezet, const QString &nezettag);
    QString Nezet() const { return m_nezet; }

    // Results after closing.
    bool brendben = false;
    QString retNezet;
    QString retNezetMess;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose();

    std::unique_ptr<Ui::frmNezetek> ui;
    QString m_nezet;
    QString m_group;
};
