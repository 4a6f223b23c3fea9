#pragma once
#include <QHash>
#include <QList>
#include <QString>

// The embedded engine's workgroup file: accounts with Argon2id password
// hashes, their groups, and each group's table rights.
namespace Workgroup {

struct Right
{
    QString group;
    QString object;  // table name, or "*" for every table
    int mask = 0;    // 1 read, 2 modify, 4 insert, 8 delete
};

struct Account
{
    QString name;   // as stored
    QString group;  // admin, office, readonly, label
    QHash<QString, int> rights;  // upper-case table name -> mask
    int defaultMask = 0;         // the "*" right
    int maskFor(const QString &table) const;
};

enum class Result { Ok, NoFile, Refused, Failed };

QStringList groups();  // admin, office, readonly, label

// The label account's password is a long random secret kept in every
// workstation's settings file: a cheap hash costs it nothing, and spares
// each start-up the full cost real users' passwords are hashed with.
enum class Cost { Full, Cheap };
QString hashPassword(const QString &password, Cost cost = Cost::Full);
Cost costFor(const QString &group);
bool isCheap(const QString &hash);
bool verifyPassword(const QString &hash, const QString &password);

Result verify(const QString &path, const QString &user, const QString &password,
              Account *account, QString *error);
bool create(const QString &path, QString *error);
bool setRights(const QString &path, const QList<Right> &rights, QString *error);
bool addUser(const QString &path, const QString &user, const QString &group,
             const QString &password, QString *error);
bool setPassword(const QString &path, const QString &user, const QString &password, QString *error);
// Rehashes the label account cheaply when the password given is its own;
// any other account, or a wrong password, is left as it is.
bool cheapenLabel(const QString &path, const QString &user, const QString &password, QString *error);
bool removeUser(const QString &path, const QString &user, QString *error);
bool hasUser(const QString &path, const QString &user);
QString groupOf(const QString &path, const QString &user);

// Rights of the install step: "group object mask" lines, '#' starts a comment.
QList<Right> parseRights(const QString &text);

}
