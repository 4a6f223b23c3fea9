#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class frmListak;
}
class QListWidget;

// The report chooser: the reports of one report group by display name, the
// current report selected. Loaded for each choice and closed by OK or Cancel.
class frmListak : public QDialog
{
    Q_OBJECT
public:
    explicit frmListak(QWidget *parent = nullptr);
    ~frmListak() override;

    // The current report code and the report group the list is read for.
    void Init(const QString &Lista, const QString &Listatag);

    // After closing: True when confirmed, and the code chosen.
    bool brendben = false;
    QString retLista;

    // Display name of a report code's entry in the list; "" when it has none.
    QString ListaName(const QString &code) const;
    QListWidget *lstLISTA() const;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::unique_ptr<Ui::frmListak> ui;
    QString m_lista;
    QString m_listatag;
    bool m_loaded = false;
};
