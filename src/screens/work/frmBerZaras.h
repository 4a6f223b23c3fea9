#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class frmBerZaras;
}

// The monthly wage close, for administrators, from the wage query: a month's
// state, and closing or reopening it after a question.
class frmBerZaras : public QDialog
{
    Q_OBJECT
public:
    explicit frmBerZaras(QWidget *parent = nullptr);
    ~frmBerZaras() override;

    // The month the dialog starts on.
    void ini(int year, int month);
    int Year() const;
    int Month() const;

public slots:
    void CloseMonth();
    void ReopenMonth();
    void History();

private:
    void showState();
    void change(bool close);

    std::unique_ptr<Ui::frmBerZaras> ui;
};
