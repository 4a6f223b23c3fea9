/*
 * Runs stored queries by name over one database connection, hands their results to records,
 * arrays, code lists and grids, and turns failures into messages for the user. A call goes through
 * MakeCommand, which matches the caller's fields to the query's declared parameters, and then
 * through CCommand, which tries once more when the catalogue changed. Messages pass through Tell
 * and wait while a transaction, a lock or a collector is active, so that an open dialog does not
 * prolong the hold. Login opens the connection for normal work; PreMessLoad opens it for itself
 * under another account and closes it again.
 */
#include "CadminADO.h"
#include "AppPaths.h"
#include "CIniFile.h"
#include <QFileInfo>
#include "CStatusBar.h"
#include "HuFormat.h"
#include "SystemParams.h"
#include "UiServices.h"

#include <QRegularExpression>
#include <QTimer>
#include <utility>

namespace {

// Quotes an attribute value that would otherwise end or split the attribute.
QString attr(const QString &v)
{
    // Plain values pass unchanged; one with a separator or brace is wrapped in braces.
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('=')) || v.contains(QLatin1Char('{'))
        || v.contains(QLatin1Char('}'))) {
        QString e = v;
        // A single closing brace would end the quoted value early, so it is doubled: a;b}c becomes
        // {a;b}}c}.
        e.replace(QLatin1Char('}'), QStringLiteral("}}"));
        return QLatin1Char('{') + e + QLatin1Char('}');
    }
    return v;
}

// A password written into the server connection string is left out as the typed one is.
QString withoutPassword(const QString &conninfo)
{
    // Keyword form. The value is either quoted, with backslash escapes, or runs to the next white
    // space. Group 1 is put back, so "password=abc host=x" becomes "password= host=x".
    static const QRegularExpression keyword(
        QStringLiteral("(\\bpassword\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'?|[^\\s]*)"), QRegularExpression::CaseInsensitiveOption);
    // URL form: the user name and the @ are kept and only what stands between the colon and the @
    // goes, so "://u:abc@h" becomes "://u:@h".
    static const QRegularExpression url(QStringLiteral("(://[^:/@?#\\s]*:)[^@/?#\\s]*(@)"));
    static const QRegularExpression query(QStringLiteral("([?&]password=)[^&#\\s]*"), QRegularExpression::CaseInsensitiveOption);
    QString s = conninfo;
    s.replace(keyword, QStringLiteral("\\1"));
    s.replace(url, QStringLiteral("\\1\\2"));
    s.replace(query, QStringLiteral("\\1"));
    return s;
}
}

// The order of the tests matters: the parameters are built again only after the connection says
// the call was stale. A command that did not come from MakeCommand has no m_rebuild, so its first
// failure is final.
bool CCommand::rebuilt() { return m_cnn.callStale() && m_rebuild && m_rebuild(*this); }

bool CCommand::Execute(DbRows *rows)
{
    if (m_cnn.call(CommandText, Parameters, rows))
        return true;
    // The catalogue changed since the command was made: made afresh, once.
    return rebuilt() && m_cnn.call(CommandText, Parameters, rows);
}

bool CCommand::ExecuteText(DbTextSink *sink, int firstRows)
{
    if (m_cnn.callText(CommandText, Parameters, sink, firstRows))
        return true;
    // One retry at most, as in Execute; a failure for another reason than a stale call is returned
    // at once.
    return rebuilt() && m_cnn.callText(CommandText, Parameters, sink, firstRows);
}

