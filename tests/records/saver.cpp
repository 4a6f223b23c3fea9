// One workstation saving the same customer over and over, each save raising the
// counter kept in its MEGJ by one. Prints how many saves succeeded and every
// message box it was shown, for the concurrency test that starts several.
//   zv_saver INI UGYFID SAVES BUSY_MS USER   (password on standard input)
#include "CRecord.h"
#include "DbFixture.h"
#include "MessageRecorder.h"
#include "TableCatalogue.h"

#include <QCoreApplication>
#include <QMap>
#include <QRandomGenerator>
#include <QThread>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    QTextStream in(stdin);
    const QString password = in.readLine();
    const int id = args[2].toInt();
    const int saves = args[3].toInt();
    DbConnection::setBusyTimeout(args[4].toInt());
    MessageRecorder msgs;
    Tables().Build();
    CIniFile ini(args[1]);
    AdoHarness h(ini);
    if (h.logIn(args[5], password) != 0)
        return 3;
    CRecord rec(*h.ado);
    rec.ini(*Tables().Find(QStringLiteral("UGYFEL")), 0);
    // All workstations start together, when the test says so.
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    if (in.readLine() != QLatin1String("go"))
        return 4;
    QRandomGenerator random(quint32(QCoreApplication::applicationPid()));
    int saved = 0, refused = 0, unclear = 0;
    QMap<QString, int> texts;
    for (int i = 0; i < saves; ++i) {
        msgs.clear();
        CFieldList key{{QStringLiteral("UGYFID"), id, FieldType::Int32}};
        bool ok = rec.UpdateIni(key) && rec.Fields().value(QStringLiteral("UGYFID")).isValid();
        if (ok) {
            const int counter = rec.Fields().value(QStringLiteral("MEGJ")).toString().toInt();
            rec.Fields().find(QStringLiteral("MEGJ"))->Value = QString::number(counter + 1);
            QThread::usleep(random.bounded(200, 2000));  // the user's moment between load and OK
            ok = rec.Update();
        }
        // Every save ends in success without a box, or in exactly one box.
        if (ok)
            ++saved;
        else
            ++refused;
        if (msgs.boxes.size() != (ok ? 0 : 1))
            ++unclear;
        for (const auto &b : std::as_const(msgs.boxes))
            ++texts[b.text];
    }
    QTextStream out(stdout);
    out << "saved\t" << saved << "\nrefused\t" << refused << "\nunclear\t" << unclear << "\n";
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        QString t = it.key();
        t.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        out << "box\t" << it.value() << "\t" << t << "\n";
    }
    return 0;
}
