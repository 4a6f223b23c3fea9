/*
 * Runs the administration commands for one database: creation, upgrade, accounts, named queries,
 * PDF reports, backup, restore and the move to a server. RunAdmin parses the arguments into
 * Options, opens the settings file and hands control to one cmd function, which checks its words,
 * reads passwords through Session, does the work and prints the result. Results go to out, while
 * prompts, errors and progress go to err, so out can be piped. The exit code is 0 for success, 1
 * when a password or the work fails, and 2 for wrong arguments. Passwords are consumed line by
 * line, so a script must supply them in the order its command asks.
 */
#include "AdminCli.h"
#include "AccountMigration.h"
#include "Accounts.h"
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CReport.h"
#include "CadminADO.h"
#include "DbInstaller.h"
#include "HuFormat.h"
#include "Operations.h"
#include "ReportFile.h"
#include "ReportPrinting.h"
#include "SystemParams.h"
#include "Workgroup.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

const char *kUsage =
    "Használat:\n"
    "  zaveduve-admin --ini FILE create [--demo] [--server-admin NAME]\n"
    "  zaveduve-admin --ini FILE upgrade [--as NAME]\n"
    "  zaveduve-admin --ini FILE user add NAME admin|office|readonly [--as NAME]\n"
    "  zaveduve-admin --ini FILE user passwd NAME [--as NAME]\n"
    "  zaveduve-admin --ini FILE user del NAME [--as NAME]\n"
    "  zaveduve-admin --ini FILE call USER QUERY [NAME=VALUE ...]\n"
    "  zaveduve-admin --ini FILE report USER REPORT OUT.pdf [NAME=VALUE ...]\n"
    "  zaveduve-admin --ini FILE backup DEST [--as NAME]\n"
    "  zaveduve-admin --ini FILE restore SRC [--replace] [--as NAME]\n"
    "  zaveduve-admin --ini FILE migrate --to SERVER.ini [--server-admin NAME] [--as NAME]\n"
    "A jelszavakat a szabványos bemenet sorai adják (terminálon a program bekéri őket).\n";

// words keeps whatever is not a known option, in the order given: words[0] is the command and its
// own arguments follow, so "user add X office" makes four words. The call and report commands log
// in as words[1] and do not use the as field.
struct Options
{
    QString ini;
    QString as = QStringLiteral("ADMIN");
    QString serverAdmin;
    QString to;
    bool demo = false;
    bool replace = false;
    QStringList words;
};

// One Session serves the whole run, because the text stream reads ahead and a second reader on the
// same input could miss lines. Both streams are held by reference and must outlive it.
class Session
{
public:
    Session(QTextStream &in, QTextStream &err) : m_in(in), m_err(err) {}

