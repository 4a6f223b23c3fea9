// The work program proposal without a database: the working-day clock, and
// on twelve tickets in four colours (and many more drawn at random) that it
// keeps every deadline whenever some order does, never needs more colour
// changes than the order by deadline, and leaves late tickets at the front.
// Whether an order keeping the deadlines exists, and the fewest changes such
// an order needs, are found here by trying every set of first tickets.
#include "ProgramProposal.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <limits>

namespace {
// 2026.03.04 is a Wednesday.
const QDate kDay(2026, 3, 4);

// "A+3 B- C-2 ...": a colour letter and the deadline in calendar days from the
// program's day ("-" alone: none); tickets are numbered from 101 in this order.
QList<ProposalTicket> parse(const QString &text)
{
    QList<ProposalTicket> list;
    int key = 101;
    for (const QString &t : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        ProposalTicket p;
        p.key = key++;
        p.colour = t.left(1);
        const QString offset = t.mid(1);
        if (offset != QLatin1String("-"))
            p.deadline = kDay.addDays(offset.toInt());
        list << p;
    }
    return list;
}

// Whether the ticket at position pos keeps its deadline.
bool onTime(const ProposalTicket &t, int pos, int perDay)
{
    return ProposalTime::dayOfPosition(pos, perDay) <= ProposalTime::deadlineDay(t.deadline, kDay);
}

// Over every order: -1 when none keeps all deadlines, else the fewest colour
// changes of an order that does. Sets of first tickets, with the last colour.
int bestKeepingOrder(const QList<ProposalTicket> &tickets, int perDay)
{
    const int n = int(tickets.size());
    QStringList colours;
    for (const auto &t : tickets)
        if (!colours.contains(t.colour))
            colours << t.colour;
    const int c = int(colours.size());
    constexpr int kNone = std::numeric_limits<int>::max() / 2;
    QList<int> best((1 << n) * c, kNone);
    for (int t = 0; t < n; ++t)
        if (onTime(tickets[t], 0, perDay))
            best[(1 << t) * c + colours.indexOf(tickets[t].colour)] = 0;
    for (int set = 1; set < (1 << n); ++set) {
        const int pos = std::popcount(unsigned(set));
        for (int last = 0; last < c; ++last) {
            const int here = best[set * c + last];
            if (here >= kNone)
                continue;
            for (int t = 0; t < n; ++t) {
                if (set & (1 << t) || !onTime(tickets[t], pos, perDay))
                    continue;
                const int col = int(colours.indexOf(tickets[t].colour));
                int &there = best[(set | (1 << t)) * c + col];
                there = std::min(there, here + (col != last));
            }
        }
    }
    int result = kNone;
    for (int last = 0; last < c; ++last)
        result = std::min(result, best[((1 << n) - 1) * c + last]);
    return result >= kNone ? -1 : result;
}

// The properties every proposal has, whatever the tickets.
void checkProposal(const QList<ProposalTicket> &tickets, int perDay, const ProgramProposal &p)
{
    const ProposalSettings s{kDay, perDay};
    QList<int> sorted = p.order;
    std::sort(sorted.begin(), sorted.end());
    QList<int> all(tickets.size());
    std::iota(all.begin(), all.end(), 0);
    QCOMPARE(sorted, all);
    QCOMPARE(p.changes, colourChanges(tickets, p.order));
    QCOMPARE(p.deadlineChanges, colourChanges(tickets, p.byDeadline));
    QCOMPARE(p.late, lateTickets(tickets, p.order, s));
    QVERIFY2(p.changes <= p.deadlineChanges, qPrintable(QStringLiteral("%1 > %2").arg(p.changes).arg(p.deadlineChanges)));
    // The reference is by deadline, then number.
    for (int i = 1; i < p.byDeadline.size(); ++i) {
        const ProposalTicket &a = tickets[p.byDeadline[i - 1]], &b = tickets[p.byDeadline[i]];
        QVERIFY(!b.deadline.isValid() || (a.deadline.isValid() && (a.deadline < b.deadline || (a.deadline == b.deadline && a.key < b.key))));
    }
    // Nobody kept on time by the deadline order is late in the proposal, and
    // nobody finishes on a later day than both their deadline and the deadline order's.
    QHash<int, int> refPos, pos;
    for (int i = 0; i < p.byDeadline.size(); ++i)
        refPos[p.byDeadline[i]] = i;
    for (int i = 0; i < p.order.size(); ++i)
        pos[p.order[i]] = i;
    for (int t = 0; t < tickets.size(); ++t) {
        const int day = ProposalTime::dayOfPosition(pos[t], perDay);
        const int refDay = ProposalTime::dayOfPosition(refPos[t], perDay);
        const int deadline = ProposalTime::deadlineDay(tickets[t].deadline, kDay);
        QVERIFY2(day <= std::max(deadline, refDay), qPrintable(QString::number(tickets[t].key)));
    }
    const int best = bestKeepingOrder(tickets, perDay);
    if (best >= 0) {
        QCOMPARE(p.late, 0);
        QVERIFY(p.changes >= best);
    }
}
}

