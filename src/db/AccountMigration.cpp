/*
 * Moves a database from login roles and groups shared by the whole server to roles of its own.
 * Migrate first checks for the old layout, then does the work in one transaction: new groups,
 * accounts renamed or created anew, ownership and rights handed over, old groups dropped if no
 * other database uses them. Mover runs the statements and keeps the error text, while two
 * savepoints let optional steps fail without losing the rest. The old login role is dropped after
 * the commit, over a second connection.
 */
#include "AccountMigration.h"
#include "Accounts.h"
#include "Workgroup.h"

#include <QMap>
#include <libpq-fe.h>

namespace {

// PostgreSQL cuts longer identifiers to 63 bytes by default, so a longer name could end up naming
// another role. The limit is in bytes: an accented letter takes two in UTF-8.
constexpr int kMaxRoleBytes = 63;

QString oldGroup(const QString &group) { return QStringLiteral("zv_") + group; }

// The queries below write out four placeholders for each list of old groups, so
// Workgroup::groups() must give exactly four names; a fifth group means changing those queries
// too.
QVariantList oldGroups()
{
    QVariantList out;
    for (const QString &g : Workgroup::groups())
        out << oldGroup(g);
    return out;
}

// The reverse of oldGroup, found by comparison; an unknown role gives an empty text. The callers
// pass only names that their query has already limited to the old groups.
QString groupOfOld(const QString &role)
{
    for (const QString &g : Workgroup::groups())
        if (oldGroup(g) == role)
            return g;
    return QString();
}

QString lastError(DbConnection &cnn)
{
    QStringList parts;
    for (const DbError &e : cnn.errors())
        parts << e.description;
    return parts.join(QStringLiteral("; "));
}

// The server clears an MD5 password when its role is renamed (the name is its
// salt) and says so with a notice from the rename itself.
struct RenameWatch
{
    // The receiver that was in place before and its argument, so that watchRename can pass every
    // notice on.
    PQnoticeReceiver previous = nullptr;
    void *previousArg = nullptr;
    bool cleared = false;
};

// Recognises the notice by the server function that raised it and not by its text, which changes
// with the server's language. The field is null when the server did not send it.
void watchRename(void *arg, const PGresult *r)
{
    auto *w = static_cast<RenameWatch *>(arg);
    const char *function = PQresultErrorField(r, PG_DIAG_SOURCE_FUNCTION);
    if (function && qstrcmp(function, "RenameRole") == 0)
        w->cleared = true;
    if (w->previous)
        w->previous(w->previousArg, r);
}

// Runs the steps on a connection it does not own; the connection and the note list must outlive
// it. A failed step returns false and leaves its text in error(). Optional steps use a second
// Mover on the same connection, so that their failure does not become the error of the whole run.
class Mover
{
public:
    Mover(DbConnection &cnn, const QString &db, QStringList *notes) : m_cnn(cnn), m_db(db), m_notes(notes) {}

    QString id(const QString &name) { return Accounts::PgIdentifier(m_cnn, name); }
    QString newGroup(const QString &group) { return Accounts::PgGroupRole(m_db, group); }

    bool exec(const QString &sql, const QVariantList &binds = {}, DbRows *rows = nullptr)
    {
        if (m_cnn.execRaw(sql, binds, rows))
            return true;
        // Only the first failure is kept: in an aborted PostgreSQL transaction the later
        // statements would just report that it is aborted.
        if (m_error.isEmpty())
            m_error = lastError(m_cnn) + QStringLiteral(" [") + sql.left(200) + QLatin1Char(']');
        return false;
    }
    QString error() const { return m_error; }

    bool rename(const QString &from, const QString &to, bool *cleared)
    {
        PGconn *c = static_cast<PGconn *>(m_cnn.pgHandle());
        RenameWatch w;
        // The connection's own receiver takes the connection as its argument.
        w.previousArg = &m_cnn;
        // libpq returns the former receiver but not its argument, which is why the argument was
        // filled in by hand above.
        w.previous = PQsetNoticeReceiver(c, watchRename, &w);
        const bool ok = exec(QStringLiteral("ALTER ROLE ") + id(from) + QStringLiteral(" RENAME TO ") + id(to));
        // The watch is a local variable, so the former receiver must be back before returning,
        // after a failed rename too.
        PQsetNoticeReceiver(c, w.previous, w.previousArg);
        *cleared = w.cleared;
        return ok;
    }

