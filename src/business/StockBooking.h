#pragma once
#include "CField.h"
#include "UiServices.h"

#include <QString>
#include <memory>

class CadminADO;
class CRecord;

// What a movement kind (a code value of type "02") does, by its text.
namespace MovementKind {
inline const QString Purchase = QStringLiteral("1");
inline const QString OtherIssue = QStringLiteral("2");
inline const QString Issue = QStringLiteral("3");  // the default of a new movement
inline const QString Return = QStringLiteral("4");

// Purchases and returns add to the stock; every other kind takes off.
bool addsToStock(const QString &kind);
// Price and voucher number are entered for purchases and kinds sorting before them.
bool priced(const QString &kind);
// Issues and returns name a ticket.
bool namesTicket(const QString &kind);
// Kinds up to "4" drive the stock handling and cannot be edited.
bool basic(const QString &kind);
// The movement's effect on the stock quantity.
double signedQuantity(const QString &kind, double quantity);
}

// The outcome of a booking unit, told to the user once it ended.
struct StockStep
{
    bool done = false;
    Notices notices;
};

// Books material movements against the paint stock. The movement and the stock
// change are written in one database transaction: when the stock record cannot
// be updated (another workstation changed it since it was loaded) no movement
// is left behind, and the same holds for a new paint and its opening movement.
class StockBooking
{
public:
    explicit StockBooking(CadminADO &ado);
    ~StockBooking();

    // Loads the paint's stock record, the state the update will be checked against.
    bool loadStock(const QVariant &anyagkid);
    CRecord *stock() const { return m_stock.get(); }
    // The stock quantity the movement would leave, from the loaded stock.
    double stockAfter(const CRecord &movement) const;
    // Inserts the movement and brings the loaded stock record up to date with it.
    StockStep save(CRecord &movement);
    // loadStock for the movement's paint, then save.
    StockStep book(CRecord &movement);

    // Inserts the new paint whose fields the stock entry screen filled, and its
    // opening purchase with its quantity and unit price, on the key the insert
    // gave the paint. The record then holds that key.
    StockStep createPaint(CRecord &stock);

    static const QString BookFailedText;    // the movement was not recorded
    static const QString BookFailedTitle;
    static const QString CreateFailedText;  // the paint was not created
    static const QString CreateFailedTitle;
    static const QString OpeningNote;       // remark of an opening movement

private:
    bool saveInTransaction(CRecord &movement);
    bool createInTransaction(CRecord &stock, CRecord &movement);

    CadminADO &m_ado;
    std::unique_ptr<CRecord> m_stock;
};
