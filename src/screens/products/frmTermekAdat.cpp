/*
 * Edits a product sheet and manages its two Word documents, the drawing and the picture.
 * PrepareRecord presets a new sheet, or shows the stored price and looks up which documents exist
 * for a stored one. The documents are found only by a name built from the customer's key and the
 * product's name, so DocumentStatus and ExtObject both get it from DocumentName. The date box and
 * the popup calendar follow each other: a picked day is written into the box, and a valid typed
 * date moves the calendar.
 */
#include "frmTermekAdat.h"
#include "CalendarLeave.h"
#include "ui_frmTermekAdat.h"

#include "Binding.h"
#include "CadminADO.h"
#include "HuFormat.h"
#include "TextLimit.h"
#include "UiServices.h"
#include "WordCall.h"
#include "frmUgyfelAdat.h"

#include <QCalendarWidget>
#include <QEvent>

const QString frmTermekAdat::NoDocuments = QStringLiteral("A terméklaphoz még nem létezik a kép és rajz dokumentum!");

namespace {
// Doubles as the marker in DocumentStatus that the drawing was found, and is written without a
// full stop because the other texts are appended to it.
const QString kDrawing = QStringLiteral("A terméklaphoz létezik termék rajz");
const QString kExt = QStringLiteral(".doc");
}

frmTermekAdat::frmTermekAdat(QWidget *parent)
    : CDataScreen(QString(), parent), ui(std::make_unique<Ui::frmTermekAdat>()),
      m_customer(std::make_unique<frmUgyfelAdat>())
{
    ui->setupUi(this);
    LimitText(ui->txtMEGJ, 255);
    QPalette blue = ui->lblEGYSAR->palette();
    blue.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    QFont bold = ui->lblEGYSAR->font();
    bold.setBold(true);
    ui->lblEGYSAR->setFont(bold);
    ui->lblEGYSAR->setPalette(blue);
    QFont status(QStringLiteral("Arial"));
    status.setPointSizeF(9.75);
    ui->DocLetezes->setFont(status);
    ui->DocLetezes->setPalette(blue);

    // As a popup the calendar is a window of its own, placed in screen coordinates; showCalendar
    // therefore maps the box's position to global.
    ui->calDATUM->setWindowFlags(Qt::Popup);
    HideCalendarOnLeave(ui->calDATUM);
    connect(ui->cmdDATE, &QAbstractButton::clicked, this, &frmTermekAdat::showCalendar);
    connect(ui->calDATUM, &QCalendarWidget::clicked, this, [this](const QDate &d) {
        ui->txtVONDAT->setText(HuFormat::dateText(d));
        ui->calDATUM->hide();
    });
    // A mouse click emits clicked, while Enter or a double click emits activated, so both are
    // needed to take over the date. When both come, the second only repeats the same result.
    connect(ui->calDATUM, &QCalendarWidget::activated, this, [this](const QDate &d) {
        ui->txtVONDAT->setText(HuFormat::dateText(d));
        ui->calDATUM->hide();
    });
    // A picked date comes back through this signal too. It ends there, because setSelectedDate
    // emits neither clicked nor activated.
    connect(ui->txtVONDAT, &QLineEdit::textChanged, this, &frmTermekAdat::dateTyped);
    connect(ui->cmdRAJZ, &QAbstractButton::clicked, this, [this] { ExtObject(1); });
    connect(ui->cmdKEP, &QAbstractButton::clicked, this, [this] { ExtObject(2); });
    // The customer screen belongs to this form and is created in the initialiser list, so it
    // exists when the buttons are wired to it.
    WireRecordButtons(ui->cmbUGYFID, QStringLiteral("UGYFEL"), m_customer.get());

    AddMandatory(ui->cmbUGYFID, QStringLiteral("- Ügyfél adatai"));
    AddMandatory(ui->txtNEV, QStringLiteral("- Termék neve"));
    AddMandatory(ui->txtVONDAT, QStringLiteral("- Vonatkozási dátum"));
}

// Defined here, where the Ui class and frmUgyfelAdat are complete types, as the unique_ptr members
// need for deleting them.
frmTermekAdat::~frmTermekAdat() = default;

QString frmTermekAdat::DocumentName(int kind, const QString &ugyfid, const QString &nev)
{
    // Kind 1 is the drawing and any other value the picture. For key 12 and the name Polc, kind 1
    // gives Termék_rajz_12_Polc.
    return (kind == 1 ? QStringLiteral("Termék_rajz_") : QStringLiteral("Termék_kép_")) + ugyfid + QLatin1Char('_') + nev;
}

