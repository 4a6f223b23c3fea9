#pragma once
#include "CField.h"
#include "CFVisib.h"
#include "DbConnection.h"
#include "UiServices.h"

#include <QObject>
#include <QVector>
#include <memory>

class CIniFile;
class CStatusBar;

// Login data typed in the login dialog.
struct CLoginStruct
{
    QString Name;
    QString Pwd;
};

// Two-dimensional result indexed (column, row), both from 0.
using CArray = QVector<QVector<QVariant>>;

// Destination of a code-list load: Add returns false when the key is taken.
class IKodSink
{
public:
    virtual ~IKodSink() = default;
    virtual bool Add(const QString &ertek, const QString &nev) = 0;
};

// Destination of a grid load: row 0 and column 0 are headers, never written.
class IGridSink
{
public:
    virtual ~IGridSink() = default;
    virtual int rowCount() const = 0;
    virtual void setRowCount(int rows) = 0;
    virtual void setColCount(int cols) = 0;
    virtual void setCellText(int row, int col, const QString &text) = 0;
    virtual void setWindowBackground() {}
    // Data row `row` (from 1) holds these cells from column 1 on, and is the
    // last row: the grid's row count becomes row + 1.
    virtual void setRow(int row, const QStringView *cells, int count)
    {
        setRowCount(row + 1);
        for (int k = 0; k < count; ++k)
            setCellText(row, k + 1, cells[k].toString());
    }
};

// A stored-query call with its parameters, ready to run on its connection.
class CCommand
{
public:
    QString CommandText;  // the stored query's name
    int CommandTimeout = 15;
    QList<CParameter> Parameters;

    explicit CCommand(DbConnection &cnn) : m_cnn(cnn) {}
    // Runs the call; rows may be null for an action query. Run it while the
    // fields it was made from live: when the catalogue changed since (an
    // upgrade), the parameters are built from them again.
    bool Execute(DbRows *rows);
    // The call with its rows as texts, as DbConnection::callText reads them.
    bool ExecuteText(DbTextSink *sink, int firstRows);

private:
    friend class CadminADO;
    bool rebuilt();
    DbConnection &m_cnn;
    std::function<bool(CCommand &)> m_rebuild;
};

// Why the database refused a work registration of a month whose wages are closed.
QString WageMonthClosedText();

// The program's one door to the database.
class CadminADO
{
public:
    CadminADO(CIniFile &ini, CLoginStruct &login, CStatusBar &bar);
    ~CadminADO();

    // Settings read at creation.
    QString DbName;      // DEFAULT_DB_NAME
    QString DbPerm;      // DEFAULT_DB_PERM
    QString OdbcDsn;     // ODBCDSN
    QString G_REZSI, G_BERSZORZO, G_M2AR, G_AFA;
    // Account of the connection string; set by the login dialog.
    QString UserName;
    QString Password;

    bool Init();
    qint16 Login();
    quint8 Permis(const QString &sObject) const;
    DbConnection &GetCnn() { return m_cnn; }
    void ConnectClose();

    std::shared_ptr<CCommand> MakeCommand(const QString &sQry, CFieldList &lstParameters);
    bool Exec(const QString &sQry, CFieldList &lstParameters);
    // Exec that leaves a failure of the call itself for the caller to report
    // (ReportExecFailure), so that it can tell a concurrent change apart.
    bool ExecQuiet(const QString &sQry, CFieldList &lstParameters);
    void ReportExecFailure(const QString &sQry);
    // The last failure was the server refusing a write to a row another
    // workstation changed since this transaction's read.
    bool LastErrorIsConcurrentChange() const;
    int BeginTrans();
    // Begins a transaction (a savepoint inside an open one); false when it
    // could not begin, after the failure was reported: then nothing may be written.
    bool TransBegun()
    {
        const int before = m_cnn.transactionLevel();
        return BeginTrans() > before;
    }
    int CommitTrans();
    int RollbackTrans();
    // False when the last begin, commit or rollback was refused by the database.
    bool LastTransOk() const { return m_transOk; }

    // The first cell of the stored query's first row; invalid when it gave no
    // row (found tells a row from a null). False when the call failed (the
    // failure was reported).
    bool FirstCell(const QString &sQry, CFieldList &lstParams, QVariant *value, bool *found = nullptr);

