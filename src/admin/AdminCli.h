#pragma once
#include <QStringList>
#include <QTextStream>

// The administration commands; returns the process exit code.
// Passwords are read from `in`, one per line (asked twice on a terminal).
int RunAdmin(const QStringList &args, QTextStream &in, QTextStream &out, QTextStream &err);
// True when the command given is one that paints (report).
bool AdminNeedsGui(int argc, char **argv);
