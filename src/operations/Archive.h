#pragma once
#include "TableData.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// A backup archive: one zip file holding the database's files unchanged and
// a manifest that tells what they must hold.
namespace Archive {

struct File
{
    QString name;  // inside the archive
    qint64 size = 0;
    QByteArray sha256;  // hex
};

struct Manifest
{
    int format = 1;
    QString engine;    // sqlite or postgresql
    QString database;  // the database's name (file name or server database)
    int schemaVersion = 0;
    QString programVersion;
    QDateTime created;  // UTC
    QList<TableData::Sum> tables;
    QList<File> files;

    const TableData::Sum *table(const QString &name) const;
    const File *file(const QString &name) const;
};

QString ManifestName();
QString EngineName(DbConnection::Engine engine);

// Called while a file goes into or comes out of the archive; false stops it.
using ByteProgress = std::function<bool(qint64 done, qint64 total)>;

// Writes the archive beside its final path and moves it there when complete;
// the file is readable by its owner only (it holds the password hashes).
// The manifest's file entries are filled in from the files given.
bool Write(const QString &path, Manifest manifest, const QList<QPair<QString, QString>> &files,
           const ByteProgress &progress, QString *error);

// The manifest of an archive; false when the archive cannot be read.
bool ReadManifest(const QString &path, Manifest *out, QString *error);

// Copies one file of the archive to dest (owner-only), checking its size and
// checksum against the manifest; false with the reason otherwise.
bool Extract(const QString &path, const Manifest &manifest, const QString &name, const QString &dest,
             const ByteProgress &progress, QString *error);

}
