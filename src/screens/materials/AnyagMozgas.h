#pragma once
#include "CField.h"

#include <QString>
#include <memory>

class CadminADO;
class CRecord;

// What a movement kind (a code value of type "02") does, by its text.
namespace MozgasTipus {
inline const QString Beszerzes = QStringLiteral("1");
inline const QString EgyebKiadas = QStringLiteral("2");
inline const QString Kiadas = QStringLiteral("3");  // the default of a new movement
inline const QString Visszavet = QStringLiteral("4");

// Purchases and returns add to the stock; every other kind takes off.
bool Novel(const QString &kind);
// Price and voucher number are entered for purchases and kinds sorting before them.
bool Aras(const QString &kind);
// Issues and returns name a ticket.
bool Termekjegyes(const QString &kind);
// Kinds up to "4" drive the stock handling and cannot be edited.
bool Alapelem(const QString &kind);
// The movement's effect on the stock quantity.
double Elojeles(const QString &kind, double menny);
}

// Books material movements against the paint stock. The movement and the stock
// change are written in one database transaction: when the stock record cannot
// be updated (another workstation changed it since it was loaded) no movement
// is left behind, and the same holds for a new paint and its opening movement.
class CAnyagMozgas
{
public:
    explicit CAnyagMozgas(CadminADO &ado);
    ~CAnyagMozgas();

    // Loads the paint's stock record, the state the update will be checked against.
    bool LoadStock(const QVariant &anyagkid);
    CRecord *Stock() const { return m_stock.get(); }
    // Inserts the movement and brings the loaded stock record up to date with it.
    bool Save(CRecord &movement);
    // LoadStock for the movement's paint, then Save.
    bool Book(CRecord &movement);

    // Inserts the new paint whose fields the stock entry screen filled, and its
    // opening purchase with its quantity and unit price, on the key the insert
    // gave the paint. The record then holds that key.
    bool CreatePaint(CRecord &stock);

    static const QString BookFailedText;    // the movement was not recorded
    static const QString BookFailedTitle;
    static const QString CreateFailedText;  // the paint was not created
    static const QString CreateFailedTitle;
    static const QString OpeningNote;       // remark of an opening movement

private:
    bool finish(bool ok);

    CadminADO &m_ado;
    std::unique_ptr<CRecord> m_stock;
};
