#pragma once
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class frmValtozasok;
}
class CadminADO;
class QTableWidget;

// The change history of one record, newest first: when, who, what, the field,
// its old and its new value, as the database recorded them ("rpc_GetValtozas").
// Opened by the "Változások" button of the frames.
class frmValtozasok : public QDialog
{
    Q_OBJECT
public:
    explicit frmValtozasok(QWidget *parent = nullptr);
    ~frmValtozasok() override;

    // Reads the record's history into the list; false when the read failed (the connection told why).
    bool Load(CadminADO &ado, const QString &table, const QString &key);
    QTableWidget *Grid() const;

    // The frames offer the button where the table's history is recorded and
    // the logged-in user may read it.
    static bool Offered(const QString &table);
    // Shows the record's history modally.
    static void Open(QWidget *parent, const QString &table, const QString &key);
    // The record as the dialog names it: "Termékjegy 1532".
    static QString RecordName(const QString &table, const QString &key);
    // What a value of the table's field looks like on the screens.
    static QString ValueText(const QString &table, const QString &field, const QString &stored);

private:
    std::unique_ptr<Ui::frmValtozasok> ui;
};