// A grid fill being read: the rows go into the grid as FillGrid writes
// them, and the end is told as FillGrid would return.
class CadminADO::GridRead final : public DbTextSink
{
public:
    // Grid and owner are held by reference and must outlive the read, which may go on after
    // FillGridStart has returned. The query name is copied, because the error text may need it
    // later.
    GridRead(CadminADO &ado, IGridSink &grid, const QString &query, std::function<void(int)> done)
        : m_ado(ado), m_grid(grid), m_query(query), m_done(std::move(done))
    {
    }
    void columns(const QStringList &names) override
    {
        // One column more than the result has, as column 0 is the header: 3 result columns make 4
        // grid columns.
        m_grid.setColCount(int(names.size()) + 1);
        m_grid.setWindowBackground();
    }
    // The counter is raised before use, so the first data row goes to grid row 1 and m_rows is
    // also the number of rows so far.
    void row(const QStringView *cells, int count) override { m_grid.setRow(++m_rows, cells, count); }
    void ended(End how) override
    {
        // After a failure the count told is 0, even if some rows already reached the grid.
        if (how == End::Failed) {
            m_ado.ErrorLog(m_ado.devText("FillGrid", m_query), m_query);
            m_rows = 0;
        }
        m_ado.serverHalt();
        // The callback is moved out before it runs, so it runs at most once. It may start another
        // fill, which replaces m_gridRead and destroys this reader; the local copy survives that,
        // and no member is touched after the call. A cancelled read drops the callback without
        // calling it.
        if (auto done = std::exchange(m_done, {}); done && how != End::Cancelled)
            done(m_rows);
    }
    // The fill could not start; that was reported.
    void failed()
    {
        m_ado.serverHalt();
        // Does nothing if ended() has already used up the callback, so a start that fails after
        // reporting its end does not tell the caller twice.
        if (auto done = std::exchange(m_done, {}))
            done(0);
    }

private:
    CadminADO &m_ado;
    IGridSink &m_grid;
    QString m_query;
    std::function<void(int)> m_done;
    int m_rows = 0;
};

CadminADO::CadminADO(CIniFile &ini, CLoginStruct &login, CStatusBar &bar)
    : m_ini(ini), m_login(login), m_bar(bar)
{
    // The text is stored as well as shown, because serverHalt writes it to the panel again after
    // each call of the same step. The zero timer fires only when control is back in the event
    // loop, which marks the end of the step.
    m_cnn.setReconnectNotice([this](const QString &text) {
        m_reconnected = text;
        m_bar.St2(text);
        // A step makes several calls; the note outlives them, until the program is idle again.
        QTimer::singleShot(0, &m_noteTimerOwner, [this] { m_reconnected.clear(); });
    });
    const QString folder = AppPaths::dataFolder();
    DbName = m_ini.IniGet(QStringLiteral("Connect"), QStringLiteral("DEFAULT_DB_NAME"),
                          AppPaths::joinPath(folder, QStringLiteral("Data/Proc.Mdb")));
    DbPerm = m_ini.IniGet(QStringLiteral("Connect"), QStringLiteral("DEFAULT_DB_PERM"),
                          AppPaths::joinPath(folder, QStringLiteral("Data/Rovovir.Mdw")));
    OdbcDsn = m_ini.IniGet(QStringLiteral("Connect"), QStringLiteral("ODBCDSN"), QStringLiteral("Rovovir"));
    // These four stay text as they were read; nothing here checks that they are numbers.
    G_REZSI = m_ini.IniGet(QStringLiteral("ArakBer"), QStringLiteral("G_REZSI"), QStringLiteral("15"));
    G_BERSZORZO = m_ini.IniGet(QStringLiteral("ArakBer"), QStringLiteral("G_BERSZORZO"), QStringLiteral("8"));
    G_M2AR = m_ini.IniGet(QStringLiteral("ArakBer"), QStringLiteral("G_M2AR"), QStringLiteral("783"));
    G_AFA = m_ini.IniGet(QStringLiteral("ArakBer"), QStringLiteral("G_AFA"), QStringLiteral("25"));
}

// The order matters. The command refers to m_cnn and goes first; the connection is closed while
// the grid reader still exists, so a read still open finds its sink alive. Left to the members'
// own destruction, m_gridRead would go before m_cnn, as it is declared later.
CadminADO::~CadminADO()
{
    m_command.reset();
    m_cnn.close();
    m_gridRead.reset();
}

// Opens nothing and cannot fail; the connection is opened by Login.
bool CadminADO::Init()
{
    m_bar.ServerGo();
    serverHalt();
    return true;
}

QString CadminADO::DriverName()
{
    return m_ini.IniGet(QStringLiteral("Connect"), QStringLiteral("DRIVER"), DefaultDriver());
}