    bool setPassword(const QString &role, const QString &password)
    {
        const QString pw = Accounts::PgPasswordLiteral(m_cnn, role, password);
        // An empty literal means the password could not be prepared; the role is then left as it
        // was.
        if (pw.isEmpty()) {
            m_error = QStringLiteral("A jelszó előkészítése nem sikerült.");
            return false;
        }
        return exec(QStringLiteral("ALTER ROLE ") + id(role) + QStringLiteral(" PASSWORD ") + pw);
    }

    // An administrator may create roles until the old login role is gone;
    // upgrade then hands that right to the database's account role.
    bool create(const QString &role, bool admin, const QString &password)
    {
        QString sql = QStringLiteral("CREATE ROLE ") + id(role)
                      + (admin ? QStringLiteral(" LOGIN CREATEROLE") : QStringLiteral(" LOGIN NOCREATEROLE"));
        // Without a password the role is still created, but password login fails until one is set;
        // the caller adds a note about it.
        if (!password.isEmpty()) {
            const QString pw = Accounts::PgPasswordLiteral(m_cnn, role, password);
            if (pw.isEmpty()) {
                m_error = QStringLiteral("A jelszó előkészítése nem sikerült.");
                return false;
            }
            sql += QStringLiteral(" PASSWORD ") + pw;
        }
        return exec(sql);
    }

    // Objects of this database that the old admin group owns go to the new one;
    // a sequence of a column follows its table.
    bool moveOwnership()
    {
        const QString to = id(newGroup(QStringLiteral("admin")));
        DbRows r;
        // Each row is an object kind and a name already quoted for use in a statement, so ('VIEW',
        // 'v1') becomes ALTER VIEW v1 OWNER TO the new group. The four parts cover relations,
        // routines, collations and schemas, and each takes one bind. Partitioned tables fall under
        // TABLE. Sequences tied to a column are left out because PostgreSQL refuses to change
        // their owner separately.
        if (!exec(QStringLiteral(
                      "SELECT CASE c.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'S' THEN 'SEQUENCE'"
                      " WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END, c.oid::regclass::text FROM pg_class c"
                      " JOIN pg_roles o ON o.oid = c.relowner JOIN pg_namespace n ON n.oid = c.relnamespace"
                      " WHERE o.rolname = ? AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f')"
                      " AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_toast%'"
                      " AND NOT (c.relkind = 'S' AND EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass"
                      " AND d.objid = c.oid AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')))"
                      " UNION ALL SELECT 'ROUTINE', p.oid::regprocedure::text FROM pg_proc p"
                      " JOIN pg_roles o ON o.oid = p.proowner JOIN pg_namespace n ON n.oid = p.pronamespace"
                      " WHERE o.rolname = ? AND n.nspname NOT IN ('pg_catalog', 'information_schema')"
                      " UNION ALL SELECT 'COLLATION', quote_ident(n.nspname) || '.' || quote_ident(c.collname) FROM pg_collation c"
                      " JOIN pg_roles o ON o.oid = c.collowner JOIN pg_namespace n ON n.oid = c.collnamespace"
                      " WHERE o.rolname = ? AND n.nspname NOT IN ('pg_catalog', 'information_schema')"
                      " UNION ALL SELECT 'SCHEMA', quote_ident(n.nspname) FROM pg_namespace n"
                      " JOIN pg_roles o ON o.oid = n.nspowner WHERE o.rolname = ?"),
                  {oldGroup(QStringLiteral("admin")), oldGroup(QStringLiteral("admin")), oldGroup(QStringLiteral("admin")),
                   oldGroup(QStringLiteral("admin"))},
                  &r))
            return false;
        // The three texts must go into one arg call: chained calls would take a "%1" inside an
        // object's name for a placeholder.
        for (const auto &row : std::as_const(r.rows))
            if (!exec(QStringLiteral("ALTER %1 %2 OWNER TO %3").arg(row[0].toString(), row[1].toString(), to)))
                return false;
        return true;
    }

