#include "AdminCli.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int rc = RunAdmin(app.arguments().mid(1), in, out, err);
    out.flush();
    err.flush();
    return rc;
}