// Meant for messages: pwd is left empty and a password inside DbName is cut out. The driver is not
// passed through attr, because it already carries its braces; quoting {SQLite3} again would give
// {{SQLite3}}}.
QString CadminADO::ConnectString(const QString &driver, const QString &user) const
{
    return QStringLiteral("DRIVER=") + driver + QStringLiteral(";uid=") + attr(user) + QStringLiteral(";pwd=")
           + QStringLiteral(";DBQ=") + attr(withoutPassword(DbName)) + QStringLiteral(";SystemDB=") + attr(DbPerm);
}

// Here DbName goes in whole, unlike in ConnectString, since these settings are what the connection
// is opened with.
DbConnection::Settings CadminADO::SettingsFor(const QString &driver, const QString &user, const QString &password) const
{
    DbConnection::Settings s;
    s.driver = driver;
    s.database = DbName;
    s.workgroup = DbPerm;
    s.user = user;
    s.password = password;
    return s;
}

// Returns 0 when connected. Otherwise it returns the button the user pressed in the message box,
// so that the caller can tell a wish to try again, or 1 when the failure was reported through
// ErrorLog.
qint16 CadminADO::Login()
{
    m_bar.ServerGo();
    m_command.reset();
    const QString driver = DriverName();
    if (m_cnn.open(SettingsFor(driver, UserName, Password))) {
        serverHalt();
        return 0;
    }
    Beep();
    // Stays -1 until an error with a message of its own is found. The first such error in the list
    // decides and the rest are not shown.
    int result = -1;
    for (const DbError &e : m_cnn.errors()) {
        if (e.nativeError == NativeCode::DriverUnusable) {
            const QString text = QStringLiteral("A specifikált adatbázis driver név hibás:   '") + driver + CR
                                 + QStringLiteral("Módosítás a   '") + QFileInfo(m_ini.IniFile()).absolutePath()
                                 + QStringLiteral("/'   könyvtárban   '") + QFileInfo(m_ini.IniFile()).fileName()
                                 + QStringLiteral("'   file-ben lehetséges!") + CR + CR
                                 + QStringLiteral("([connect] section, DRIVER=... )");
            result = MsgBox(text, Msg::Critical, Msg::OkOnly, QStringLiteral("Adatbázis hibaüzenet"));
            break;
        }
        if (e.nativeError == NativeCode::LoginRefused || e.nativeError == NativeCode::LoginRefusedAlt) {
            const QString text = QStringLiteral("Nem megfelelő felhasználói név vagy jelszó miatt a program nem ") + CR
                                 + QStringLiteral("tud beljelentkezni az adatbázis szerverre!!!") + CR + CR
                                 + QStringLiteral("Megpróbál újra beljelentkezni?");
            result = MsgBox(text, Msg::Exclamation, Msg::YesNo, QStringLiteral("Bejelentkezési hibaüzenet"));
            break;
        }
    }
    // No error was one of the known login failures, so the general report is used, with the
    // connect string in it.
    if (result < 0) {
        ErrorLog(QStringLiteral("( CAdminADO::Login() function )") + CR + QStringLiteral("Connect string:  '")
                     + ConnectString(driver, UserName) + QStringLiteral("' "),
                 QString());
        result = 1;
    }
    serverHalt();
    return qint16(result);
}

// The argument is not looked at: the answer is 15 for any object, the same as the default of
// CField::Permis.
quint8 CadminADO::Permis(const QString &) const { return 15; }

void CadminADO::serverHalt()
{
    m_bar.ServerHalt();
    // The reconnect note stays in the database panel until the next step's first call.
    if (!m_reconnected.isEmpty())
        m_bar.St2(m_reconnected);
}

void CadminADO::ConnectClose()
{
    m_command.reset();
    m_cnn.close();
}

// Shown by the next ErrorLog, and only if the connection has no errors of its own; ErrorLog then
// clears it. Set it just before reporting.
void CadminADO::SetProgramError(int number, const QString &description)
{
    m_errNumber = number;
    m_errDescription = description;
}

QString CadminADO::devText(const char *fn, const QString &sQry) const
{
    return QStringLiteral("( CAdminADO::") + QLatin1String(fn) + QStringLiteral("() function )") + CR
           + QStringLiteral("SQL string:  '") + sQry;
}