QString frmTermekAdat::DocumentStatus(const QString &ugyfid, const QString &nev)
{
    QString status;
    if (WordCall::DocumentExists(DocumentName(1, ugyfid, nev), kExt))
        status = kDrawing;
    // The drawing has been looked up already, so status tells the cases apart here: with a picture
    // found it is either both or the picture alone; without one it is either none or the drawing
    // alone.
    if (WordCall::DocumentExists(DocumentName(2, ugyfid, nev), kExt)) {
        if (status == kDrawing)
            status += QStringLiteral(" és termék kép is egyaránt.");
        else
            status = QStringLiteral("A terméklaphoz csak a kép dokumentum lett létrehozva.");
    } else if (status.isEmpty()) {
        status = NoDocuments;
    } else {
        status += QStringLiteral(", de a képét még nem tároltuk!");
    }
    return status;
}

void frmTermekAdat::PrepareRecord(CFieldList &fields, bool bUpdate)
{
    ui->calDATUM->hide();
    // A new sheet has no stored price or documents, so after the presets it returns without
    // looking for files.
    if (!bUpdate) {
        if (CField *f = fields.find(QStringLiteral("VONDAT")))
            f->Value = Clock::today();
        if (CField *f = fields.find(QStringLiteral("GARN")))
            f->Value = QStringLiteral("n");
        ui->lblEGYSAR->setText(QStringLiteral("0"));
        ui->DocLetezes->setText(NoDocuments);
        return;
    }
    const QString price = HuFormat::valueText(fields.value(QStringLiteral("EGYSAR")));
    // An empty price is shown as 0, the same as on a new sheet.
    ui->lblEGYSAR->setText(price.isEmpty() ? QStringLiteral("0") : price);
    ui->DocLetezes->clear();
    ui->DocLetezes->setText(DocumentStatus(HuFormat::valueText(fields.value(QStringLiteral("UGYFID"))),
                                           HuFormat::valueText(fields.value(QStringLiteral("NEV")))));
}

void frmTermekAdat::ExtObject(int kind)
{
    // Customer and name are both parts of the document's name, so neither may be missing.
    if (ui->cmbUGYFID->currentText().isEmpty() || ui->txtNEV->text().isEmpty()) {
        MsgBox(QStringLiteral("Előbb válassza ki az ügyfelet, majd adja meg a termék nevét!"), Msg::Exclamation,
               Msg::OkOnly, QStringLiteral("Ügyfél és név"));
        return;
    }
    CadminADO *ado = ScreenConnection();
    if (!ado)
        return;
    // Uses what stands in the boxes now, not the stored record, so a changed customer or name
    // leads to a different document.
    const QString name = DocumentName(kind, ComboValue(nullptr, ui->cmbUGYFID), ui->txtNEV->text());
    WordCall word(ado->StatusBar());
    const QString doc =
        word.WordDocument(kind == 1 ? QStringLiteral("RajzMinta") : QStringLiteral("KépMinta"), name, kExt);
    // The placeholders are filled in only when the document has just been created from the
    // template. An existing one is opened with its content left as it is.
    if (doc.isEmpty() || !word.DocumentCreated)
        return;
    word.Replace = {WordCall::Pair{QStringLiteral("<UGYFEL>"), ui->cmbUGYFID->currentText()},
                    WordCall::Pair{QStringLiteral("<TERMEK>"), ui->txtNEV->text()},
                    WordCall::Pair{QStringLiteral("<VONDAT>"), ui->txtVONDAT->text()}};
    word.WordReplace(doc);
}

void frmTermekAdat::showCalendar()
{
    // An empty or unreadable date leaves the calendar on the day it had.
    const QDate d = HuFormat::parseDate(ui->txtVONDAT->text());
    if (d.isValid())
        ui->calDATUM->setSelectedDate(d);
    // Puts the calendar's top left corner just below the date box.
    ui->calDATUM->move(ui->txtVONDAT->mapToGlobal(QPoint(0, ui->txtVONDAT->height())));
    ui->calDATUM->show();
    ui->calDATUM->setFocus();
}

void frmTermekAdat::dateTyped()
{
    // Runs on each keystroke; a half-typed date is not valid yet and changes nothing.
    const QDate d = HuFormat::parseDate(ui->txtVONDAT->text());
    if (d.isValid())
        ui->calDATUM->setSelectedDate(d);
}

