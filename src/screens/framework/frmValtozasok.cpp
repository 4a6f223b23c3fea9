/*
 * Shows the recorded changes of one record in a grid of six columns. Open is the way in: it builds
 * the dialog, lets Load fetch the rows over the shared screen connection, and shows it only when
 * that succeeded. Offered tells a screen beforehand whether to show its history button. Old and
 * new values arrive as stored text and are formatted by the type the table's record definition
 * gives the field.
 */
#include "frmValtozasok.h"
#include "ui_frmValtozasok.h"

#include "CDataScreen.h"
#include "CField.h"
#include "CRecordDef.h"
#include "CStatusBar.h"
#include "CadminADO.h"
#include "ChangeHistory.h"
#include "HuFormat.h"
#include "Labels.h"
#include "TableCatalogue.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {
// The field's type in the table's record definition, 0 when it has none.
quint8 fieldType(const QString &table, const QString &field)
{
    CRecordDef *def = Tables().Find(table);
    if (!def)
        return 0;
    def->RecordSourceName();
    // Field() steps to the next name at each call and an empty name ends the walk, so the type is
    // asked right at the match, before another call moves on.
    for (QString name = def->Field(); !name.isEmpty(); name = def->Field())
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return def->FieldType();
    return 0;
}
}

frmValtozasok::frmValtozasok(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::frmValtozasok>())
{
    ui->setupUi(this);
    LabelSetAll(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    ui->lblHeader->setFont(font);
    QPalette pal = ui->lblHeader->palette();
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    ui->lblHeader->setPalette(pal);
    QTableWidget *g = ui->grdValtozas;
    g->setColumnCount(6);
    g->setHorizontalHeaderLabels({QStringLiteral("Időpont"), QStringLiteral("Felhasználó"), QStringLiteral("Művelet"),
                                  QStringLiteral("Mező"), QStringLiteral("Régi érték"), QStringLiteral("Új érték")});
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->horizontalHeader()->setStretchLastSection(true);
    // Stays hidden until Load finds that there are no rows.
    ui->lblNINCS->hide();
    connect(ui->cmdExit, &QPushButton::clicked, this, &QDialog::accept);
}

frmValtozasok::~frmValtozasok() = default;

QTableWidget *frmValtozasok::Grid() const { return ui->grdValtozas; }

QString frmValtozasok::RecordName(const QString &table, const QString &key)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("UGYFEL"), QStringLiteral("Ügyfél")},         {QStringLiteral("DOLGOZO"), QStringLiteral("Dolgozó")},
        {QStringLiteral("ANYAGKESZL"), QStringLiteral("Festék")},     {QStringLiteral("TERMEK"), QStringLiteral("Termék")},
        {QStringLiteral("TERMTETEL"), QStringLiteral("Termékelem")},  {QStringLiteral("TERMJEGY"), QStringLiteral("Termékjegy")},
        {QStringLiteral("TERMMOZG"), QStringLiteral("Munka regisztráció")},
        {QStringLiteral("ANYAGMOZG"), QStringLiteral("Anyagmozgás")}, {QStringLiteral("BERZARAS"), QStringLiteral("Bérhónap")}};
    // Table ugyfel with key 12 reads "Ügyfél 12"; a table not in the list appears under its own
    // name.
    return names.value(table.toUpper(), table) + QLatin1Char(' ') + key;
}

QString frmValtozasok::ValueText(const QString &table, const QString &field, const QString &stored)
{
    if (stored.isEmpty())
        return stored;
    // Text that does not parse as its field's type is shown as stored, so no recorded value
    // disappears from the grid.
    switch (fieldType(table, field)) {
    case FieldType::Date: {
        // The first ten characters hold the ISO date; a time after them is dropped.
        const QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
        return d.isValid() ? HuFormat::dateText(d) : stored;
    }
    case FieldType::Double: {
        bool ok = false;
        const double v = stored.toDouble(&ok);
        return ok ? HuFormat::numberText(v) : stored;
    }
    default:
        return stored;
    }
}

bool frmValtozasok::Load(CadminADO &ado, const QString &table, const QString &key)
{
    ui->lblRekord->setText(RecordName(table, key));
    QTableWidget *g = ui->grdValtozas;
    // Emptied first, so a failed load leaves no rows of another record under the new title.
    g->setRowCount(0);
    CFieldList p;
    p.add(QStringLiteral("TABLA"), table.toUpper());
    p.add(QStringLiteral("KULCS"), key);
    CArray a;
    WaitOn(ado.StatusBar(), QStringLiteral("Változások betöltése..."));
    const int rows = ado.FillArray(QStringLiteral("rpc_GetValtozas"), p, a);
    // Switched off before the result is tested, so the failing path does not leave the wait state
    // on.
    WaitOff(ado.StatusBar());
    if (rows < 0)
        return false;
    g->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        // The array is addressed by column first, then row: column 3 names the field, 4 and 5 hold
        // its old and new value.
        const QString field = a.value(3).value(r).toString();
        const QStringList cells{a[0][r].toString(), a[1][r].toString(), a[2][r].toString(), field,
                                ValueText(table, field, a.value(4).value(r).toString()),
                                ValueText(table, field, a.value(5).value(r).toString())};
        for (int c = 0; c < cells.size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    g->resizeColumnsToContents();
    // No rows is still a success: the dialog opens with this label in view.
    ui->lblNINCS->setVisible(rows == 0);
    return true;
}

bool frmValtozasok::Offered(const QString &table)
{
    CadminADO *ado = ScreenConnection();
    // The connection is tested first because MayRead needs it, and the right is asked only for
    // tables whose changes are recorded.
    return ado && ChangeHistory::Recorded(table) && ChangeHistory::MayRead(ado->GetCnn());
}

void frmValtozasok::Open(QWidget *parent, const QString &table, const QString &key)
{
    CadminADO *ado = ScreenConnection();
    if (!ado || key.isEmpty())
        return;
    // The dialog can live on the stack because exec() returns only after it has closed.
    frmValtozasok dlg(parent);
    if (dlg.Load(*ado, table, key))
        dlg.exec();
}