// Returns null after a failure that was already reported. The new command replaces m_command, but
// a caller holding the old pointer keeps the old command alive; it must not be run after this
// object is gone, as it refers to m_cnn.
std::shared_ptr<CCommand> CadminADO::MakeCommand(const QString &sQry, CFieldList &lstParameters)
{
    m_command.reset();
    auto cmd = buildCommand(sQry, lstParameters, false);
    if (!cmd)
        return nullptr;
    // The fields are captured by reference, so the caller's list must live as long as the command
    // may be run. The command comes in as an argument: capturing its shared pointer would make it
    // own itself and never be freed.
    cmd->m_rebuild = [this, sQry, &lstParameters](CCommand &c) {
        auto fresh = buildCommand(sQry, lstParameters, true);
        if (!fresh)
            return false;
        // Only the parameters are exchanged. If building fails, the command keeps its old ones and
        // the retry is given up.
        c.Parameters = fresh->Parameters;
        return true;
    };
    m_command = cmd;
    return cmd;
}

// The parameters as the connection knows them from the catalogue; the call
// checks them against the catalogue query, which runs with it. fromCatalogue:
// straight from the catalogue query, after the call found them changed.
std::shared_ptr<CCommand> CadminADO::buildCommand(const QString &sQry, CFieldList &lstParameters, bool fromCatalogue)
{
    // Errors left from an earlier call would hide the program error set below, since ErrorLog
    // prefers the connection's errors.
    m_cnn.clearErrors();
    QList<ParamDecl> decl;
    bool ok = fromCatalogue ? m_cnn.catalogueParams(sQry, &decl) && m_cnn.hasQuery(sQry)
                            : m_cnn.declaredParams(sQry, &decl);
    auto cmd = std::make_shared<CCommand>(m_cnn);
    cmd->CommandText = sQry;
    // Parameters are appended in the order the query declares them, whatever the order of the
    // caller's fields. Fields the query does not declare are ignored; a declared one without a
    // field ends the build.
    for (int i = 0; ok && i < decl.size(); ++i) {
        CField *f = lstParameters.find(decl[i].name);
        if (!f) {
            SetProgramError(3265, QStringLiteral("A(z) '%1' paraméterhez nincs megfelelő mező a hívó gyűjteményében.")
                                      .arg(decl[i].name));
            ok = false;
            break;
        }
        // These two are filled in here and replace what the caller gave. The value is written into
        // the caller's own field, so it is still there after the call.
        const QString upper = f->Name.toUpper();
        if (upper == QLatin1String("LOGIN"))
            f->Value = m_login.Name;
        else if (upper == QLatin1String("ADATUM"))
            f->Value = Clock::today();
        CParameter p;
        p.Name = decl[i].name;
        // An empty text is sent as null. Only strings are tested, so a number 0 stays 0.
        const bool empty = f->Value.metaType().id() == QMetaType::QString && f->Value.toString().isEmpty();
        p.Value = empty ? QVariant() : f->Value;
        // A null variant that still carries a type becomes an invalid one, so that null has a
        // single form from here on.
        if (!p.Value.isValid() || p.Value.isNull())
            p.Value = QVariant();
        // A field with no type set is sent as text. Text also carries its length, 0 for null; the
        // other types leave Size alone.
        if (f->Tipus != FieldType::NotSet && f->Tipus != FieldType::Text) {
            p.Type = f->Tipus;
        } else {
            p.Type = FieldType::Text;
            p.Size = p.Value.isValid() ? HuFormat::valueText(p.Value).size() : 0;
        }
        cmd->Parameters.append(p);
    }
    if (!ok) {
        ErrorLog(devText("MakeCommand", sQry), sQry);
        return nullptr;
    }
    return cmd;
}

bool CadminADO::Exec(const QString &sQry, CFieldList &lstParameters)
{
    m_bar.ServerGo();
    auto cmd = MakeCommand(sQry, lstParameters);
    if (!cmd || !cmd->Execute(nullptr)) {
        ErrorLog(devText("Exec", sQry), sQry);
        serverHalt();
        return false;
    }
    serverHalt();
    return true;
}

