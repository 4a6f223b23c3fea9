#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class frmUjJelszo;
}

// Asks the password of the new database's ADMIN account twice.
class frmUjJelszo : public QDialog
{
    Q_OBJECT
public:
    explicit frmUjJelszo(QWidget *parent = nullptr);
    ~frmUjJelszo() override;

    // The accepted password: not empty, typed the same twice.
    QString password() const;

    static const QString Title;

public slots:
    void accept() override;

private:
    std::unique_ptr<Ui::frmUjJelszo> ui;
};