    // Table and sequence rights of the old groups in this database go to the
    // new groups, and are taken from the old ones.
    bool moveRights()
    {
        DbRows r;
        QVariantList binds = oldGroups();
        // Gives one row for each object, group and privilege. Objects whose rights were never
        // changed have a null access list and give no rows. TABLE also serves for views in GRANT
        // and REVOKE.
        if (!exec(QStringLiteral("SELECT CASE c.relkind WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, c.oid::regclass::text,"
                                 " a.privilege_type, g.rolname FROM pg_class c CROSS JOIN LATERAL aclexplode(c.relacl) a"
                                 " JOIN pg_roles g ON g.oid = a.grantee JOIN pg_namespace n ON n.oid = c.relnamespace"
                                 " WHERE g.rolname IN (?, ?, ?, ?) AND n.nspname NOT IN ('pg_catalog', 'information_schema')"
                                 " ORDER BY 2, 4, 3"),
                  binds, &r))
            return false;
        // Maps "TABLE t1" to the old groups that held rights on it. A group with SELECT and INSERT
        // is listed twice, hence the removal of duplicates before the single REVOKE ALL.
        QMap<QString, QStringList> revoke;
        for (const auto &row : std::as_const(r.rows)) {
            const QString kind = row[0].toString(), object = row[1].toString(), group = groupOfOld(row[3].toString());
            if (!exec(QStringLiteral("GRANT %1 ON %2 %3 TO %4").arg(row[2].toString(), kind, object, id(newGroup(group)))))
                return false;
            revoke[kind + QLatin1Char(' ') + object] << id(row[3].toString());
        }
        for (auto it = revoke.cbegin(); it != revoke.cend(); ++it) {
            QStringList from = it.value();
            from.removeDuplicates();
            if (!exec(QStringLiteral("REVOKE ALL ON %1 FROM %2").arg(it.key(), from.join(QStringLiteral(", ")))))
                return false;
        }
        // Rights on the database itself are set afresh and not copied: the admin group gets ALL,
        // the others CONNECT, whatever the old groups had.
        const QString database = id(m_db);
        for (const QString &g : Workgroup::groups())
            if (!exec(QStringLiteral("GRANT %1 ON DATABASE %2 TO %3")
                          .arg(g == QLatin1String("admin") ? QStringLiteral("ALL") : QStringLiteral("CONNECT"), database,
                               id(newGroup(g))))
                || !exec(QStringLiteral("REVOKE ALL ON DATABASE ") + database + QStringLiteral(" FROM ") + id(oldGroup(g))))
                return false;
        return true;
    }

    void note(const QString &text) { *m_notes << text; }
    void fail(const QString &text) { m_error = text; }

private:
    DbConnection &m_cnn;
    QString m_db;
    QStringList *m_notes;
    QString m_error;
};

QString passwdHint(const QString &name)
{
    return QStringLiteral("  zaveduve-admin --ini FILE user passwd %1").arg(name);
}

} // namespace

