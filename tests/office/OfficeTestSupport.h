/*
 * Lets a test see which paths would be opened, and read or build zip packages without going
 * through the code being tested. LauncherRecorder takes the place of the desktop for as long as it
 * lives, while the ZipRead functions open the archive anew on each call and keep nothing between
 * calls.
 */
#pragma once
#include "DocumentLauncher.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <functional>
#include <zip.h>

// Stands for the desktop: records what would be opened and answers as told.
class LauncherRecorder : public IDocumentLauncher
{
public:
    // The object registers itself here and the destructor clears the registration, so only one
    // recorder should be alive at a time.
    LauncherRecorder() { DocumentLauncher::set(this); }
    ~LauncherRecorder() override { DocumentLauncher::set(nullptr); }
    bool open(const QString &path) override
    {
        paths << path;
        // The hook runs before the answer is worked out, so a test can look at the program's state
        // in the middle of the open call.
        if (onOpen)
            onOpen(path);
        return answerFor ? answerFor(path) : answer;
    }
    QStringList paths;
    bool answer = true;
    std::function<bool(const QString &)> answerFor;  // instead of answer, by path
    std::function<void(const QString &)> onOpen;
};

// Reads zip entries straight with libzip, independent of the code under test.
namespace ZipRead {
inline QByteArray entry(const QString &path, const char *name, bool *found = nullptr)
{
    // Cleared first so that each early way out reports a miss; it turns true only after the full
    // size has been read.
    if (found)
        *found = false;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!z)
        return QByteArray();
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t *f = zip_fopen(z, name, 0)) {
            data.resize(qsizetype(st.size));
            if (zip_fread(f, data.data(), st.size) == zip_int64_t(st.size) && found)
                *found = true;
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return data;
}

inline QStringList names(const QString &path)
{
    QStringList out;
    if (zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr)) {
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            out << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        zip_discard(z);
    }
    return out;
}

// Writes a package entry by entry, the first one stored.
inline bool write(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!z)
        return false;
    bool ok = true;
    for (int i = 0; ok && i < entries.size(); ++i) {
        // libzip does not copy the buffer and reads it only in zip_close, so the entries must stay
        // unchanged until then.
        zip_source_t *src = zip_source_buffer(z, entries[i].second.constData(), zip_uint64_t(entries[i].second.size()), 0);
        const zip_int64_t idx = src ? zip_file_add(z, entries[i].first.constData(), src, 0) : -1;
        ok = idx >= 0 && zip_set_file_compression(z, zip_uint64_t(idx), i == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) == 0;
    }
    // A failed zip_close leaves the archive handle open, so it has to be discarded in that case
    // too.
    if (!ok || zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return true;
}
}