    // What the user must be told. Shown at once, unless this connection holds
    // a transaction or a lock or a unit collects what it tells: then kept, and
    // shown once the last of them is released (a unit hands it back instead).
    void Tell(const QString &text, Msg::Icon icon, const QString &title);
    // True while this connection holds a transaction or a lock.
    bool Held() const { return m_cnn.transactionLevel() > 0 || m_locks > 0; }
    // A lock the server holds for this connection until it is released.
    void LockTaken();
    void LockReleased();

    bool FillSection(const QString &sQry, CFieldList &lstParams, IKodSink &oSection);
    int FillGrid(const QString &sQry, CFieldList &lstParams, IGridSink &oGrid);
    // FillGrid that gives the grid its first rows at once and the rest later:
    // it reads until `first` rows are in (or to the end) and returns. The rest
    // comes with GridReadMore, between events; any other use of the
    // connection reads it first. done gets what FillGrid would return, once
    // the read ended (at once when it ended within the first rows); not
    // after GridCancel or another fill.
    void FillGridStart(const QString &sQry, CFieldList &lstParams, IGridSink &oGrid, int first,
                       std::function<void(int rows)> done);
    bool GridReading() const { return m_cnn.reading(); }
    // Reads on for about budgetMs; false once the read has ended.
    bool GridReadMore(int budgetMs) { return m_cnn.readMore(budgetMs); }
    void GridCancel() { m_cnn.cancelRead(); }
    int FillArray(const QString &sQry, CFieldList &lstParams, CArray &sOut);
    bool LoadFirstRecord(const QString &sQry, CFieldList &lstParams, CFieldList &lstFields);
    bool LoadLastRecord(const QString &sQry, CFieldList &lstParams, CFieldList &lstFields);
    // True when the last record load failed (as opposed to finding no row).
    bool LoadFailed() const { return m_loadFailed; }

    void ErrorLog(const QString &ErrorString, const QString &sQry);
    qint16 PreMessLoad();

    CFVisib &Labels() { return m_labels; }
    CStatusBar &StatusBar() { return m_bar; }
    CIniFile &Ini() { return m_ini; }
    CLoginStruct &LoginData() { return m_login; }
    std::shared_ptr<CCommand> CurrentCommand() const { return m_command; }

    // The program's own current error, shown when the database gave none.
    void SetProgramError(int number, const QString &description);
    int ProgramErrorNumber() const { return m_errNumber; }

    QString DriverName();
    // Connection settings as the classic driver-form string, password left out.
    QString ConnectString(const QString &driver, const QString &user) const;
    // Settings for the same database with another account (report engine, preload).
    DbConnection::Settings SettingsFor(const QString &driver, const QString &user, const QString &password) const;
    static QString DefaultDriver() { return QStringLiteral("{SQLite3}"); }

private:
    friend class NoticeCollector;
    class GridRead;
    std::shared_ptr<CCommand> buildCommand(const QString &sQry, CFieldList &lstParameters, bool fromCatalogue);
    void flushNotices();
    bool runRows(const QString &sQry, CFieldList &lstParams, const char *fn, DbRows *rows, bool report);
    QString devText(const char *fn, const QString &sQry) const;
    bool copyFields(const DbRows &rows, const QVector<QVariant> &row, CFieldList &lstFields, const QString &sQry,
                    const char *fn);
    bool loadRecord(const QString &sQry, CFieldList &lstParams, CFieldList &lstFields, bool last);
    void serverHalt();

    CIniFile &m_ini;
    CLoginStruct &m_login;
    CStatusBar &m_bar;
    DbConnection m_cnn;
    CFVisib m_labels;
    std::shared_ptr<CCommand> m_command;
    int m_errNumber = 0;
    QString m_errDescription;
    bool m_transOk = true;
    bool m_loadFailed = false;
    QString m_reconnected;  // status text of a reconnect during the current step
    QObject m_noteTimerOwner;  // ends a pending note's timer with this object
    Notices m_notices;  // told while held or collected, not shown yet
    int m_collecting = 0;
    int m_locks = 0;
    std::unique_ptr<GridRead> m_gridRead;  // the grid fill being read
};

// Collects what the connection tells during a unit's work, so that the unit
// hands it to its caller with its result. What nobody took is shown when the
// collector ends, once nothing is held.
class NoticeCollector
{
public:
    explicit NoticeCollector(CadminADO &ado);
    ~NoticeCollector();
    NoticeCollector(const NoticeCollector &) = delete;
    NoticeCollector &operator=(const NoticeCollector &) = delete;
    // What was told since the collector began (or since the last take).
    Notices take();

private:
    CadminADO &m_ado;
    qsizetype m_from;
};
