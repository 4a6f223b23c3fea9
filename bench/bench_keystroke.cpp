// From a filter change to the painted grid, on the program as the user has it:
// the customer query over 10 000 customers (a letter typed into the name
// filter) and the ticket query over 100 000 tickets (its filters set and
// the screen told, as its controls do). For each case: the time until the
// grid has painted (the first screenful), until the whole result is in, the
// rows, and the same statement through the C API, to its first screenful
// and to its end. Times are medians of the repetitions (--reps=N, default 15).
#include "BenchSupport.h"
#include "CApiQuery.h"
#include "CGridData.h"
#include "CQueryScreen.h"
#include "QueryFixture.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <algorithm>
#include <cstdio>

namespace {

const int kCustomers = 10000;
QString g_only;  // --only=TEXT: the cases whose name holds it
const int kTickets = 100000;
const int kOpen = 10000;

// Counts the grid's paints, so that a case knows its rows were painted.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(o, e);
    }
};

struct Times
{
    QList<double> first, all, capiFirst, capiAll;
    int rows = 0;
};

double median(QList<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Whether the grid is still reading its result in the background.
template <typename Data> bool stillReading(const Data *d)
{
    if constexpr (requires { d->Reading(); })
        return d && d->Reading();
    else
        return false;
}
bool reading(CQueryScreen *s) { return stillReading(s->GridData()); }

// Runs a change, then lets the program paint (the posted paints only), then
// runs the event loop until the grid has the whole result.
void measure(CQueryScreen *s, PaintCounter &pc, const std::function<void()> &change, Times &t)
{
    QCoreApplication::processEvents();
    const int before = pc.paints;
    QElapsedTimer clock;
    clock.start();
    change();
    QCoreApplication::sendPostedEvents();
    const double first = clock.nsecsElapsed() / 1e6;
    while (reading(s))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::sendPostedEvents();
    const double all = clock.nsecsElapsed() / 1e6;
    if (pc.paints == before)
        qFatal("the grid did not paint");
    t.first << first;
    t.all << all;
    t.rows = s->GridData()->GetRows();
}

QHash<QString, QVariant> values(const CFieldList &params)
{
    QHash<QString, QVariant> v;
    for (const CField &f : params)
        v.insert(f.Name.toUpper(), f.Value);
    return v;
}

void capi(TestDb &db, CadminADO &ado, const QString &query, const CFieldList &params, Times &t, int screenful)
{
    CApiQuery q(ado.GetCnn(), BenchStoredSql(db, query));
    if (!q.ok())
        qFatal("C API statement");
    QElapsedTimer clock;
    clock.start();
    const int rows = q.run(values(params));
    t.capiAll << clock.nsecsElapsed() / 1e6;
    qint64 firstNs = 0;
    q.runFirst(values(params), screenful, &firstNs);
    t.capiFirst << firstNs / 1e6;
    if (rows != t.rows && !(rows == 0 && t.rows == 0))
        qWarning("C API rows %d, grid %d", rows, t.rows);
}

void print(const char *engine, const QString &what, const Times &t)
{
    std::printf("%-11s %-34s %7d %9.2f %9.2f %9.2f %9.2f %6.2f\n", engine, qPrintable(what), t.rows, median(t.first),
                median(t.all), median(t.capiFirst), median(t.capiAll),
                median(t.capiAll) > 0 ? median(t.all) / median(t.capiAll) : 0.0);
    std::fflush(stdout);
}

int visibleRows(QueryGrid *g) { return g->viewport()->height() / std::max(1, g->verticalHeader()->defaultSectionSize()) + 1; }

void run(Engine e, int reps)
{
    const char *en = e == Engine::Postgres ? "postgresql" : "sqlite";
    Program p;
    if (!p.start(e))
        qFatal("start-up: %s", qPrintable(p.error()));
    BenchAddCustomers(p.db(), kCustomers, 100000);
    BenchAddTickets(p.db(), kTickets, kOpen);
    CadminADO &ado = App::ado();

    // Customers: letters typed into the name filter, and taken back.
    p.openNode(1);
    auto *s = p.screen<CQueryScreen>();
    if (!s)
        qFatal("no customer screen");
    QueryGrid *g = s->Grid();
    PaintCounter pc;
    g->viewport()->installEventFilter(&pc);
    auto *box = s->findChild<QLineEdit *>(QStringLiteral("txtUGYFELNEV"));
    box->setFocus();
    const int screenful = visibleRows(g);
    struct Step
    {
        const char *from, *key;
    };
    const Step steps[] = {{"", "k"}, {"k", "f"}, {"kf", "t"}, {"k", "\b"}};
    for (const Step &st : steps) {
        const QString what = st.key[0] == '\b' ? QStringLiteral("customers \"%1\" -> \"\"").arg(st.from)
                                               : QStringLiteral("customers \"%1\" -> \"%1%2\"").arg(st.from, st.key);
        if (!what.contains(g_only))
            continue;
        Times t;
        for (int i = 0; i < reps; ++i) {
            box->setText(QString::fromUtf8(st.from));
            while (reading(s))
                QCoreApplication::processEvents();
            measure(s, pc, [&] {
                if (st.key[0] == '\b')
                    QTest::keyClick(box, Qt::Key_Backspace);
                else
                    QTest::keyClick(box, st.key[0]);
            }, t);
            capi(p.db(), ado, s->GridDef().SQL, s->ListData()->Params(), t, screenful);
        }
        print(en, what, t);
    }
    s->CloseScreen();
    settle();

    // Tickets: the filters as the screen's controls set them, then the screen told.
    p.openNode(5);
    s = p.screen<CQueryScreen>();
    if (!s)
        qFatal("no ticket screen");
    g = s->Grid();
    g->viewport()->installEventFilter(&pc);
    struct Filter
    {
        const char *what;
        QList<QPair<QString, QVariant>> set;
    };
    const QVariant none = QString();
    const QList<Filter> filters{
        {"tickets, all", {}},
        {"tickets, year 2028", {{"AKTEV", QStringLiteral("2028")}}},
        {"tickets, one customer", {{"UGYFID", 3}}},
        {"tickets, not invoiced", {{"SZAMLAZ", QStringLiteral("n")}}},
        {"tickets, year and month", {{"AKTEV", QStringLiteral("2029")}, {"HONAP", QStringLiteral("5")}}},
        {"tickets, none (year 2020)", {{"AKTEV", QStringLiteral("2020")}}},
    };
    for (const Filter &f : filters) {
        if (!QString::fromUtf8(f.what).contains(g_only))
            continue;
        Times t;
        for (int i = 0; i < reps; ++i) {
            CFieldList &params = s->ListData()->Params();
            for (CField &x : params)
                if (x.Name != QLatin1String("LOGIN"))
                    x.Value = none;
            for (const auto &[name, v] : f.set)
                params.find(name)->Value = v;
            measure(s, pc, [&] { s->GridData()->GridRefresh(params); }, t);
            capi(p.db(), ado, s->GridDef().SQL, params, t, visibleRows(g));
        }
        print(en, QString::fromUtf8(f.what), t);
    }
    s->CloseScreen();
    settle();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int reps = 15;
    for (int i = 1; i < argc; ++i)
        if (qstrncmp(argv[i], "--reps=", 7) == 0)
            reps = std::max(1, atoi(argv[i] + 7));
        else if (qstrncmp(argv[i], "--only=", 7) == 0)
            g_only = QString::fromUtf8(argv[i] + 7);
    MessageRecorder msgs;
    std::printf("%-11s %-34s %7s %9s %9s %9s %9s %6s\n", "engine", "change", "rows", "painted", "all ms", "C 1st ms",
                "C all ms", "all/C");
    for (Engine e : BenchEngines())
        run(e, reps);
    return 0;
}