    // One password line; on a terminal the prompt is shown and echo is off.
    bool password(const QString &prompt, QString *out)
    {
        const bool tty = isatty(STDIN_FILENO);
        termios saved{};
        if (tty) {
            m_err << prompt << ": " << Qt::flush;
            // The terminal state is saved before the change so that exactly the same state can be
            // put back. Only the ECHO bit is cleared, so line editing keeps working while the
            // password is typed.
            tcgetattr(STDIN_FILENO, &saved);
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
        const QString line = m_in.readLine();
        if (tty) {
            // Echo is restored before the end-of-input check, so a failed read does not leave the
            // terminal silent. The user's Enter was not echoed either, which is why a newline is
            // written here.
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
            m_err << "\n" << Qt::flush;
        }
        // A null string means the input has ended, while a blank line is empty but not null and
        // counts as read. cmdMigrate depends on the difference: a blank line locks one account,
        // the end of input stops further reading.
        if (line.isNull())
            return false;
        *out = line;
        return true;
    }

    // A new password: asked twice on a terminal, must not be empty.
    bool newPassword(const QString &prompt, QString *out)
    {
        if (!password(prompt, out) || out->isEmpty()) {
            m_err << "Hiányzó vagy üres jelszó.\n";
            return false;
        }
        // Piped input carries a new password once. Asking again there would swallow the line meant
        // for the next question.
        if (isatty(STDIN_FILENO)) {
            QString again;
            if (!password(prompt + QStringLiteral(" még egyszer"), &again) || again != *out) {
                m_err << "A két jelszó nem egyezik.\n";
                return false;
            }
        }
        return true;
    }

private:
    QTextStream &m_in;
    QTextStream &m_err;
};

// Options may stand before, between or after the words, and a repeated option keeps its last
// value. A false result makes RunAdmin print the usage text; that covers --help, a missing --ini
// and a command line without any word.
bool parse(const QStringList &args, Options *o, QTextStream &err)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // i is captured by reference, so taking a value also moves the loop past it. The name a
        // stays bound to the option itself, so the error message still shows the option.
        auto value = [&](QString *dst) {
            if (i + 1 >= args.size()) {
                err << "Hiányzik a(z) " << a << " értéke.\n";
                return false;
            }
            *dst = args[++i];
            return true;
        };
        if (a == QLatin1String("--ini")) {
            if (!value(&o->ini))
                return false;
        } else if (a == QLatin1String("--as")) {
            if (!value(&o->as))
                return false;
        } else if (a == QLatin1String("--server-admin")) {
            if (!value(&o->serverAdmin))
                return false;
        } else if (a == QLatin1String("--to")) {
            if (!value(&o->to))
                return false;
        } else if (a == QLatin1String("--demo")) {
            o->demo = true;
        } else if (a == QLatin1String("--replace")) {
            o->replace = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            return false;
        } else {
            o->words << a;
        }
    }
    if (o->ini.isEmpty()) {
        err << "Meg kell adni a beállítófájlt (--ini FILE).\n";
        return false;
    }
    return !o->words.isEmpty();
}

// Turns a value into one field of the tab-separated output, so that a row always stays on one line
// and its columns can be split at the tabs.
QString cell(const QVariant &v)
{
    QString s = HuFormat::valueText(v);
    // The backslash has to be doubled first, otherwise the backslashes added by the later
    // replacements would be doubled too. A real tab comes out as \t and a typed backslash followed
    // by t as \\t, so a reader can tell them apart.
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return s;
}

// A result column's name as the query's SQL writes it (the server folds
// unquoted names to lower case); names the SQL does not spell out, such as
// those of a "*", are the schema's upper-case ones.
QString declaredName(const QString &column, const QString &sql)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QString first;
    QString previous;
    for (auto it = word.globalMatch(sql); it.hasNext();) {
        const QString w = it.next().captured(0);
        if (w.compare(column, Qt::CaseInsensitive) == 0) {
            // A match right after AS is the alias and wins at once; otherwise the first spelling
            // found is used. For the column osszeg, "SELECT osszeg, Ar AS Osszeg" gives Osszeg,
            // although osszeg stands earlier.
            if (previous.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
                return w;
            if (first.isEmpty())
                first = w;
        }
        previous = w;
    }
    if (!first.isEmpty())
        return first;
    // Reached when the SQL does not contain the name or is empty. An all lower-case nev becomes
    // NEV, while a name with a capital letter in it, such as Nev, is kept as it came.
    return column == column.toLower() ? column.toUpper() : column;
}

bool readPassword(const QString &user, Session &session, QTextStream &err, QString *pwd)
{
    if (session.password(QStringLiteral("%1 jelszava").arg(user), pwd))
        return true;
    err << "Hiányzik a(z) " << user << " jelszava a bemenetről.\n";
    return false;
}

// The credentials go into both the shared login structure and the connection object before Login
// is called, whose zero result means success. It is separate from login so that cmdUpgrade can
// reuse a password it has already read.
bool loginWith(CadminADO &ado, CLoginStruct &data, const QString &user, const QString &pwd)
{
    data.Name = user;
    data.Pwd = pwd;
    ado.UserName = user;
    ado.Password = pwd;
    return ado.Login() == 0;
}