class TestProposal : public QObject
{
    Q_OBJECT
private slots:
    void deadlineDay_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("day");
        QTest::newRow("yesterday: passed") << -1 << -1;
        QTest::newRow("today") << 0 << 0;
        QTest::newRow("Thursday") << 1 << 1;
        QTest::newRow("Friday") << 2 << 2;
        QTest::newRow("Saturday: Friday keeps it") << 3 << 2;
        QTest::newRow("Sunday") << 4 << 2;
        QTest::newRow("Monday") << 5 << 3;
        QTest::newRow("a week later") << 7 << 5;
        QTest::newRow("three weeks and a Saturday") << 24 << 17;
    }
    void deadlineDay()
    {
        QFETCH(int, offset);
        QTEST(ProposalTime::deadlineDay(kDay.addDays(offset), kDay), "day");
        QCOMPARE(ProposalTime::deadlineDay(QDate(), kDay), ProposalTime::NoDeadline);
        // A Saturday program works that day; its next working day is Monday.
        QCOMPARE(ProposalTime::deadlineDay(QDate(2026, 3, 9), QDate(2026, 3, 7)), 1);
        QCOMPARE(ProposalTime::dayOfPosition(7, 4), 1);
        QCOMPARE(ProposalTime::dayOfPosition(8, 4), 2);
    }

    // Twelve tickets in four colours A-D; perDay tickets a day.
    void twelveInFourColours_data()
    {
        QTest::addColumn<QString>("tickets");
        QTest::addColumn<int>("perDay");
        QTest::addColumn<int>("changes");  // what the proposal needs; -1: not fixed here
        QTest::addColumn<int>("late");
        // By number the colours alternate (11 changes); nothing is due soon: one run per colour.
        QTest::newRow("loose deadlines") << "A+14 B+14 C+14 D+14 A+14 B+14 C+14 D+14 A+14 B+14 C+14 D+14" << 4 << 3 << 0;
        QTest::newRow("no deadlines") << "A- B- C- D- A- B- C- D- A- B- C- D-" << 3 << 3 << 0;
        // Three a day, each day's deadlines taking one of each of three colours.
        QTest::newRow("one of each colour a day")
            << "A+0 B+0 C+0 A+1 B+1 C+1 A+2 B+2 C+2 D+5 D+5 D+5" << 3 << -1 << 0;
        // Two a day: Wednesday's A and B, then Thursday's B and C: B runs over the day's end.
        QTest::newRow("runs across a day") << "A+0 B+0 C+1 B+1 C+2 D+2 D+5 A+5 B+6 C+6 D+7 A+7" << 2 << -1 << 0;
        // One a day with a deadline each day: the deadline order is the only one.
        QTest::newRow("one a day, no freedom") << "A+0 B+1 C+2 D+5 A+6 B+7 C+8 D+9 A+12 B+13 C+14 D+15" << 1 << 11 << 0;
        // Late tickets (deadline before today: late whatever the order) and
        // today's come first, the rest is free.
        QTest::newRow("late and due first")
            << "C+20 D+20 A-3 B-1 A+0 C+20 D+20 B+0 A+20 B+20 C+20 D+20" << 4 << -1 << 2;
        // More due today than a day holds: some are late whatever the order.
        QTest::newRow("overbooked today") << "A+0 B+0 C+0 D+0 A+0 B+0 C+0 D+0 A+9 B+9 C+9 D+9" << 3 << -1 << 5;
        QTest::newRow("one colour") << "A+0 A+1 A+2 A+3 A+4 A+5 A+6 A+7 A+8 A+9 A+10 A+11" << 2 << 0 << 0;
    }
    void twelveInFourColours()
    {
        QFETCH(QString, tickets);
        QFETCH(int, perDay);
        QFETCH(int, changes);
        QFETCH(int, late);
        const QList<ProposalTicket> list = parse(tickets);
        QCOMPARE(list.size(), 12);
        const ProgramProposal p = proposeProgram(list, {kDay, perDay});
        checkProposal(list, perDay, p);
        if (changes >= 0)
            QCOMPARE(p.changes, changes);
        QCOMPARE(p.late, late);
        // Where deadlines leave room, the proposal groups colours better than the deadline order.
        if (QTest::currentDataTag() != QByteArray("one a day, no freedom")
            && QTest::currentDataTag() != QByteArray("one colour"))
            QVERIFY2(p.changes < p.deadlineChanges, qPrintable(QStringLiteral("%1 %2").arg(p.changes).arg(p.deadlineChanges)));
    }

    // The tickets whose deadline has passed stay on the first day, as in the deadline order.
    void lateTicketsStayFirst()
    {
        const QList<ProposalTicket> list = parse(QStringLiteral("C+20 D+20 A-3 B-1 A+0 C+20 D+20 B+0 A+20 B+20 C+20 D+20"));
        const ProgramProposal p = proposeProgram(list, {kDay, 4});
        const QList<int> first = p.order.mid(0, 4);
        for (int late : {2, 3, 4, 7})  // A-3, B-1 and today's A+0, B+0
            QVERIFY2(first.contains(late), qPrintable(QString::number(list[late].key)));
    }

    // Twelve tickets in four colours drawn at random, over and over.
    void randomTwelve()
    {
        QRandomGenerator rng(20260304);
        int better = 0;
        for (int round = 0; round < 300; ++round) {
            QList<ProposalTicket> list;
            for (int i = 0; i < 12; ++i) {
                ProposalTicket t;
                t.key = 700 - 13 * i;  // numbers against the input order
                t.colour = QString(QChar(u'A' + int(rng.bounded(4))));
                const int d = int(rng.bounded(14)) - 2;
                if (d < 11)
                    t.deadline = kDay.addDays(d);
                list << t;
            }
            const int perDay = 1 + int(rng.bounded(5));
            const ProgramProposal p = proposeProgram(list, {kDay, perDay});
            checkProposal(list, perDay, p);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("round %1").arg(round)));
            better += p.changes < p.deadlineChanges;
        }
        QVERIFY2(better > 200, qPrintable(QString::number(better)));
    }

    void emptyAndSingle()
    {
        const ProgramProposal none = proposeProgram({}, {kDay, 5});
        QVERIFY(none.order.isEmpty());
        QCOMPARE(none.changes, 0);
        const QList<ProposalTicket> one = parse(QStringLiteral("A-5"));
        const ProgramProposal p = proposeProgram(one, {kDay, 0});  // a day holds at least one ticket
        QCOMPARE(p.order, QList<int>{0});
        QCOMPARE(p.late, 1);
    }
};

QTEST_GUILESS_MAIN(TestProposal)
#include "tst_proposal.moc"