namespace AccountMigration {

// NotOld leaves notes and error untouched, and Failed sets error and leaves notes alone. Migrated
// means the transaction was committed, even if the old login role could not be dropped afterwards;
// that is reported as a note.
Outcome Migrate(const DbConnection::Settings &settings, const QString &labelName, const QString &labelPassword,
                QStringList *notes, QString *error)
{
    const QString db = DbConnection::pgDatabaseName(settings.database);
    // Lower case because it is compared with role names from the catalog: this name and the
    // label's decide below which roles get a known password.
    const QString self = settings.user.toLower();
    const QString label = labelName.toLower();
    if (db.isEmpty() || !Accounts::IsValidUserName(self))
        return Outcome::NotOld;
    DbConnection cnn;
    DbConnection::Settings old = settings;
    old.user = self;
    old.serverAccount = true;
    if (!cnn.open(old))
        return Outcome::NotOld;

    // The earlier layout: the database and its tables belong to the shared
    // admin group, and the login is a member of it.
    DbRows r;
    // All three conditions must hold, and a failing query counts as not old. After a successful
    // run the tables in public belong to the new group, so a second run cannot get past this
    // point.
    if (!cnn.execRaw(QStringLiteral(
                         "SELECT EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid"
                         "  JOIN pg_roles u ON u.oid = m.member WHERE g.rolname = ? AND u.rolname = session_user)"
                         " AND EXISTS (SELECT 1 FROM pg_database d JOIN pg_roles o ON o.oid = d.datdba"
                         "  WHERE d.datname = current_database() AND o.rolname = ?)"
                         " AND EXISTS (SELECT 1 FROM pg_class c JOIN pg_roles o ON o.oid = c.relowner"
                         "  WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' AND o.rolname = ?)"),
                     {oldGroup(QStringLiteral("admin")), oldGroup(QStringLiteral("admin")), oldGroup(QStringLiteral("admin"))}, &r)
        || r.rows.isEmpty() || !r.rows[0][0].toBool())
        return Outcome::NotOld;
    // Checked before anything is changed, because the new group and login names are made from the
    // database name.
    if (db.toUtf8().size() > Accounts::PgMaxDatabaseName()) {
        *error = QStringLiteral("Az adatbázis neve legfeljebb %1 karakter lehet: %2").arg(Accounts::PgMaxDatabaseName()).arg(db);
        return Outcome::Failed;
    }

    // Other databases made by the earlier build share the groups and the accounts.
    QVariantList binds = oldGroups();
    // The query lists the old groups twice, as owners and as holders of rights, so it needs eight
    // binds.
    binds += oldGroups();
    if (!cnn.execRaw(QStringLiteral("SELECT d.datname FROM pg_database d WHERE d.datname <> current_database()"
                                    " AND (d.datdba IN (SELECT oid FROM pg_roles WHERE rolname IN (?, ?, ?, ?))"
                                    " OR EXISTS (SELECT 1 FROM aclexplode(d.datacl) a JOIN pg_roles g ON g.oid = a.grantee"
                                    " WHERE g.rolname IN (?, ?, ?, ?))) ORDER BY 1"),
                     binds, &r)) {
        *error = lastError(cnn);
        return Outcome::Failed;
    }
    QStringList others;
    for (const auto &row : std::as_const(r.rows))
        others << row[0].toString();
    // This decides the rest: with another database involved, old accounts are copied instead of
    // renamed, and the old groups and the old login role stay.
    const bool shared = !others.isEmpty();

    // One row per membership: (u1, zv_admin) and (u1, zv_office) become one entry, u1 with admin
    // and office. Roles that cannot log in are skipped.
    if (!cnn.execRaw(QStringLiteral("SELECT u.rolname, g.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid"
                                    " JOIN pg_roles u ON u.oid = m.member WHERE g.rolname IN (?, ?, ?, ?) AND u.rolcanlogin"
                                    " ORDER BY 1, 2"),
                     oldGroups(), &r)) {
        *error = lastError(cnn);
        return Outcome::Failed;
    }
    QMap<QString, QStringList> members;  // old role -> its groups
    for (const auto &row : std::as_const(r.rows))
        members[row[0].toString()] << groupOfOld(row[1].toString());

    // Earlier errors are cleared so that lastError reports only what happens from here on.
    // PostgreSQL role changes are transactional, so a rollback also undoes the created and renamed
    // roles.
    cnn.clearErrors();
    if (cnn.beginTransaction() != 1) {
        *error = QStringLiteral("Az átvitel nem kezdhető el: ") + lastError(cnn);
        return Outcome::Failed;
    }
    // Collected apart from the caller's notes and handed over after the commit, so that a run that
    // was rolled back reports no changes.
    QStringList changes;
    Mover m(cnn, db, &changes);
    bool ok = true;
    // From here on each step runs only while ok is true, so the first failure leads straight to
    // the rollback below. Existing groups are kept as they are.
    for (const QString &g : Workgroup::groups())
        if (ok && !Accounts::PgRoleExists(cnn, m.newGroup(g)))
            ok = m.exec(QStringLiteral("CREATE ROLE ") + m.id(m.newGroup(g)) + QStringLiteral(" NOLOGIN"));
    // The logged-in role hands the objects over, so it needs the new owner's rights for this transaction.
    if (ok)
        ok = m.exec(QStringLiteral("GRANT ") + m.id(m.newGroup(QStringLiteral("admin"))) + QStringLiteral(" TO ") + m.id(self));
    int moved = 0;
    for (auto it = members.cbegin(); ok && it != members.cend(); ++it) {
        const QString from = it.key();
        const QString name = from.section(QLatin1Char('@'), 0, 0);
        const QString to = Accounts::PgLoginRole(db, from);
        // Such a role is skipped with a note and does not stop the run; it is not counted as
        // moved.
        if (from.contains(QLatin1Char('@')) || !Accounts::IsValidUserName(from) || to.toUtf8().size() > kMaxRoleBytes) {
            m.note(QStringLiteral("A(z) %1 szerepkör nem vihető át (a neve nem lehet bejelentkező név): a helyén maradt.").arg(from));
            continue;
        }
        const bool admin = it.value().contains(QStringLiteral("admin"));
        // Only the logged-in account's password and the label account's are known here; for the
        // others the text is empty.
        const QString known = from == self ? settings.password : (from == label ? labelPassword : QString());
        // There are three ways. A new role that already exists is kept if it is in one of this
        // database's groups, otherwise the run stops. A shared role, or the one logged in, gets a
        // new role beside it. The rest are renamed, which keeps the password unless it was MD5.
        if (Accounts::PgRoleExists(cnn, to)) {
            // A role of that name outside the database's groups is not ours to take.
            if (Accounts::PgAccountGroup(cnn, db, from).isEmpty()) {
                m.fail(QStringLiteral("Már van %1 nevű szerepkör a szerveren, de nem ennek az adatbázisnak a fiókja; "
                                      "nevezze át vagy törölje, majd ismételje meg a frissítést.").arg(to));
                ok = false;
            }
        } else if (shared || from == self) {
            // The logged-in role cannot be renamed, and a shared one is still another database's.
            ok = m.create(to, admin, known);
            if (ok && known.isEmpty())
                m.note(QStringLiteral("%1: a régi fiókot más adatbázis is használja, ezért a jelszava nem vihető át; "
                                      "állítsa be újra:\n%2").arg(name, passwdHint(name)));
        } else {
            // A known password is set again after the rename whether or not it was cleared, so
            // only accounts with an unknown, cleared password need a note.
            bool cleared = false;
            ok = m.rename(from, to, &cleared);
            if (ok && !known.isEmpty())
                ok = m.setPassword(to, known);
            else if (ok && cleared)
                m.note(QStringLiteral("%1: a jelszava (MD5) az átnevezéssel törlődött; állítsa be újra:\n%2").arg(name, passwdHint(name)));
        }
        // Applies to all three ways, so a role that already existed also gets any group it lacks.
        for (const QString &g : it.value())
            if (ok)
                ok = m.exec(QStringLiteral("GRANT ") + m.id(m.newGroup(g)) + QStringLiteral(" TO ") + m.id(to));
        ++moved;
    }
    if (ok)
        ok = m.exec(QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO ") + m.id(m.newGroup(QStringLiteral("admin"))))
             && m.moveOwnership() && m.moveRights();
    if (ok && shared) {
        // Changing a database's owner needs a right the administrator may lack;
        // the old groups lose their rights in it either way.
        ok = m.exec(QStringLiteral("SAVEPOINT zv_owner"));
        // A Mover of its own, so that a refusal here is only quoted in the note and does not end
        // up in m.error().
        Mover owner(cnn, db, &changes);
        const QString command = QStringLiteral("ALTER DATABASE ") + m.id(db) + QStringLiteral(" OWNER TO ")
                                + m.id(m.newGroup(QStringLiteral("admin")));
        if (ok && !owner.exec(command)) {
            // After a failed statement PostgreSQL refuses everything until a rollback; going back
            // to the savepoint keeps the work done so far and lets the transaction go on.
            ok = m.exec(QStringLiteral("ROLLBACK TO SAVEPOINT zv_owner"));
            // Keeps the first line, after its last "ERROR:": "ERROR:  permission denied" followed
            // by a detail line becomes "permission denied".
            m.note(QStringLiteral("Az adatbázis tulajdonosa a régi zv_admin csoport maradt (a szerver: %1); a szerver "
                                  "adminisztrátora átadhatja:\n  %2;")
                       .arg(owner.error().section(QLatin1Char('\n'), 0, 0).section(QStringLiteral("ERROR:"), -1).trimmed(), command));
        }
    }
    if (ok && !shared) {
        // Nothing else uses the old groups: the database itself and whatever
        // else they hold go too, then the groups. Kept when anything still
        // needs them.
        ok = m.exec(QStringLiteral("SAVEPOINT zv_old_groups"));
        QStringList ids;
        for (const QVariant &g : oldGroups())
            ids << m.id(g.toString());
        Mover drop(cnn, db, &changes);
        // Handing over what a group holds takes its rights.
        bool dropped = ok;
        // The old admin group needs no grant, as the check at the start found the logged-in role
        // to be its member.
        for (const QString &g : Workgroup::groups())
            if (dropped && g != QLatin1String("admin"))
                dropped = drop.exec(QStringLiteral("GRANT ") + m.id(oldGroup(g)) + QStringLiteral(" TO ") + m.id(self));
        // The order matters. REASSIGN OWNED gives the groups' objects to the new admin group; DROP
        // OWNED then removes their remaining rights, but would delete any object still theirs.
        // DROP ROLE comes last, since PostgreSQL refuses to drop a role that others depend on.
        dropped = dropped
                             && drop.exec(QStringLiteral("REASSIGN OWNED BY ") + ids.join(QStringLiteral(", ")) + QStringLiteral(" TO ")
                                          + m.id(m.newGroup(QStringLiteral("admin"))))
                             && drop.exec(QStringLiteral("DROP OWNED BY ") + ids.join(QStringLiteral(", ")))
                             && drop.exec(QStringLiteral("DROP ROLE ") + ids.join(QStringLiteral(", ")));
        // Only the attempt to drop the groups is undone; the moved accounts and rights stay and
        // are committed. If the savepoint itself failed, ok is already false and this is skipped.
        if (ok && !dropped) {
            ok = m.exec(QStringLiteral("ROLLBACK TO SAVEPOINT zv_old_groups"));
            m.note(QStringLiteral("A régi csoportok (zv_admin, zv_office, zv_readonly, zv_label) nem törölhetők, a helyükön "
                                  "maradtak: ") + drop.error());
        }
    }
    // Takes back the membership granted at the start of the transaction, so it must follow the
    // last step that hands objects over.
    if (ok)
        ok = m.exec(QStringLiteral("REVOKE ") + m.id(m.newGroup(QStringLiteral("admin"))) + QStringLiteral(" FROM ") + m.id(self));
    // The logged-in role is replaced by its new one; it can log in no more.
    if (ok && !shared)
        ok = m.exec(QStringLiteral("ALTER ROLE ") + m.id(self) + QStringLiteral(" NOLOGIN NOCREATEROLE"));
    if (ok && !cnn.commit()) {
        ok = false;
        *error = QStringLiteral("Az átvitel nem véglegesíthető: ") + lastError(cnn);
        return Outcome::Failed;
    }
    // When no Mover step recorded a text, the connection's own errors are used.
    if (!ok) {
        *error = m.error().isEmpty() ? lastError(cnn) : m.error();
        cnn.rollback();
        return Outcome::Failed;
    }
    // The move is committed by now, so whatever fails below adds a note and the result stays
    // Migrated.
    cnn.close();
    notes->append(QStringLiteral("A korábbi változat fiókjai átkerültek a(z) %1 adatbázis saját szerepköreibe (%2 fiók).")
                      .arg(db)
                      .arg(moved));
    if (shared)
        notes->append(QStringLiteral("A régi csoportokat (zv_admin, zv_office, zv_readonly, zv_label) és fiókokat más "
                                     "adatbázis is használja (%1): a helyükön maradtak. Amíg megvannak, a régi "
                                     "rendszergazda-fiókok a szerver bármely szerepkörét módosíthatják (CREATEROLE): "
                                     "frissítse azokat az adatbázisokat is. Ha már egyik adatbázis sem "
                                     "használja őket, a szerver adminisztrátora törölheti őket.")
                          .arg(others.join(QStringLiteral(", "))));
    *notes += changes;

    // The old login role, which could not go in its own session, goes now.
    if (!shared) {
        DbConnection admin;
        DbConnection::Settings s = settings;
        // The same user name and password now lead to the new role, which was created above with
        // this password; the old one can no longer log in.
        s.serverAccount = false;
        bool gone = admin.open(s) && admin.isAdmin();
        // Confirms that the role is as the transaction should have left it: no login and no group
        // membership. No row is not an error; the role then stays and no note is added.
        gone = gone && admin.execRaw(QStringLiteral("SELECT 1 FROM pg_roles r WHERE r.rolname = ? AND NOT r.rolcanlogin"
                                                    " AND NOT EXISTS (SELECT 1 FROM pg_auth_members m WHERE m.member = r.oid)"),
                                     {self}, &r);
        // The flag must be tested first: if the login failed, r still holds the rows of an earlier
        // query.
        if (gone && !r.rows.isEmpty())
            gone = admin.execRaw(QStringLiteral("DROP ROLE ") + Accounts::PgIdentifier(admin, self));
        if (!gone)
            notes->append(QStringLiteral("A régi %1 szerepkör (már nem jelentkezhet be) nem törölhető: %2")
                              .arg(self, lastError(admin)));
    }
    return Outcome::Migrated;
}

}