// Logs in through the connection object exactly as the program does.
bool login(CadminADO &ado, CLoginStruct &data, const QString &user, Session &session, QTextStream &err)
{
    QString pwd;
    return readPassword(user, session, err, &pwd) && loginWith(ado, data, user, pwd);
}

// Works straight from the settings file, with no login. Input order is the server administrator's
// password, if one was named, then the new ADMIN password; both are read before CreateDatabase, so
// a missing line ends the command before any work starts.
int cmdCreate(const Options &o, CIniFile &ini, Session &session, QTextStream &out, QTextStream &err)
{
    DbInstaller::ServerAdmin sa;
    if (!o.serverAdmin.isEmpty()) {
        sa.name = o.serverAdmin;
        if (!session.password(QStringLiteral("%1 (szerver adminisztrátor) jelszava").arg(sa.name), &sa.password)) {
            err << "Hiányzik a szerver adminisztrátor jelszava.\n";
            return 1;
        }
    }
    QString adminPwd;
    if (!session.newPassword(QStringLiteral("Az ADMIN új jelszava"), &adminPwd))
        return 1;
    QString error;
    QStringList staff;
    // The server administrator is passed as a null pointer when no name was given, not as an empty
    // structure. staff comes back with the demo accounts, which the closing message lists.
    if (!DbInstaller::CreateDatabase(ini, adminPwd, o.serverAdmin.isEmpty() ? nullptr : &sa, o.demo, &error, &staff)) {
        err << "Az adatbázis létrehozása nem sikerült: " << error << "\n";
        return 1;
    }
    out << "Az adatbázis elkészült" << (o.demo ? " (bemutató adatokkal)" : "") << ".\n";
    if (!staff.isEmpty())
        out << "A bemutató dolgozók fiókjai (irodai csoport): " << staff.join(QStringLiteral(", "))
            << ". Jelszavukat a 'user passwd NÉV' parancs állítja be.\n";
    return 0;
}

// The password is read once and then serves the probe, the account migration and the real login.
// The order matters: accounts first, then login, then the schema, because the schema upgrade runs
// on the logged-in connection.
int cmdUpgrade(const Options &o, CadminADO &ado, CLoginStruct &data, Session &session, QTextStream &out, QTextStream &err)
{
    QString pwd;
    if (!readPassword(o.as, session, err, &pwd))
        return 1;
    // A server database of the earlier build knows the administrator by its
    // old role only: its accounts move over first.
    const QString driver = ado.DriverName();
    if (DbConnection::engineFor(driver) == DbConnection::Engine::Postgres) {
        DbConnection probe;
        // The probe only finds out how the server answers this name and password. Nothing but a
        // refused login leads to the migration; any other connection error falls through to the
        // normal login below.
        if (!probe.open(ado.SettingsFor(driver, o.as, pwd)) && !probe.errors().isEmpty()
            && probe.errors().first().nativeError == NativeCode::LoginRefused) {
            const QString iniFile = ado.Ini().IniFile();
            const QString label = CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_UID"),
                                                             QStringLiteral("cimke"), 100, iniFile);
            const QString labelPwd = CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"),
                                                                QString(), 100, iniFile);
            QStringList notes;
            QString why;
            const auto outcome = AccountMigration::Migrate(ado.SettingsFor(driver, o.as, pwd), label, labelPwd, &notes, &why);
            // Only Failed stops the command. Every other outcome goes on to the login, which then
            // decides whether the account can be used.
            if (outcome == AccountMigration::Outcome::Failed) {
                err << "A korábbi változat fiókjainak átvitele nem sikerült, az adatbázis változatlan: " << why << "\n";
                return 1;
            }
            // The notes may quote commands with the placeholder "--ini FILE"; putting in the path
            // the user typed makes them ready to copy. n is a copy because replace changes the
            // string in place.
            for (QString n : std::as_const(notes))
                out << n.replace(QStringLiteral("--ini FILE"), QStringLiteral("--ini ") + o.ini) << "\n";
        }
    }
    if (!loginWith(ado, data, o.as, pwd))
        return 1;
    QString error;
    if (!DbInstaller::Upgrade(ado.GetCnn(), ado.DbPerm, &error)) {
        err << "A frissítés nem sikerült: " << error << "\n";
        return 1;
    }
    // An earlier build hashed the label account at full cost, paid at every start.
    if (DbConnection::engineFor(driver) == DbConnection::Engine::Sqlite) {
        const QString iniFile = ado.Ini().IniFile();
        const QString label = CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_UID"),
                                                         QStringLiteral("cimke"), 100, iniFile);
        const QString labelPwd = CIniFile::GetProfileString(QStringLiteral("Connect"), QStringLiteral("LABEL_PWD"),
                                                            QString(), 100, iniFile);
        // Without a stored label password there is nothing to rewrite, so the step is skipped. A
        // failure is only reported and the command still returns 0, since the schema upgrade has
        // already succeeded by then.
        if (!labelPwd.isEmpty() && !Workgroup::cheapenLabel(ado.DbPerm, label, labelPwd, &error))
            err << "A címke-fiók jelszavának átírása nem sikerült: " << error << "\n";
    }
    out << "Az adatbázis sémaváltozata: " << DbInstaller::ShippedVersion() << ".\n";
    return 0;
}

