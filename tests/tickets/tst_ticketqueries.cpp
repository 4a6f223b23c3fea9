// The ticket filter on both engines: the query's views, the reports, the
// invoicing count and the registration select the same tickets, which an
// independent reading of the table confirms; the registration marks exactly
// the printed tickets; a ticket's net and gross are the ticket screen's in
// every query; and a new ticket gets the key its own insert produced.
#include "CRecord.h"
#include "DbFixture.h"
#include "HuFormat.h"
#include "MessageRecorder.h"
#include "Money.h"
#include "TableCatalogue.h"
#include "Invoicing.h"
#include "TicketPrice.h"
#include "TicketSaving.h"

#include <QDate>
#include <QSet>
#include <QtTest>
#include <functional>

using Engine = DbConnection::Engine;
// Lets the engine travel through a test data column. The macro must stand at global scope, which
// is why the unnamed namespace is closed before the one for Filter and opened again after it.
Q_DECLARE_METATYPE(DbConnection::Engine)

namespace {
// One setting of the ticket filter. Zero, an empty text or an invalid date means that the field
// does not restrict. The data rows fill it by position, so the order of the fields must stay as it
// is.
struct Filter
{
    int ugyf = 0, term = 0, anyag = 0;
    // A lower bound: tickets due on this day or later are selected.
    QDate hatarido;
    QString fizet, szamlaz;
    // Year and month of the ticket's date restrict independently; a month without a year would
    // select that month of every year.
    int ev = 0, honap = 0;
};
}
Q_DECLARE_METATYPE(Filter)

namespace {

// Turns a filter into the parameter list that the stored queries take. Every parameter is present
// even when it does not restrict; it then carries an empty text, not 0, which would be taken as a
// key or a year.
CFieldList params(const Filter &f)
{
    CFieldList p;
    p.add(QStringLiteral("UGYFID"), f.ugyf ? QVariant(f.ugyf) : QVariant(QString()), FieldType::Int32);
    p.add(QStringLiteral("TERMID"), f.term ? QVariant(f.term) : QVariant(QString()), FieldType::Int32);
    p.add(QStringLiteral("ANYAGKID"), f.anyag ? QVariant(f.anyag) : QVariant(QString()), FieldType::Int32);
    p.add(QStringLiteral("HATARIDO"), f.hatarido.isValid() ? QVariant(f.hatarido) : QVariant(QString()), FieldType::Date);
    p.add(QStringLiteral("FIZET"), f.fizet);
    p.add(QStringLiteral("SZAMLAZ"), f.szamlaz);
    // Year and month go over as text, unlike the keys above, which are given an integer type.
    p.add(QStringLiteral("AKTEV"), f.ev ? QString::number(f.ev) : QString());
    p.add(QStringLiteral("HONAP"), f.honap ? QString::number(f.honap) : QString());
    p.add(QStringLiteral("LOGIN"), QString());
    // Empty for the queries that only select; the registration tests write their invoice number
    // into this entry through find.
    p.add(QStringLiteral("SZAMLASZAM"), QString());
    p.add(QStringLiteral("KULCSOK"), QString());  // printed from the ticket query: no printed keys
    return p;
}

// A row of TERMJEGY as the test reads it itself, independent of the stored queries. It is filled
// by position in tickets(), in the order of that SELECT.
struct Ticket
{
    int id, ugyf, term, anyag;
    QDate nyv, hat;
    QString fizet, szamlaz;
    double ar;
};

// The filter as the plant means it, applied to the table's rows here.
bool selects(const Filter &f, const Ticket &t)
{
    // A ticket without a valid deadline drops out as soon as a deadline is asked for, and the day
    // itself counts: a filter of 2026-12-20 takes a ticket due on that day but not one due on the
    // 19th.
    return (!f.ugyf || t.ugyf == f.ugyf) && (!f.term || t.term == f.term) && (!f.anyag || t.anyag == f.anyag)
           && (!f.hatarido.isValid() || (t.hat.isValid() && t.hat >= f.hatarido))
           && (f.fizet.isEmpty() || t.fizet == f.fizet) && (f.szamlaz.isEmpty() || t.szamlaz == f.szamlaz)
           && (!f.ev || t.nyv.year() == f.ev) && (!f.honap || t.nyv.month() == f.honap);
}

// CArray is indexed by column first, so a[0] holds the first column's value of each row. The guard
// is needed because an empty result may have no column to index.
QSet<int> firstColumn(const CArray &a)
{
    QSet<int> s;
    if (!a.isEmpty())
        for (const QVariant &v : a[0])
            s.insert(v.toInt());
    return s;
}

// The column of that name of a result, as keys.
QSet<int> column(CadminADO &ado, const QString &query, CFieldList &p, const QString &name)
{
    DbRows rows;
    // Being a set, the result ignores the order of the rows and repeated keys.
    QSet<int> s;
    // As the screens call it: the connection object's command.
    auto cmd = ado.MakeCommand(query, p);
    if (!cmd || !cmd->Execute(&rows)) {
        for (const DbError &e : ado.GetCnn().errors())
            qWarning("%s: %s", qPrintable(query), qPrintable(e.description));
        // -1 for a query that failed and -2 further down for a column not found are no ticket
        // keys, so the comparison in the caller fails and its output tells which of the two
        // happened.
        return {-1};
    }
    int c = -1;
    // The name is compared without regard to case, because the two engines do not return column
    // names in the same case.
    for (int i = 0; i < rows.columns.size(); ++i)
        if (rows.columns[i].compare(name, Qt::CaseInsensitive) == 0)
            c = i;
    if (c < 0)
        return {-2};
    for (const auto &r : rows.rows)
        s.insert(r.value(c).toInt());
    return s;
}

// The value in column `name` of the row whose column `keyName` holds key; a
// text saying what went wrong otherwise.
QVariant cell(CadminADO &ado, const QString &query, CFieldList &p, const QString &keyName, int key, const QString &name)
{
    DbRows rows;
    auto cmd = ado.MakeCommand(query, p);
    if (!cmd || !cmd->Execute(&rows))
        return query + QStringLiteral(": hiba");
    // The server gives the names in lower case.
    qsizetype k = -1, c = -1;
    for (qsizetype i = 0; i < rows.columns.size(); ++i) {
        if (rows.columns[i].compare(keyName, Qt::CaseInsensitive) == 0)
            k = i;
        if (rows.columns[i].compare(name, Qt::CaseInsensitive) == 0)
            c = i;
    }
    if (k < 0 || c < 0)
        return query + QStringLiteral(": nincs oszlop");
    // The first row with the key decides. If none has it, the text returned below cannot equal an
    // expected number, so the caller's check fails and prints the reason.
    for (const auto &r : rows.rows)
        if (r.value(k).toInt() == key)
            return r.value(c);
    return query + QStringLiteral(": nincs sor");
}

// 17 significant digits tell any two different doubles apart, so a failure message shows even a
// difference in the last bit; 0.1 + 0.2 comes out as 0.30000000000000004.
QString exact(double d) { return QString::number(d, 'g', 17); }
}