// When the call itself fails, its errors stay on the connection. Ask LastErrorIsConcurrentChange
// and call ReportExecFailure before anything else runs: MakeCommand, BeginTrans, CommitTrans and
// RollbackTrans all clear them.
bool CadminADO::ExecQuiet(const QString &sQry, CFieldList &lstParameters)
{
    m_bar.ServerGo();
    auto cmd = MakeCommand(sQry, lstParameters);
    const bool ok = cmd && cmd->Execute(nullptr);
    if (!cmd)
        ErrorLog(devText("Exec", sQry), sQry);
    serverHalt();
    return ok;
}

void CadminADO::ReportExecFailure(const QString &sQry)
{
    ErrorLog(devText("Exec", sQry), sQry);
}

bool CadminADO::LastErrorIsConcurrentChange() const
{
    for (const DbError &e : m_cnn.errors())
        if (e.nativeError == NativeCode::ConcurrentChange)
            return true;
    return false;
}

int CadminADO::BeginTrans()
{
    m_cnn.clearErrors();
    const int before = m_cnn.transactionLevel();
    const int level = m_cnn.beginTransaction();
    // Success is judged by the depth: with one transaction open, a savepoint that began raises it
    // from 1 to 2. An unchanged depth means nothing was begun, though the returned level may still
    // be above 0.
    m_transOk = level > before;
    if (!m_transOk)
        ErrorLog(QStringLiteral("( CAdminADO::BeginTrans() function )"), QString());
    serverHalt();
    return level;
}

// The return value is always 0; ask LastTransOk for the outcome.
int CadminADO::CommitTrans()
{
    m_cnn.clearErrors();
    m_transOk = m_cnn.commit();
    // A transaction that a failed statement already spoiled was reported then.
    if (!m_transOk && !m_cnn.errors().isEmpty())
        ErrorLog(QStringLiteral("( CAdminADO::CommitTrans() function )"), QString());
    // Messages kept during the transaction appear now if this ended the outermost one and no lock
    // or collector is left. After an inner commit they go on waiting.
    flushNotices();
    return 0;
}

// Returns 0 in any case and reports no refusal itself; LastTransOk tells. The errors of the
// statement that led here are cleared first, so read them before.
int CadminADO::RollbackTrans()
{
    m_cnn.clearErrors();
    m_transOk = m_cnn.rollback();
    flushNotices();
    return 0;
}

void CadminADO::Tell(const QString &text, Msg::Icon icon, const QString &title)
{
    // The same words twice in one step tell the user nothing new.
    const Notice n{text, title, icon};
    // Compared only with messages still waiting; once shown, the same words can be told again.
    if (!m_notices.contains(n))
        m_notices.append(n);
    flushNotices();
}

void CadminADO::flushNotices()
{
    if (m_collecting > 0 || Held() || m_notices.isEmpty())
        return;
    // The list is emptied before showing, so a message told while the dialogs are up starts a new
    // list and those on screen are not shown twice.
    const Notices shown = std::exchange(m_notices, {});
    ShowNotices(shown);
}

// Must be paired with LockReleased: one that is never released keeps Held() true and holds back
// the messages told from then on.
void CadminADO::LockTaken()
{
    ++m_locks;
    DbHolds::enter();
}

void CadminADO::LockReleased()
{
    // A release without a matching LockTaken is ignored, which keeps the count from going below 0
    // and DbHolds from being left more often than entered.
    if (m_locks <= 0)
        return;
    --m_locks;
    DbHolds::leave();
    flushNotices();
}

// Remembers how many messages were waiting before the unit began; those belong to someone else.
// The list cannot shrink below that mark through flushNotices, which does nothing while a
// collector lives. Nested collectors must end in reverse order.
NoticeCollector::NoticeCollector(CadminADO &ado) : m_ado(ado), m_from(ado.m_notices.size())
{
    ++m_ado.m_collecting;
}

NoticeCollector::~NoticeCollector()
{
    // Lowered before the flush, which would otherwise still see this collector and show nothing.
    // With an outer collector alive, the messages pass on to it.
    --m_ado.m_collecting;
    m_ado.flushNotices();
}