// Input order is the password of the account given by --as, then, for add and passwd, the new
// password of the named user. Arguments are checked before either is asked for.
int cmdUser(const Options &o, CadminADO &ado, CLoginStruct &data, Session &session, QTextStream &out, QTextStream &err)
{
    const QString verb = o.words.value(1);
    const QString name = o.words.value(2);
    const bool add = verb == QLatin1String("add");
    // The counts include the word "user" itself: "user add X office" has four words because of the
    // group, "user passwd X" and "user del X" have three. An extra word is refused, not ignored.
    if ((verb != QLatin1String("add") && verb != QLatin1String("passwd") && verb != QLatin1String("del"))
        || name.isEmpty() || (add && o.words.size() != 4) || (!add && o.words.size() != 3)) {
        err << kUsage;
        return 2;
    }
    if (add && o.words[3] == QLatin1String("label")) {
        err << "A címke-fiókot a create parancs kezeli.\n";
        return 2;
    }
    if (!login(ado, data, o.as, session, err))
        return 1;
    QString error;
    bool ok;
    if (verb == QLatin1String("del")) {
        ok = Accounts::RemoveUser(ado.GetCnn(), ado.DbPerm, name, &error);
    } else {
        QString pwd;
        if (!session.newPassword(QStringLiteral("%1 új jelszava").arg(name), &pwd))
            return 1;
        // The group in words[3] exists only for add, which the word count above has made sure of.
        // Both calls report their failure through the same error string.
        ok = add ? Accounts::AddUser(ado.GetCnn(), ado.DbPerm, name, o.words[3], pwd, &error)
                 : Accounts::SetPassword(ado.GetCnn(), ado.DbPerm, name, pwd, &error);
    }
    if (!ok) {
        err << error << "\n";
        return 1;
    }
    out << (verb == QLatin1String("add") ? "Felhasználó felvéve: " : verb == QLatin1String("del") ? "Felhasználó törölve: " : "Jelszó módosítva: ")
        << name << "\n";
    return 0;
}