// Each scenario runs once per engine or per engine and case. Three tests share one database per
// engine over all their rows and keep the rows apart by a rollback, a month or a product of their
// own. The other two build a fresh database for every row. Each of them ends by checking that no
// message box appeared.
class TestTicketQueries : public QObject
{
    Q_OBJECT

    static QList<Ticket> tickets(TestDb &t)
    {
        // The COALESCE calls fix how nulls are read here: a ticket without a flag counts as "n",
        // and one without a price as worth 0, which keeps it out of the invoiceable set.
        DbRows r;
        t.adminSql(QStringLiteral("SELECT TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, HATARIDO, COALESCE(FIZET, 'n'), "
                                  "COALESCE(SZAMLAZ, 'n'), COALESCE(AR, 0) FROM TERMJEGY"),
                   {}, &r);
        QList<Ticket> out;
        // A date may arrive as a date or as text, so ISO text is read when the value does not
        // convert by itself. A null deadline stays invalid, and selects() relies on that.
        for (const auto &row : r.rows)
            out << Ticket{row[0].toInt(), row[1].toInt(), row[2].toInt(), row[3].toInt(),
                          row[4].toDate().isValid() ? row[4].toDate() : QDate::fromString(row[4].toString(), Qt::ISODate),
                          row[5].toDate().isValid() ? row[5].toDate() : QDate::fromString(row[5].toString(), Qt::ISODate),
                          row[6].toString(), row[7].toString(), row[8].toDouble()};
        return out;
    }
    // A failed statement or an empty result gives a text instead of a value. It reads as 0 through
    // toInt and shows up as itself in a text comparison.
    static QVariant scalar(TestDb &t, const QString &sql, const QVariantList &binds = {})
    {
        DbRows r;
        if (!t.adminSql(sql, binds, &r) || r.rows.isEmpty())
            return QStringLiteral("<nincs>");
        return r.rows[0][0];
    }
    // The data function for tests that need no other column: one row for each engine available in
    // this run.
    static void engineRows()
    {
        QTest::addColumn<Engine>("engine");
        for (Engine e : TestDb::engines())
            QTest::newRow(qPrintable(TestDb::engineName(e))) << e;
    }
    // A second workstation's new ticket, through the same stored query.
    static bool otherWorkstationInserts(TestDb &t, const QDate &nyv, int *key)
    {
        // A connection of its own, separate from the one under test, and gone again when the
        // function returns.
        DbConnection b;
        if (!t.connect(b, QStringLiteral("ADMIN"), TestDb::AdminPassword))
            return false;
        DbRows rows;
        // Priced at 1000, neither paid nor invoiced, so the ticket is invoiceable for any filter
        // that its date and keys fit.
        const QList<CParameter> v{{QStringLiteral("UGYFID"), 5, 3},         {QStringLiteral("TERMID"), 7, 3},
                                  {QStringLiteral("ANYAGKID"), 8, 3},       {QStringLiteral("NYVDATUM"), nyv, 7},
                                  {QStringLiteral("MENNY"), 2, 3},          {QStringLiteral("HATARIDO"), nyv.addDays(9), 7},
                                  {QStringLiteral("AR"), 1000, 5},          {QStringLiteral("AFAK"), 27, 2},
                                  {QStringLiteral("ENGFELAR"), 0, 5},       {QStringLiteral("FIZET"), QStringLiteral("n"), 8},
                                  {QStringLiteral("SZAMLAZ"), QStringLiteral("n"), 8},
                                  {QStringLiteral("MEGJ"), QStringLiteral("másik munkaállomás"), 8}};
        // The stored insert returns the new key in the first cell of its result, so an empty
        // result counts as a failure too.
        if (!b.call(QStringLiteral("rpc_InsTermJegy"), v, &rows) || rows.rows.isEmpty())
            return false;
        *key = rows.rows[0][0].toInt();
        return true;
    }

private slots:
    // Without this check a run that demands the server would pass on the SQLite rows alone,
    // because engines() lists only what can be reached.
    void initTestCase() { QVERIFY2(!TestDb::serverRequiredButMissing(), "the PostgreSQL test server must run"); }