// With 2 messages waiting at the start and 3 told since, m_from is 2: the last 3 are returned and
// the first 2 stay. A second take returns only what came after the first.
Notices NoticeCollector::take()
{
    Notices mine = m_ado.m_notices.mid(m_from);
    m_ado.m_notices.resize(m_from);
    return mine;
}

bool CadminADO::FirstCell(const QString &sQry, CFieldList &lstParams, QVariant *value, bool *found)
{
    CArray a;
    const int n = FillArray(sQry, lstParams, a);
    // FillArray leaves the array empty when there is no row, hence the size tests. A row whose
    // first cell is null still counts as found.
    const bool row = n > 0 && !a.isEmpty() && !a[0].isEmpty();
    *value = row ? a[0][0] : QVariant();
    if (found)
        *found = row;
    // No row is a success; only the -1 of a failed call gives false.
    return n >= 0;
}

bool CadminADO::runRows(const QString &sQry, CFieldList &lstParams, const char *fn, DbRows *rows, bool report)
{
    auto cmd = MakeCommand(sQry, lstParams);
    if (!cmd || !cmd->Execute(rows)) {
        if (report)
            ErrorLog(devText(fn, sQry), sQry);
        return false;
    }
    return true;
}

bool CadminADO::FillSection(const QString &sQry, CFieldList &lstParams, IKodSink &oSection)
{
    m_bar.ServerGo();
    DbRows rows;
    bool ok = runRows(sQry, lstParams, "FillSection", &rows, true);
    // A code list has a key and an optional name; a wider result is refused without a message.
    if (ok && rows.columns.size() > 2) {
        serverHalt();
        return false;
    }
    // Stops at the first bad row. Entries added before it stay in the section, so after false the
    // list may be partly filled.
    for (int i = 0; ok && i < rows.rows.size(); ++i) {
        const auto &r = rows.rows[i];
        if (!r.value(0).isValid()) {
            SetProgramError(94, QStringLiteral("A kódlista értéke üres (null)."));
            ok = false;
        } else {
            const QString ertek = HuFormat::valueText(r.value(0));
            // A one-column result gives entries with an empty name.
            const QString nev = rows.columns.size() > 1 ? HuFormat::valueText(r.value(1)) : QString();
            if (!oSection.Add(ertek, nev)) {
                SetProgramError(457, QStringLiteral("A kulcs már szerepel a kódlistában: '%1'").arg(ertek));
                ok = false;
            }
        }
        if (!ok)
            ErrorLog(devText("FillSection", sQry), sQry);
    }
    serverHalt();
    return ok;
}

int CadminADO::FillGrid(const QString &sQry, CFieldList &lstParams, IGridSink &oGrid)
{
    int rows = 0;
    // The callback writes to a local variable, so the read must have ended before this returns;
    // that is why it asks for no early stop with first = 0. A failed fill and an empty result both
    // give 0.
    FillGridStart(sQry, lstParams, oGrid, 0, [&rows](int n) { rows = n; });
    return rows;
}

void CadminADO::FillGridStart(const QString &sQry, CFieldList &lstParams, IGridSink &oGrid, int first,
                              std::function<void(int rows)> done)
{
    // A newer fill replaces the one still being read.
    m_cnn.cancelRead();
    m_bar.ServerGo();
    // The old reader is destroyed here, which is allowed only because cancelRead has detached the
    // connection from it. The new one is owned by the member, not by this call, as GridReadMore
    // goes on feeding it later.
    m_gridRead = std::make_unique<GridRead>(*this, oGrid, sQry, std::move(done));
    GridRead *read = m_gridRead.get();
    auto cmd = MakeCommand(sQry, lstParams);
    if (!cmd || !cmd->ExecuteText(read, first)) {
        ErrorLog(devText("FillGrid", sQry), sQry);
        read->failed();
    }
}