// Prints a header line and then one line per row, tab-separated. A query that returns no columns
// prints nothing and still ends with 0.
int cmdCall(const Options &o, CadminADO &ado, CLoginStruct &data, Session &session, QTextStream &out, QTextStream &err)
{
    if (o.words.size() < 3) {
        err << kUsage;
        return 2;
    }
    const QString user = o.words[1];
    const QString query = o.words[2];
    CFieldList values;
    for (const QString &nv : o.words.mid(3)) {
        const int eq = nv.indexOf(QLatin1Char('='));
        // indexOf gives -1 without an equals sign and 0 when the name is empty, and both are
        // refused. The split is at the first sign, so "SZOVEG=a=b" sets SZOVEG to "a=b".
        if (eq <= 0) {
            err << "Hibás paraméter (NÉV=ÉRTÉK kell): " << nv << "\n";
            return 2;
        }
        values.add(nv.left(eq), nv.mid(eq + 1));
    }
    if (!login(ado, data, user, session, err))
        return 1;
    // Declared parameters that were not given go in empty.
    QList<ParamDecl> decl;
    // If the catalogue cannot list the parameters, the query simply runs with the values given on
    // the command line.
    if (ado.GetCnn().catalogueParams(query, &decl))
        for (const ParamDecl &d : decl)
            if (!values.contains(d.name))
                values.add(d.name, QString());
    auto cmd = ado.MakeCommand(query, values);
    if (!cmd)
        return 1;
    DbRows rows;
    if (!cmd->Execute(&rows)) {
        ado.ErrorLog(QStringLiteral("( CAdminADO::FillArray() function )") + QChar(13) + QStringLiteral("SQL string:  '") + query,
                     query);
        return 1;
    }
    if (!rows.columns.isEmpty()) {
        DbRows text;
        // The query's own SQL is fetched only to recover the spelling of the column names. If that
        // fails, sql stays empty and declaredName falls back to its upper-case rule, so the rows
        // are still printed.
        const QString sql = ado.GetCnn().execRaw(QStringLiteral("SELECT SqlText FROM MSysObjects WHERE Name = ?"), {query}, &text)
                                    && !text.rows.isEmpty()
                                ? text.rows[0][0].toString()
                                : QString();
        QStringList header;
        for (const QString &c : rows.columns)
            header << declaredName(c, sql);
        out << header.join(QLatin1Char('\t')) << "\n";
    }
    for (const auto &r : rows.rows) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << cell(v);
        out << cells.join(QLatin1Char('\t')) << "\n";
    }
    return 0;
}

// Renders a report to a PDF file through the program's own printing steps.
int cmdReport(const Options &o, CadminADO &ado, CLoginStruct &data, Session &session, QTextStream &out, QTextStream &err)
{
    if (o.words.size() < 4) {
        err << kUsage;
        return 2;
    }
    const QString user = o.words[1];
    const QString code = o.words[2];
    // The path is made absolute at once, so the printing step and the closing message name the
    // same file whatever the working directory is.
    const QString pdf = QFileInfo(o.words[3]).absoluteFilePath();
    CFieldList given;
    for (const QString &nv : o.words.mid(4)) {
        const int eq = nv.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            err << "Hibás paraméter (NÉV=ÉRTÉK kell): " << nv << "\n";
            return 2;
        }
        given.add(nv.left(eq), nv.mid(eq + 1));
    }
    if (!login(ado, data, user, session, err))
        return 1;
    LoadSystemParams(ado);

    // The values go in the order the report's query declares its parameters;
    // a missing or faulty report file is reported by the printing itself.
    ReportDefinition def;
    QString fault;
    CFieldList params;
    // When the definition cannot be read, params stays empty and the given values are not checked.
    // PrintReport is still called, with the report code standing in for the title.
    const bool readable = ReportFile::read(ReportFilePath(code), &def, &fault);
    if (readable) {
        QList<ParamDecl> decl;
        if (ado.GetCnn().catalogueParams(def.query, &decl))
            for (const ParamDecl &d : decl) {
                CField f;
                f.Name = d.name;
                f.Tipus = d.type;
                // A declared parameter that was not given becomes an empty string, so each one
                // keeps its place. With A, B and C declared and only C given, the list is A empty,
                // B empty, then C's value.
                f.Value = given.contains(d.name) ? given.value(d.name) : QVariant(QString());
                params.add(f);
            }
        // Catches mistyped names: a value whose name the query does not declare ends the command
        // before anything is printed.
        for (const CField &g : given)
            if (!params.contains(g.Name)) {
                err << "A(z) " << g.Name << " nem paramétere a(z) " << def.query << " lekérdezésnek.\n";
                return 2;
            }
    }
    CReport report(ado);
    report.Destination = CReport::Target::File;
    report.PrintFileName = pdf;
    if (!PrintReport(report, code, readable && !def.title.isEmpty() ? def.title : code, params))
        return 1;
    out << "A lista elkészült: " << pdf << " (" << report.LastPageCount() << " oldal)\n";
    return 0;
}