    // Views, reports, count and registration select what the filter means.
    void oneFilterEverywhere_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<Filter>("filter");
        const QList<std::pair<const char *, Filter>> filters{
            {"screen defaults 2026", Filter{0, 0, 0, QDate(2026, 1, 1), "n", "n", 2026, 0}},
            {"no filter", Filter{}},
            {"customer 5", Filter{5, 0, 0, {}, {}, {}, 0, 0}},
            {"customer 4 product 5", Filter{4, 5, 0, {}, {}, {}, 0, 0}},
            {"paint 6", Filter{0, 0, 6, {}, {}, {}, 0, 0}},
            {"paid and invoiced 2025", Filter{0, 0, 0, {}, "y", "y", 2025, 0}},
            {"invoiced not paid", Filter{0, 0, 0, {}, "n", "y", 0, 0}},
            {"November 2026 open", Filter{0, 0, 0, {}, "n", "n", 2026, 11}},
            {"deadline from 2026-12-20", Filter{0, 0, 0, QDate(2026, 12, 20), {}, {}, 0, 0}},
        };
        // Nine filters for each engine, so 18 rows when both engines run.
        for (Engine e : TestDb::engines())
            for (const auto &[name, f] : filters)
                QTest::newRow(qPrintable(TestDb::engineName(e) + QStringLiteral(" ") + QLatin1String(name))) << e << f;
    }
    void oneFilterEverywhere()
    {
        QFETCH(Engine, engine);
        QFETCH(Filter, filter);
        // Built on the first row of an engine and kept for the following ones, since creating a
        // database for each filter would be slow. This holds only as long as every row leaves the
        // tables as it found them.
        static std::unique_ptr<TestDb> db[2];
        auto &t = db[engine == Engine::Sqlite ? 0 : 1];
        if (!t)
            t = std::make_unique<TestDb>(engine);
        QVERIFY2(t->ok(), qPrintable(t->error()));
        // Declared before the harness and therefore destroyed after it, so that a box shown while
        // the connection closes would still reach the recorder.
        MessageRecorder msgs;
        AdoHarness h(t->ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);

        // The expected sets come from the raw table and selects(), not from a stored query: shown
        // is what the filter means, open the part of it that can be invoiced. For the filter "paid
        // and invoiced 2025" open is empty by definition.
        QSet<int> shown, open;
        for (const Ticket &tk : tickets(*t))
            if (selects(filter, tk)) {
                shown.insert(tk.id);
                // Invoiceable: not invoiced, and worth something.
                if (tk.szamlaz != QLatin1String("y") && tk.ar != 0)
                    open.insert(tk.id);
            }
        CFieldList p = params(filter);
        for (const char *view : {"viw_TermJegyLista", "viw_TermJegyRovid", "viw_TermJegyHatarido"})
            QCOMPARE(column(*h.ado, QLatin1String(view), p, QStringLiteral("Jegyszám")), shown);
        QCOMPARE(column(*h.ado, QStringLiteral("rpc_RepTermJegy"), p, QStringLiteral("TERMJEGYID")), shown);
        QCOMPARE(column(*h.ado, QStringLiteral("viw_TermJegySzamlazando"), p, QStringLiteral("Jegyszám")), open);
        QCOMPARE(column(*h.ado, QStringLiteral("rpc_RepSzamla"), p, QStringLiteral("TERMJEGYID")), open);
        InvoiceSet count;
        QVERIFY(countInvoiceable(*h.ado, p, &count));
        QCOMPARE(count.count(), int(open.size()));
        // nets maps each ticket key to its net, so its keys must be the open tickets themselves
        // and not merely as many.
        QCOMPARE(QSet<int>(count.nets.keyBegin(), count.nets.keyEnd()), open);
        for (const Ticket &tk : tickets(*t))
            if (open.contains(tk.id))
                QCOMPARE(count.nets.value(tk.id), tk.ar);
        // The invoicing dialog's print: the counted tickets.
        CFieldList printed = invoiceParams(p, count);
        QCOMPARE(column(*h.ado, QStringLiteral("rpc_RepSzamla"), printed, QStringLiteral("TERMJEGYID")), open);

        // The registration marks exactly these, and is undone here for the next row.
        QVERIFY(h.ado->BeginTrans() == 1);
        p = printed;
        p.add(QStringLiteral("ADATUM"), QDate::currentDate(), FieldType::Date);
        // Reads on the harness's own connection, inside the open transaction; another connection
        // would not see the uncommitted marks.
        auto invoiced = [&h] {
            DbRows r;
            QSet<int> s;
            if (h.ado->GetCnn().execRaw(QStringLiteral("SELECT TERMJEGYID FROM TERMJEGY WHERE SZAMLAZ = 'y'"), {}, &r))
                for (const auto &row : std::as_const(r.rows))
                    s.insert(row[0].toInt());
            return s;
        };
        // The table holds invoiced tickets from the start, so only the difference to this set
        // belongs to the registration.
        const QSet<int> before = invoiced();
        CArray marked;
        // Zero rows is a valid result here, since some filters leave nothing to invoice.
        QVERIFY(h.ado->FillArray(QStringLiteral("rpc_UpdSzamlaReg"), p, marked) >= 0);
        QCOMPARE(invoiced() - before, open);
        // The difference above would not show a ticket that lost its mark; the total does. With 10
        // marked before and 3 open, exactly 13 must be marked now.
        QCOMPARE(invoiced().size(), before.size() + open.size());
        // What it tells of itself: the rows it marked, on both engines.
        QCOMPARE(firstColumn(marked), open);
        h.ado->RollbackTrans();
        QVERIFY2(msgs.boxes.isEmpty(), qPrintable(msgs.texts()));
    }

    // The registration takes the printed tickets, not what the filters select
    // by then: a ticket taken in after the print waits for the next invoice.
    void registrationMarksThePrintedTickets_data() { engineRows(); }
    void registrationMarksThePrintedTickets()
    {
        QFETCH(Engine, engine);
        // A fresh database for each engine, because the registrations in this test are committed.
        TestDb t(engine);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        MessageRecorder msgs;
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        const Filter november{0, 0, 0, {}, "n", "n", 2026, 11};
        CFieldList p = params(november);
        // find gives access to the entry inside p, so the number is changed in place and goes
        // along with every later call that takes p.
        p.find(QStringLiteral("SZAMLASZAM"))->Value = QStringLiteral("2026/0301");
        InvoiceSet printed;
        QVERIFY(countInvoiceable(*h.ado, p, &printed));
        // With fewer than two printed tickets, "exactly the printed ones" would prove little.
        QVERIFY(printed.count() >= 2);
        const int invoicedBefore = scalar(t, QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE SZAMLAZ = 'y'")).toInt();
        // The tickets registered under an invoice number. The condition asks for number, flag and
        // login together, so a registration that wrote only some of them would give a smaller set.
        auto withNumber = [&t](const QString &number) {
            DbRows r;
            QSet<int> s;
            t.adminSql(QStringLiteral("SELECT TERMJEGYID FROM TERMJEGY WHERE SZLASZ = ? AND SZAMLAZ = 'y' AND LOGIN = 'ADMIN'"),
                       {number}, &r);
            for (const auto &row : std::as_const(r.rows))
                s.insert(row[0].toInt());
            return s;
        };

        // Another workstation takes in a November ticket after the print.
        int other = 0;
        // Dated in November 2026 and open, so it fits the filter: a registration that ran the
        // filter again would mark this ticket as well.
        QVERIFY(otherWorkstationInserts(t, QDate(2026, 11, 27), &other));
        InvoiceRegistration r = registerInvoicing(*h.ado, p, printed);
        QCOMPARE(r.outcome, InvoiceRegistration::Registered);
        QCOMPARE(r.registered, printed.count());
        QCOMPARE(withNumber(QStringLiteral("2026/0301")), QSet<int>(printed.nets.keyBegin(), printed.nets.keyEnd()));
        // The total may grow by the printed tickets only; one more would mean that the late ticket
        // was taken along.
        QCOMPARE(scalar(t, QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE SZAMLAZ = 'y'")).toInt(),
                 invoicedBefore + printed.count());
        QCOMPARE(r.notices, Notices({Notice{QStringLiteral("Az számlázás ténye %1 darab termékjegyen lett regisztrálva.")
                                                .arg(printed.count()),
                                            InvoicingTitle, Msg::Exclamation}}));

        // Printed again, the new ticket alone is on the invoice and is registered.
        QVERIFY(countInvoiceable(*h.ado, p, &printed));
        // The first batch is now marked "y" and falls out of the filter's "n", which leaves just
        // the ticket of the other workstation.
        QCOMPARE(printed.nets.keys(), QList<int>{other});
        p.find(QStringLiteral("SZAMLASZAM"))->Value = QStringLiteral("2026/0302");
        r = registerInvoicing(*h.ado, p, printed);
        QCOMPARE(r.outcome, InvoiceRegistration::Registered);
        QCOMPARE(withNumber(QStringLiteral("2026/0302")), QSet<int>{other});
        // An empty print has an outcome of its own and is not reported as a registration of zero
        // tickets.
        QCOMPARE(registerInvoicing(*h.ado, p, InvoiceSet{}).outcome, InvoiceRegistration::NothingToRegister);
        QVERIFY2(msgs.boxes.isEmpty(), qPrintable(msgs.texts()));
    }

    // Only the printed tickets are registered, each with the net it was
    // printed with: when another workstation changed any of them, nothing is
    // registered, even when others with the same count and sums took their
    // place; printed again, exactly the new set is registered.
    void registrationRefusesAChangedPrint_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("month");
        QTest::addColumn<QStringList>("change");  // the other workstation's SQL, keys as %1..%4
        // Positions count from 1 and must be in ascending order, because they are compared as a
        // list with one that is built in that order.
        QTest::addColumn<QList<int>>("reprinted");  // of the four tickets, by position
        // Tickets 1 (100 Ft) and 4 (200 Ft) are printed; 2 (150 Ft, not priced yet) and 3 (150 Ft, invoiced) are not.
        const QList<std::tuple<const char *, QStringList, QList<int>>> changes{
            {"two printed out, two with equal sums in",
             {"UPDATE TERMJEGY SET SZAMLAZ = 'y' WHERE TERMJEGYID = %1", "DELETE FROM TERMJEGY WHERE TERMJEGYID = %4",
              "UPDATE TERMJEGY SET AR = 150 WHERE TERMJEGYID = %2", "UPDATE TERMJEGY SET SZAMLAZ = 'n' WHERE TERMJEGYID = %3"},
             {2, 3}},
            {"two printed nets changed, their sum kept",
             {"UPDATE TERMJEGY SET AR = 150 WHERE TERMJEGYID IN (%1, %4)"},
             {1, 4}},
            {"a printed ticket invoiced elsewhere", {"UPDATE TERMJEGY SET SZAMLAZ = 'y' WHERE TERMJEGYID = %4"}, {1}},
        };
        for (Engine e : TestDb::engines()) {
            // Starts again for each engine, as each has its own database. The cases get the months
            // 1, 2 and 3, which keeps their tickets apart.
            int month = 0;
            for (const auto &[name, sql, reprinted] : changes)
                QTest::newRow(qPrintable(TestDb::engineName(e) + QStringLiteral(" ") + QLatin1String(name)))
                    << e << ++month << sql << reprinted;
        }
    }
    void registrationRefusesAChangedPrint()
    {
        QFETCH(Engine, engine);
        QFETCH(int, month);
        QFETCH(QStringList, change);
        QFETCH(QList<int>, reprinted);
        static std::unique_ptr<TestDb> db[2];
        auto &t = db[engine == Engine::Sqlite ? 0 : 1];
        const QString password = QStringLiteral("számla-jelszó");
        // The account is added together with the database, once per engine; a second attempt on a
        // later row would meet an existing name.
        if (!t) {
            t = std::make_unique<TestDb>(engine);
            QVERIFY2(t->ok(), qPrintable(t->error()));
            QVERIFY(t->addUser(QStringLiteral("SZAMLAZO"), QStringLiteral("office"), password));
        }
        QVERIFY2(t->ok(), qPrintable(t->error()));
        MessageRecorder msgs;
        // The office staff invoice: an office account's rights suffice.
        AdoHarness h(t->ini());
        // The program side runs as the office account, while the other workstation's changes below
        // go through the administrator's SQL.
        QCOMPARE(h.logIn(QStringLiteral("SZAMLAZO"), password), 0);

        // Four tickets of a month of their own; 1 + 4 = 2 + 3.
        const int base = 9000 + 10 * month;
        const QList<int> keys{base + 1, base + 2, base + 3, base + 4};
        const QList<std::tuple<int, double, const char *>> rows{{keys[0], 100, "n"}, {keys[1], 0, "n"},
                                                                {keys[2], 150, "y"}, {keys[3], 200, "n"}};
        for (const auto &[key, ar, szamlaz] : rows)
            QVERIFY(t->adminSql(QStringLiteral("INSERT INTO TERMJEGY (TERMJEGYID, UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, "
                                               "HATARIDO, AR, AFAK, ENGFELAR, FIZET, SZAMLAZ) VALUES (?, 3, 3, 1, ?, 1, ?, ?, 27, 0, 'n', ?)"),
                                {key, QDate(2030, month, 2), QDate(2030, month, 20), ar, QString::fromLatin1(szamlaz)}));
        // Restricting to this row's month in 2030 keeps out the tickets that earlier rows left in
        // the shared database.
        const Filter f{0, 0, 0, {}, "n", "n", 2030, month};
        CFieldList p = params(f);
        p.find(QStringLiteral("SZAMLASZAM"))->Value = QStringLiteral("2030/%1").arg(month);
        // Positions of the four tickets that carry this row's invoice number. The number is asked
        // for, not the flag, because the other workstation sets the flag as well and its tickets
        // must not count as registered here.
        auto invoiced = [&] {
            QList<int> out;
            for (int i = 0; i < keys.size(); ++i)
                if (scalar(*t, QStringLiteral("SELECT COUNT(*) FROM TERMJEGY WHERE TERMJEGYID = ? AND SZLASZ = ?"),
                           {keys[i], p.value(QStringLiteral("SZAMLASZAM"))}).toInt() == 1)
                    out << i + 1;
            return out;
        };

        InvoiceSet printed;
        QVERIFY(countInvoiceable(*h.ado, p, &printed));
        // Ticket 2 is worth nothing yet and ticket 3 is already invoiced, so 1 and 4 remain.
        QCOMPARE(printed.count(), 2);
        // Each statement is taken by value because its placeholders are replaced: in month 1, %4
        // becomes 9014.
        for (QString sql : change) {
            for (int i = 0; i < keys.size(); ++i)
                sql.replace(QLatin1Char('%') + QString::number(i + 1), QString::number(keys[i]));
            QVERIFY(t->adminSql(sql));
        }
        InvoiceRegistration r = registerInvoicing(*h.ado, p, printed);
        QCOMPARE(r.outcome, InvoiceRegistration::ChangedSincePrint);
        QCOMPARE(r.registered, 0);
        QCOMPARE(r.notices.size(), 1);
        QVERIFY(r.notices[0].text.startsWith(QStringLiteral("A nyomtatás óta megváltoztak a számlázható termékjegyek.")));
        // The refusal is all or nothing: no ticket may carry the number, not even one that is
        // unchanged since the print.
        QCOMPARE(invoiced(), QList<int>{});

        // Counts again into the same set, which replaces the outdated print with the present
        // state.
        QVERIFY(countInvoiceable(*h.ado, p, &printed));
        QSet<int> expected;
        for (int i : reprinted)
            expected.insert(keys[i - 1]);
        CFieldList print = invoiceParams(p, printed);
        QCOMPARE(column(*h.ado, QStringLiteral("rpc_RepSzamla"), print, QStringLiteral("TERMJEGYID")), expected);
        // The same invoice number is used again, which works because the refused attempt left
        // nothing under it.
        r = registerInvoicing(*h.ado, p, printed);
        QCOMPARE(r.outcome, InvoiceRegistration::Registered);
        QCOMPARE(r.registered, int(reprinted.size()));
        QCOMPARE(invoiced(), reprinted);
        QVERIFY2(msgs.boxes.isEmpty(), qPrintable(msgs.texts()));
    }

    // A ticket's net and gross as the ticket screen computes them, in every
    // query that recomputes or shows them: the database's repricing, the
    // ticket query's views, the reports and the element's limit check.
    void netAndGrossAsTheScreen_data()
    {
        QTest::addColumn<Engine>("engine");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<double>("unitValue");
        // Kept as text with a decimal comma, the way a user types it; the price calculation and
        // the insert below each convert it themselves.
        QTest::addColumn<QString>("adjustment");
        QTest::addColumn<int>("vat");
        QTest::addColumn<int>("gross");
        // Net is quantity times unit value plus adjustment, and gross adds the VAT and rounds
        // halves to the even number. 9 x 1.2 = 10.8 gives 13.5 and so 14, while 10 gives 12.5 and
        // so 12. Below zero, 4 x 0.2 - 4.4 = -3.6 gives -4.5 and so -4. The last case,
        // 1717986917.6 x 1.25, lands exactly on 2147483647, the largest 32-bit integer.
        const struct
        {
            const char *name;
            int q;
            double v;
            const char *adj;
            int vat, gross;
        } cases[] = {
            {"1,2 x 9: 13,5 to even", 9, 1.2, "0", 25, 14},
            {"0,6 x 18: 13,5 to even", 18, 0.6, "0", 25, 14},
            {"10: 12,5 to even", 1, 10, "0", 25, 12},
            {"14: 17,5 to even", 1, 14, "0", 25, 18},
            {"10,2: 12,75", 1, 10.2, "0", 25, 13},
            {"adjusted 3500 at 27 %", 3, 1000, "500", 27, 4445},
            {"negative adjustment: -4,5 to even", 4, 0.2, "-4,4", 25, -4},
            {"negative adjustment: -0,5 to zero", 1, 0.7, "-1,1", 25, 0},
            {"near the 32-bit limit: to even", 3, 572662303.6, "0", 25, 2147483638},
            {"the 32-bit limit itself", 2, 858993458.8, "0", 25, 2147483647},
        };
        for (Engine e : TestDb::engines())
            for (const auto &c : cases)
                QTest::newRow(qPrintable(TestDb::engineName(e) + QStringLiteral(" ") + QString::fromUtf8(c.name)))
                    << e << c.q << c.v << QString::fromUtf8(c.adj) << c.vat << c.gross;
    }
    void netAndGrossAsTheScreen()
    {
        QFETCH(Engine, engine);
        QFETCH(int, quantity);
        QFETCH(double, unitValue);
        QFETCH(QString, adjustment);
        QFETCH(int, vat);
        QFETCH(int, gross);
        static std::unique_ptr<TestDb> db[2];
        auto &t = db[engine == Engine::Sqlite ? 0 : 1];
        if (!t)
            t = std::make_unique<TestDb>(engine);
        QVERIFY2(t->ok(), qPrintable(t->error()));
        MessageRecorder msgs;
        AdoHarness h(t->ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);

        const TicketPrice screen = ticketPrice(QString::number(quantity), unitValue, adjustment, QString::number(vat));
        QVERIFY(screen.grossKnown);
        // Ties the screen's calculation to a number worked out by hand, so that screen and
        // database cannot pass by agreeing on a wrong one.
        QCOMPARE(screen.gross, gross);

        // A product of its own with one open ticket, not priced yet.
        QVERIFY(t->adminSql(QStringLiteral("INSERT INTO TERMEK (UGYFID, NEV, EGYSAR, GARN) VALUES (3, 'Árpróba', ?, 'n')"),
                            {unitValue}));
        // The highest key is the product just inserted, as nothing else writes to this database in
        // the meantime. The ticket's key is found the same way.
        const int termid = scalar(*t, QStringLiteral("SELECT MAX(TERMID) FROM TERMEK")).toInt();
        // The net goes in as NULL, which is what makes the ticket count as not priced until the
        // database's repricing has run.
        QVERIFY(t->adminSql(QStringLiteral("INSERT INTO TERMJEGY (UGYFID, TERMID, ANYAGKID, NYVDATUM, MENNY, HATARIDO, AR, "
                                           "AFAK, ENGFELAR, FIZET, SZAMLAZ) VALUES (3, ?, 1, ?, ?, ?, NULL, ?, ?, 'n', 'n')"),
                            {termid, QDate(2029, 6, 3), quantity, QDate(2029, 6, 10), vat, Money::number(adjustment)}));
        const int key = scalar(*t, QStringLiteral("SELECT MAX(TERMJEGYID) FROM TERMJEGY")).toInt();

        // The database prices it as the screen does, and then finds nothing to reprice.
        CFieldList product;
        product.add(QStringLiteral("TERMID"), termid, FieldType::Int32);
        product.add(QStringLiteral("ADATUM"), QDate(2029, 6, 4), FieldType::Date);
        product.add(QStringLiteral("LOGIN"), QStringLiteral("ADMIN"));
        QVariant count;
        QVERIFY(h.ado->FirstCell(QStringLiteral("rpc_GetTermJegyArNull"), product, &count));
        QCOMPARE(count.toInt(), 1);
        QVERIFY(h.ado->Exec(QStringLiteral("rpc_UpdTermJegyAr"), product));
        const double net = scalar(*t, QStringLiteral("SELECT AR FROM TERMJEGY WHERE TERMJEGYID = ?"), {key}).toDouble();
        // Compared with == on purpose: QCOMPARE accepts doubles that are merely close, and here
        // the stored net must be the same number as the screen's.
        QVERIFY2(net == screen.net, qPrintable(exact(net) + QStringLiteral(" <> ") + exact(screen.net)));
        QVERIFY(h.ado->FirstCell(QStringLiteral("rpc_GetTermJegyArNull"), product, &count));
        QCOMPARE(count.toInt(), 0);

        // Every query that shows the gross shows the screen's.
        Filter f;
        // The product was made for this row, so filtering by it alone leaves the one ticket.
        f.term = termid;
        CFieldList p = params(f);
        // A copy with two more parameters for the work sheet report, so that the other queries get
        // p without them.
        CFieldList work = p;
        work.add(QStringLiteral("TERMJEGYID"), key, FieldType::Int32);
        work.add(QStringLiteral("SORSZAM"), QString(), FieldType::Int16);
        // Each entry names the query, its parameters, its key column and its gross column; views
        // and reports name these columns differently. The ticket whose gross rounds to 0 must
        // still appear among the invoiceable ones, since its net is -0.4 and not 0.
        const QList<std::tuple<const char *, CFieldList *, const char *, const char *>> shown{
            {"viw_TermJegyLista", &p, "Jegyszám", "Bruttó"},
            {"viw_TermJegySzamlazando", &p, "Jegyszám", "Bruttó"},
            {"rpc_RepSzamla", &p, "TERMJEGYID", "BRUTTO"},
            {"rpc_RepTermJegy", &p, "TERMJEGYID", "BRUTTO"},
            {"rpc_RepTermJegyM", &work, "TERMJEGYID", "BRUTTO"},
        };
        for (const auto &[query, with, keyName, name] : shown) {
            const QVariant v = cell(*h.ado, QLatin1String(query), *with, QString::fromUtf8(keyName), key, QString::fromUtf8(name));
            // As the grid shows it.
            QVERIFY2(HuFormat::valueText(v) == QString::number(gross),
                     qPrintable(QLatin1String(query) + QStringLiteral(": ") + HuFormat::valueText(v)));
        }

        // The element check measures the same gross (an element of this price on the bare sheet).
        CFieldList element;
        element.add(QStringLiteral("TERMID"), termid, FieldType::Int32);
        element.add(QStringLiteral("TERMTID"), 0, FieldType::Int32);
        element.add(QStringLiteral("EGYSAR"), unitValue, FieldType::Double);
        element.add(QStringLiteral("BER"), 0, FieldType::Double);
        CArray limits;
        // One row of three columns is expected. As columns come first in a CArray, limits[1][0] is
        // the second column of that row.
        QCOMPARE(h.ado->FillArray(QStringLiteral("rpc_TermTetHatar"), element, limits), 1);
        QCOMPARE(limits.size(), 3);
        // The check reports a magnitude without its sign: the case with a gross of -4 must give 4
        // here.
        QVERIFY2(limits[1][0].toDouble() == qAbs(double(gross)), qPrintable(limits[1][0].toString()));
        QVERIFY2(msgs.boxes.isEmpty(), qPrintable(msgs.texts()));
    }

    // The key shown for a new ticket is the one its own insert produced.
    void newTicketKeyIsItsOwn_data() { engineRows(); }
    void newTicketKeyIsItsOwn()
    {
        QFETCH(Engine, engine);
        TestDb t(engine);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        MessageRecorder msgs;
        AdoHarness h(t.ini());
        QCOMPARE(h.logIn(QStringLiteral("ADMIN"), TestDb::AdminPassword), 0);
        // The table descriptions have to be built before Find can supply the one that the record
        // is set up from.
        Tables().Build();
        CRecord rec(*h.ado);
        rec.ini(*Tables().Find(QStringLiteral("TERMJEGY")), 0);
        QVERIFY(rec.InsertIni());
        // The note tells this ticket from the other workstation's, which carries a different one.
        // LOGIN is left out on purpose; the last query checks that it is filled in all the same.
        const QList<std::pair<const char *, QVariant>> values{
            {"UGYFID", 3}, {"TERMID", 3}, {"ANYAGKID", 1}, {"NYVDATUM", QDate(2026, 12, 22)}, {"MENNY", 2},
            {"HATARIDO", QDate(2026, 12, 30)}, {"AR", 5400}, {"AFAK", 27}, {"ENGFELAR", 0},
            {"FIZET", QStringLiteral("n")}, {"SZAMLAZ", QStringLiteral("n")}, {"MEGJ", QStringLiteral("saját jegy")}};
        // find is written through directly, so every name listed must be a field of the record.
        for (const auto &[name, v] : values)
            rec.Fields().find(QLatin1String(name))->Value = v;
        const TicketInsert saved = insertTicket(*h.ado, rec);
        QVERIFY(saved.saved);
        // Kept before the other workstation inserts, so that its ticket cannot influence the key
        // under test.
        const int key = saved.key;
        int other = 0;
        QVERIFY(otherWorkstationInserts(t, QDate(2026, 12, 23), &other));
        QVERIFY(key > 0);
        QVERIFY(other > key);
        // The proof that the key is the right one: the row stored under it holds this ticket's own
        // note.
        QCOMPARE(scalar(t, QStringLiteral("SELECT MEGJ FROM TERMJEGY WHERE TERMJEGYID = ?"), {key}).toString(),
                 QStringLiteral("saját jegy"));
        // The record itself must carry the new key too, so that later work on it reaches the same
        // row.
        QCOMPARE(rec.Fields().value(QStringLiteral("TERMJEGYID")).toInt(), key);
        QCOMPARE(scalar(t, QStringLiteral("SELECT LOGIN FROM TERMJEGY WHERE TERMJEGYID = ?"), {key}).toString(),
                 QStringLiteral("ADMIN"));
        QVERIFY2(msgs.boxes.isEmpty(), qPrintable(msgs.texts()));
    }
};

// Runs with a core application only, so nothing in this test may create a widget.
QTEST_GUILESS_MAIN(TestTicketQueries)
#include "tst_ticketqueries.moc"