// Returns the number of rows, 0 for none and -1 for a failed call. In the last two cases sOut
// keeps what it held before.
int CadminADO::FillArray(const QString &sQry, CFieldList &lstParams, CArray &sOut)
{
    m_bar.ServerGo();
    DbRows rows;
    if (!runRows(sQry, lstParams, "FillArray", &rows, true)) {
        serverHalt();
        return -1;
    }
    if (rows.rows.isEmpty()) {
        serverHalt();
        return 0;
    }
    const int cols = rows.columns.size();
    // The result comes by rows and is turned into columns: 2 columns and 3 rows make 2 vectors of
    // 3, and out[1][2] is the second column of the third row.
    CArray out(cols, QVector<QVariant>(rows.rows.size()));
    for (int r = 0; r < rows.rows.size(); ++r)
        for (int c = 0; c < cols; ++c)
            out[c][r] = rows.rows[r][c];
    sOut = std::move(out);
    serverHalt();
    return rows.rows.size();
}

bool CadminADO::copyFields(const DbRows &rows, const QVector<QVariant> &row, CFieldList &lstFields,
                           const QString &sQry, const char *fn)
{
    // Every destination field must be a column of the result; nothing is copied otherwise.
    QVector<int> cols;
    // Names are matched without regard to case, and the first of several columns with the same
    // name wins. The columns found are kept in field order for the copy below.
    for (const CField &f : lstFields) {
        int c = -1;
        for (int i = 0; i < rows.columns.size() && c < 0; ++i)
            if (rows.columns[i].compare(f.Name, Qt::CaseInsensitive) == 0)
                c = i;
        if (c < 0) {
            SetProgramError(3265, QStringLiteral("A(z) '%1' mező nem szerepel a lekérdezés eredményében.").arg(f.Name));
            ErrorLog(devText(fn, sQry), sQry);
            return false;
        }
        cols.append(c);
    }
    // Only Value is replaced; the field's name, type and size stay.
    for (int i = 0; i < lstFields.size(); ++i)
        lstFields.at(i).Value = row[cols[i]];
    return true;
}

// Returns false both for a failure and for no row; m_loadFailed tells them apart until the next
// load. Without a row lstFields is left as it was. The whole result is read even though one row is
// used, so a query giving many rows is costly here.
bool CadminADO::loadRecord(const QString &sQry, CFieldList &lstParams, CFieldList &lstFields, bool last)
{
    m_bar.ServerGo();
    m_loadFailed = false;
    DbRows rows;
    const char *fn = last ? "LoadLastRecord" : "LoadFirstRecord";
    bool ok = runRows(sQry, lstParams, fn, &rows, true);
    if (ok && !rows.rows.isEmpty())
        ok = copyFields(rows, last ? rows.rows.last() : rows.rows.first(), lstFields, sQry, fn);
    m_loadFailed = !ok;
    serverHalt();
    return ok && !rows.rows.isEmpty();
}

bool CadminADO::LoadFirstRecord(const QString &sQry, CFieldList &lstParams, CFieldList &lstFields)
{
    return loadRecord(sQry, lstParams, lstFields, false);
}

bool CadminADO::LoadLastRecord(const QString &sQry, CFieldList &lstParams, CFieldList &lstFields)
{
    return loadRecord(sQry, lstParams, lstFields, true);
}

QString WageMonthClosedText()
{
    return QStringLiteral("A munka regisztráció napja lezárt bérhónapba esik!") + CR
           + QStringLiteral("Lezárt hónap munka regisztrációja nem vehető fel, nem módosítható és nem törölhető; ")
           + QStringLiteral("a hónap zárását rendszergazda oldhatja fel.");
}