// Progress on the terminal: a bar that redraws itself, or, when the output is
// not a terminal, a line whenever the per cent reaches a new tenth.
class TerminalProgress : public Operations::Progress
{
public:
    // The test is on standard error, where the progress is written, independently of the standard
    // input test that Session makes for passwords.
    explicit TerminalProgress(QTextStream &err) : m_err(err), m_tty(isatty(STDERR_FILENO)) {}
    ~TerminalProgress() override { end(); }

    bool step(const QString &stage, const QString &item, qint64 done, qint64 total) override
    {
        // A total of zero or less counts as finished, which also avoids a division by zero. The
        // clamp keeps the bar between 0 and 30 marks even if done passes total: 3 of 8 gives 37
        // per cent, 11 marks and 19 dots.
        const int pct = total > 0 ? int(qBound(qint64(0), done * 100 / total, qint64(100))) : 100;
        const QString what = item.isEmpty() ? stage : stage + QLatin1Char(' ') + item;
        // A new stage or item ends the current bar line and starts over. The value -100 lies in a
        // different tenth from any real percentage, so the first step of each item is always
        // shown.
        if (what != m_what) {
            end();
            m_what = what;
            m_last = -100;
        }
        if (m_tty) {
            const int filled = pct * 30 / 100;
            // The carriage return draws over the previous bar, which works only if the text does
            // not get shorter. The label is therefore padded or cut to 32 characters and the
            // percentage is padded to three.
            m_err << "\r" << what.leftJustified(32, QLatin1Char(' '), true) << " ["
                  << QString(filled, QLatin1Char('#')) << QString(30 - filled, QLatin1Char('.')) << "] "
                  << QString::number(pct).rightJustified(3) << "%" << Qt::flush;
            m_open = true;
        } else if (pct / 10 != m_last / 10 || (pct == 100 && m_last != 100)) {
            m_err << what << ": " << pct << "%\n" << Qt::flush;
        }
        m_last = pct;
        return true;
    }

private:
    // Ends the line only if a bar is open on it, so calling it twice, or when output is not a
    // terminal, adds no blank line.
    void end()
    {
        if (m_open)
            m_err << "\n" << Qt::flush;
        m_open = false;
    }
    QTextStream &m_err;
    bool m_tty;
    bool m_open = false;
    QString m_what;
    int m_last = -100;
};

// The table-by-table comparison, as a table.
void printChecks(QTextStream &out, const QList<Operations::Check> &checks, const QString &before, const QString &after)
{
    // Starts at the length of the heading "Tábla" and grows to the longest table name, so the
    // first column fits them all.
    int w = 5;
    for (const auto &c : checks)
        w = qMax(w, int(c.table.size()));
    auto rowText = [&](const QString &a, const QString &b, const QString &c, const QString &d) {
        out << a.leftJustified(w + 2) << b.rightJustified(12) << "  " << c.rightJustified(12) << "  " << d << "\n";
    };
    rowText(QStringLiteral("Tábla"), before, after, QStringLiteral("Ellenőrzőösszeg"));
    out << QString(w + 2 + 12 + 2 + 12 + 2 + 15, QLatin1Char('-')) << "\n";
    // A negative row count is printed as a dash, not as a number.
    for (const auto &c : checks)
        rowText(c.table, c.rows < 0 ? QStringLiteral("-") : QString::number(c.rows),
                c.resultRows < 0 ? QStringLiteral("-") : QString::number(c.resultRows),
                c.equal() ? QStringLiteral("egyezik") : QStringLiteral("ELTÉR"));
}

