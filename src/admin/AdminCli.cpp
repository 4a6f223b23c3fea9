#include "AdminCli.h"
#include "AccountMigration.h"
#include "Accounts.h"
#include "CIniFile.h"
#include "CStatusBar.h"
#include "CReport.h"
#include "CadminADO.h"
#include "DbInstaller.h"
#include "HuFormat.h"
#include "ReportFile.h"
#include "ReportPrinting.h"
#include "SystemParams.h"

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
    "A jelszavakat a szabványos bemenet sorai adják (terminálon a program bekéri őket).\n";

struct Options
{
    QString ini;
    QString as = QStringLiteral("ADMIN");
    QString serverAdmin;
    bool demo = false;
    QStringList words;
};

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
            tcgetattr(STDIN_FILENO, &saved);
            termios quiet = saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        }
        const QString line = m_in.readLine();
        if (tty) {
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
            m_err << "\n" << Qt::flush;
        }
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

bool parse(const QStringList &args, Options *o, QTextStream &err)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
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
        } else if (a == QLatin1String("--demo")) {
            o->demo = true;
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

QString cell(const QVariant &v)
{
    QString s = HuFormat::valueText(v);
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
            if (previous.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
                return w;
            if (first.isEmpty())
                first = w;
        }
        previous = w;
    }
    if (!first.isEmpty())
        return first;
    return column == column.toLower() ? column.toUpper() : column;
}

bool readPassword(const QString &user, Session &session, QTextStream &err, QString *pwd)
{
    if (session.password(QStringLiteral("%1 jelszava").arg(user), pwd))
        return true;
    err << "Hiányzik a(z) " << user << " jelszava a bemenetről.\n";
    return false;
}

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
            if (outcome == AccountMigration::Outcome::Failed) {
                err << "A korábbi változat fiókjainak átvitele nem sikerült, az adatbázis változatlan: " << why << "\n";
                return 1;
            }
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
    out << "Az adatbázis sémaváltozata: " << DbInstaller::ShippedVersion() << ".\n";
    return 0;
}

int cmdUser(const Options &o, CadminADO &ado, CLoginStruct &data, Session &session, QTextStream &out, QTextStream &err)
{
    const QString verb = o.words.value(1);
    const QString name = o.words.value(2);
    const bool add = verb == QLatin1String("add");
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
    const bool readable = ReportFile::read(ReportFilePath(code), &def, &fault);
    if (readable) {
        QList<ParamDecl> decl;
        if (ado.GetCnn().catalogueParams(def.query, &decl))
            for (const ParamDecl &d : decl) {
                CField f;
                f.Name = d.name;
                f.Tipus = d.type;
                f.Value = given.contains(d.name) ? given.value(d.name) : QVariant(QString());
                params.add(f);
            }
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

} // namespace

bool AdminNeedsGui(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--ini" || a == "--as" || a == "--server-admin")
            ++i;
        else if (!a.startsWith('-'))
            return a == "report";
    }
    return false;
}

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
    err << kUsage;
    return 2;
}