void CadminADO::ErrorLog(const QString &ErrorString, const QString &sQry)
{
    Beep();
    // Works on its own copy, because Tell may open a dialog, and what runs meanwhile may change
    // the connection's errors.
    const QList<DbError> errors = m_cnn.errors();
    for (const DbError &e : errors) {
        QString title = QStringLiteral("Adatbázis üzenet");
        QString text;
        if (e.nativeError == NativeCode::Duplicate) {
            text = QStringLiteral("Az adatbázisban van már ilyen tétel!") + CR + QStringLiteral("A felvitel nem történt meg!");
        } else if (e.nativeError == NativeCode::Related) {
            title = QStringLiteral("Referencia, integritás megsértése");
            text = QStringLiteral("Ehhez a tételhez létezik kapcsolódó adat a rendszerben!") + CR
                   + QStringLiteral("Előbb erre a tételre való hivatkozást szüntesse meg!") + CR + CR
                   + QStringLiteral("Az Ön által kért művelet nem hajtódott végre.");
        } else if (e.nativeError == NativeCode::Busy) {
            text = QStringLiteral("Az adatbázist egy másik munkaállomás éppen zárolja, ezért a művelet most nem hajtható végre.")
                   + CR + QStringLiteral("Semmi sem került mentésre; próbálja újra néhány másodperc múlva.");
        } else if (e.nativeError == NativeCode::ConnectionLost) {
            text = e.description;
        } else if (e.nativeError == NativeCode::ConcurrentChange) {
            text = QStringLiteral("Egy másik munkaállomás közben ugyanezeket az adatokat módosította, ezért a művelet nem hajtható végre.")
                   + CR + QStringLiteral("Semmi sem változott; próbálja újra!");
        } else if (e.nativeError == NativeCode::TextTooLong || e.nativeError == NativeCode::TextHasNul) {
            text = e.description + CR + QStringLiteral("Az Ön által kért művelet nem hajtódott végre.");
        } else if (e.nativeError == NativeCode::WageMonthClosed) {
            title = QStringLiteral("Bérzárás");
            text = WageMonthClosedText() + CR + QStringLiteral("Az Ön által kért művelet nem hajtódott végre.");
        } else if (e.nativeError == NativeCode::NoPermission) {
            title = QStringLiteral("Adatbázis jogosultsági üzenet");
            // The verb is the three letters after the four of "rpc_": a name starting with rpc_Upd
            // gives Upd. Other names, and an empty sQry, fall to the general message.
            const QString verb = sQry.startsWith(QLatin1String("rpc_")) ? sQry.mid(4, 3) : QString();
            if (verb == QLatin1String("Upd"))
                text = QStringLiteral("Nincs módosításhoz jogosultsága!") + CR + QStringLiteral("A módosítás nem történt meg!");
            else if (verb == QLatin1String("Ins"))
                text = QStringLiteral("Nincs felvitelhez jogosultsága!") + CR + QStringLiteral("A felvitel nem történt meg!");
            else if (verb == QLatin1String("Del"))
                text = QStringLiteral("Nincs törléshez jogosultsága!") + CR + QStringLiteral("A törlés nem történt meg!");
            else
                text = QStringLiteral("Nincs jogosultsága a művelet végrehajtására!");
        } else {
            text = QStringLiteral("Hibakód: ") + QString::number(e.number) + CR + e.description + CR + CR
                   + QStringLiteral("(NativeError: ") + QString::number(e.nativeError) + QStringLiteral(")") + CR + CR
                   + ErrorString;
        }
        Tell(text, Msg::Exclamation, title);
    }
    // The program's own error is shown only when the connection has none.
    if (errors.isEmpty()) {
        const QString text = QStringLiteral("Hibakód: ") + QString::number(m_errNumber) + QStringLiteral("  ") + CR
                             + m_errDescription + CR + CR + ErrorString;
        Tell(text, Msg::Critical, QStringLiteral("Fejlesztői hibaüzenet"));
    }
    // Cleared even if it was not shown, so that an old program error does not turn up in a later
    // report.
    m_errNumber = 0;
    m_errDescription.clear();
}

// Loads the labels and system parameters under the label account, before the user logs in. Returns
// 0 when the connection could not be opened, without a message, and 1 otherwise.
qint16 CadminADO::PreMessLoad()
{
    const QString driver = DriverName();
    const QString user = m_ini.IniGet(QStringLiteral("Connect"), QStringLiteral("LABEL_UID"), QStringLiteral("cimke"));
    const QString pwd = m_ini.IniGet(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"), QString());
    m_command.reset();
    if (!m_cnn.open(SettingsFor(driver, user, pwd)))
        return 0;
    m_labels.Load(*this);
    LoadSystemParams(*this);
    // The label account must not stay connected; Login opens the connection again with the user's
    // own.
    ConnectClose();
    return 1;
}