// Does not log in through ado: the name and password go into the connection settings, and Backup
// works from those. The row total is added up from the per-table checks.
int cmdBackup(const Options &o, CadminADO &ado, Session &session, QTextStream &out, QTextStream &err)
{
    if (o.words.size() != 2) {
        err << kUsage;
        return 2;
    }
    QString pwd;
    if (!readPassword(o.as, session, err, &pwd))
        return 1;
    TerminalProgress progress(err);
    const Operations::Result r = Operations::Backup(ado.SettingsFor(ado.DriverName(), o.as, pwd), o.words[1], &progress);
    if (!r.ok) {
        err << "A mentés nem sikerült: " << r.error << "\n";
        return 1;
    }
    qint64 rows = 0;
    for (const auto &c : r.checks)
        rows += c.rows;
    out << "A mentés elkészült: " << r.path << "\n"
        << "Sémaváltozat: " << r.schemaVersion << ", " << r.checks.size() << " tábla, " << rows << " sor.\n";
    return 0;
}

int cmdRestore(const Options &o, CadminADO &ado, Session &session, QTextStream &out, QTextStream &err)
{
    if (o.words.size() != 2) {
        err << kUsage;
        return 2;
    }
    DbConnection::Settings s = ado.SettingsFor(ado.DriverName(), o.as, QString());
    // A missing embedded database has nobody to log in as yet.
    if (Operations::RestoreNeedsLogin(s) && !readPassword(o.as, session, err, &s.password))
        return 1;
    TerminalProgress progress(err);
    const Operations::Result r = Operations::Restore(QFileInfo(o.words[1]).absoluteFilePath(), s, o.replace, &progress);
    if (!r.ok) {
        err << "A visszaállítás nem sikerült: " << r.error << "\n";
        return 1;
    }
    out << "A visszaállítás kész: " << r.checks.size()
        << " tábla, mindegyik egyezik a mentés tartalomjegyzékével (sorok száma és ellenőrzőösszeg).\n";
    // schemaVersion is the version found in the backup, while ShippedVersion is the one this
    // program brings, so the message shows both sides of the upgrade.
    if (r.upgraded)
        out << "A mentés sémaváltozata " << r.schemaVersion << " volt; az adatbázis sémaváltozata most "
            << DbInstaller::ShippedVersion() << ".\n";
    return 0;
}

