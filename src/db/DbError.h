#pragma once
#include <QList>
#include <QString>

// One entry of a connection's error collection.
struct DbError
{
    qint64 number = 0;
    QString description;
    qint64 nativeError = 0;
};

// Native codes the program tells apart, whatever the engine.
namespace NativeCode {
enum : qint64 {
    DriverUnusable = 0,
    LoginRefused = -1902,
    LoginRefusedAlt = -124585838,
    Duplicate = -1605,
    Related = -1612,
    NoPermission = -1907,
    // Failures the database component detects itself.
    UnknownQuery = 9001,
    Conversion = 9002,
    DatabaseMissing = 9003,
    WorkgroupMissing = 9004,
    NotConnected = 9005,
    InvalidName = 9006,
    // Another connection holds the lock longer than the busy timeout.
    Busy = 9007,
    // The server connection broke; the open transaction, if any, is lost.
    ConnectionLost = 9008,
    // A text that does not fit its column, or holds a NUL character.
    TextTooLong = 9009,
    TextHasNul = 9010,
    // The database refused to add, change or delete a work registration of a
    // month whose wages are closed.
    WageMonthClosed = 9011,
    // The server refused a write because another workstation changed the
    // same rows since this transaction began (SQLSTATE 40001), or the two
    // waited on each other (40P01).
    ConcurrentChange = 40001,
};
}