// Input order is the local password, the server administrator's password if named, then one line
// per account as listed. The source is opened before the later questions because the account list
// comes from it.
int cmdMigrate(const Options &o, CadminADO &ado, Session &session, QTextStream &out, QTextStream &err)
{
    if (o.words.size() != 1 || o.to.isEmpty()) {
        err << kUsage;
        return 2;
    }
    QString pwd;
    if (!readPassword(o.as, session, err, &pwd))
        return 1;
    Operations::Migration migration;
    QString error;
    if (!migration.openSource(ado.SettingsFor(ado.DriverName(), o.as, pwd), &error)) {
        err << "Az átköltözés nem kezdhető el: " << error << "\n";
        return 1;
    }
    QString serverPwd;
    if (!o.serverAdmin.isEmpty()
        && !session.password(QStringLiteral("%1 (szerver adminisztrátor) jelszava").arg(o.serverAdmin), &serverPwd)) {
        err << "Hiányzik a szerver adminisztrátor jelszava.\n";
        return 1;
    }
    const QList<Operations::Account> accounts = migration.accounts();
    QStringList listed;
    for (const auto &a : accounts)
        listed << QStringLiteral("%1 (%2)").arg(a.name, a.group);
    err << "A fiókok jelszavai a szerveren ebben a sorrendben (soronként egy; üres sor: a fiók zárolva marad,"
           " amíg a 'user passwd' jelszót nem ad neki; az ADMIN-é nem lehet üres):\n  "
        << listed.join(QStringLiteral(", ")) << "\n" << Qt::flush;
    QHash<QString, QString> passwords;
    bool more = true;
    // Suppose ADMIN is followed by two other accounts and the piped input has ADMIN's password, a
    // blank line and then ends. Only ADMIN enters the hash, and the other two are left without a
    // password.
    for (const auto &a : accounts) {
        const bool admin = a.name.compare(QStringLiteral("ADMIN"), Qt::CaseInsensitive) == 0;
        QString p;
        // ADMIN goes through newPassword even after the input has run out, so a missing password
        // for it stops the move before run is called. For the others, more turns false at the end
        // of input and no further prompts appear.
        if (admin) {
            if (!session.newPassword(QStringLiteral("Az ADMIN jelszava a szerveren"), &p))
                return 1;
        } else if (more) {
            more = session.password(QStringLiteral("%1 új jelszava (üres: zárolva)").arg(a.name), &p);
        }
        if (!p.isEmpty())
            passwords.insert(a.name, p);
    }
    CIniFile target(QFileInfo(o.to).absoluteFilePath());
    TerminalProgress progress(err);
    const Operations::Result r = migration.run(target, o.serverAdmin, serverPwd, passwords, &progress);
    if (!r.ok) {
        err << "Az átköltözés nem sikerült: " << r.error << "\n";
        return 1;
    }
    printChecks(out, r.checks, QStringLiteral("Sorok (helyi)"), QStringLiteral("Sorok (szerver)"));
    out << "Az átköltözés kész: minden tábla egyezik.\n";
    if (!r.notes.isEmpty())
        out << "Jelszó nélkül, zárolva maradt fiókok (a 'user passwd NÉV' ad nekik jelszót): " << r.notes.join(QStringLiteral(", "))
            << "\n";
    out << "A munkaállomások beállítófájlja ezentúl: " << target.IniFile() << "\n";
    return 0;
}

} // namespace

// Decides from the raw arguments, since main needs the answer before it creates the application
// object. The first word that is not an option is taken as the command.
bool AdminNeedsGui(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        // These options take a value, which has to be skipped: in "--ini report user" the word
        // report is a file name. Any option with a value added to parse must be added here too.
        if (a == "--ini" || a == "--as" || a == "--server-admin" || a == "--to")
            ++i;
        else if (!a.startsWith('-'))
            return a == "report";
    }
    return false;
}

// create is dispatched before the connection object is built; the other commands share one. An
// unknown command gets the usage text and 2.
int RunAdmin(const QStringList &args, QTextStream &in, QTextStream &out, QTextStream &err)
{
    Options o;
    if (!parse(args, &o, err)) {
        err << kUsage;
        return 2;
    }
    CIniFile ini(QFileInfo(o.ini).absoluteFilePath());
    Session session(in, err);
    const QString cmd = o.words.first();
    if (cmd == QLatin1String("create"))
        return cmdCreate(o, ini, session, out, err);

    // data and bar are declared before ado, which is constructed with them, so they are destroyed
    // after it.
    CLoginStruct data;
    CStatusBar bar;
    CadminADO ado(ini, data, bar);
    if (cmd == QLatin1String("upgrade"))
        return cmdUpgrade(o, ado, data, session, out, err);
    if (cmd == QLatin1String("user"))
        return cmdUser(o, ado, data, session, out, err);
    if (cmd == QLatin1String("call"))
        return cmdCall(o, ado, data, session, out, err);
    if (cmd == QLatin1String("report"))
        return cmdReport(o, ado, data, session, out, err);
    if (cmd == QLatin1String("backup"))
        return cmdBackup(o, ado, session, out, err);
    if (cmd == QLatin1String("restore"))
        return cmdRestore(o, ado, session, out, err);
    if (cmd == QLatin1String("migrate"))
        return cmdMigrate(o, ado, session, out, err);
    err << kUsage;
    return 2;
}
