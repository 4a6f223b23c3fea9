/*
 * Packs files and a JSON manifest into one zip, and takes them out again checked by size and
 * SHA-256. Write hashes the files before it opens the zip, because the manifest goes in as the
 * first entry and must already hold their sums. ReadManifest gets that manifest back, and Extract
 * needs it to judge what it copies out. The error pointer is written without a test, so callers
 * must pass a valid one.
 */
#include "Archive.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

namespace {

const char kManifest[] = "manifest.json";

// The text belongs to the archive handle, so it has to be copied before zip_discard.
QString zipError(zip_t *z)
{
    return QString::fromUtf8(zip_strerror(z));
}

QByteArray toJson(const Archive::Manifest &m)
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), m.format);
    o.insert(QStringLiteral("engine"), m.engine);
    o.insert(QStringLiteral("database"), m.database);
    o.insert(QStringLiteral("schemaVersion"), m.schemaVersion);
    o.insert(QStringLiteral("programVersion"), m.programVersion);
    o.insert(QStringLiteral("created"), m.created.toUTC().toString(Qt::ISODate));
    // Row counts and sizes are written as text, since a JSON reader that uses doubles is exact
    // only up to 2^53: 9007199254740993 would come back as 9007199254740992. fromJson expects text
    // as well and refuses a bare number.
    QJsonArray tables;
    for (const TableData::Sum &t : m.tables)
        tables.append(QJsonObject{{QStringLiteral("name"), t.table},
                                  {QStringLiteral("rows"), QString::number(t.rows)},
                                  {QStringLiteral("sha256"), QString::fromLatin1(t.sha256)}});
    o.insert(QStringLiteral("tables"), tables);
    QJsonArray files;
    for (const Archive::File &f : m.files)
        files.append(QJsonObject{{QStringLiteral("name"), f.name},
                                 {QStringLiteral("size"), QString::number(f.size)},
                                 {QStringLiteral("sha256"), QString::fromLatin1(f.sha256)}});
    o.insert(QStringLiteral("files"), files);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

// On false, m may be partly overwritten and must not be used. A missing format reads as 0 and a
// missing schemaVersion as -1, so the last line refuses both; a missing list reads as empty.
bool fromJson(const QByteArray &data, Archive::Manifest *m)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    m->format = o.value(QStringLiteral("format")).toInt();
    m->engine = o.value(QStringLiteral("engine")).toString();
    m->database = o.value(QStringLiteral("database")).toString();
    m->schemaVersion = o.value(QStringLiteral("schemaVersion")).toInt(-1);
    m->programVersion = o.value(QStringLiteral("programVersion")).toString();
    m->created = QDateTime::fromString(o.value(QStringLiteral("created")).toString(), Qt::ISODate);
    m->tables.clear();
    for (const QJsonValue &v : o.value(QStringLiteral("tables")).toArray()) {
        const QJsonObject t = v.toObject();
        bool ok = false;
        TableData::Sum s{t.value(QStringLiteral("name")).toString(), t.value(QStringLiteral("rows")).toString().toLongLong(&ok),
                         t.value(QStringLiteral("sha256")).toString().toLatin1()};
        // A SHA-256 is 32 bytes, hence 64 hex digits.
        if (!ok || s.table.isEmpty() || s.sha256.size() != 64)
            return false;
        m->tables << s;
    }
    m->files.clear();
    for (const QJsonValue &v : o.value(QStringLiteral("files")).toArray()) {
        const QJsonObject f = v.toObject();
        bool ok = false;
        Archive::File file{f.value(QStringLiteral("name")).toString(), f.value(QStringLiteral("size")).toString().toLongLong(&ok),
                           f.value(QStringLiteral("sha256")).toString().toLatin1()};
        if (!ok || file.name.isEmpty() || file.sha256.size() != 64)
            return false;
        m->files << file;
    }
    return m->format == 1 && !m->engine.isEmpty() && m->schemaVersion >= 0;
}

// Fills size and checksum but leaves the name to the caller. The hex is lower case, and Extract
// compares it byte for byte.
bool hashFile(const QString &path, Archive::File *out, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("A fájl nem olvasható: %1").arg(path);
        return false;
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) {
        *error = QStringLiteral("A fájl nem olvasható: %1").arg(path);
        return false;
    }
    out->size = f.size();
    out->sha256 = h.result().toHex();
    return true;
}

// libzip calls back through a plain function pointer, so what the lambda would capture travels in
// this struct. It and the ByteProgress it points to must live until zip_close returns.
struct ProgressState
{
    const Archive::ByteProgress *progress;
    qint64 total;
};

} // namespace

namespace Archive {

QString ManifestName() { return QString::fromLatin1(kManifest); }

QString EngineName(DbConnection::Engine engine)
{
    return engine == DbConnection::Engine::Postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

// The pointer leads into the manifest's own list and is good only while that list is unchanged;
// null when there is no such table.
const TableData::Sum *Manifest::table(const QString &name) const
{
    for (const TableData::Sum &t : tables)
        if (t.table.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Heeds case, as zip_fopen without flags does in Extract.
const File *Manifest::file(const QString &name) const
{
    for (const File &f : files)
        if (f.name == name)
            return &f;
    return nullptr;
}

bool Write(const QString &path, Manifest manifest, const QList<QPair<QString, QString>> &files, const ByteProgress &progress,
           QString *error)
{
    // Entries given by the caller are dropped. The manifest is a copy, so the caller's own stays
    // as it was.
    manifest.files.clear();
    qint64 total = 0;
    for (const auto &f : files) {
        File entry;
        entry.name = f.first;
        if (!hashFile(f.second, &entry, error))
            return false;
        total += entry.size;
        manifest.files << entry;
    }
    const QString part = path + QStringLiteral(".part");
    // A .part file left by an interrupted run would make the O_EXCL open below fail.
    QFile::remove(part);
    // Created owner-only before libzip writes into it.
    const int fd = ::open(QFile::encodeName(part).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = QStringLiteral("A mentés fájlja nem hozható létre: %1 (%2)").arg(part, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    ::close(fd);
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(part).constData(), ZIP_TRUNCATE, &code);
    if (!z) {
        // No archive handle exists at this point, so the code is turned into text through a
        // temporary zip_error_t, which is released after the text has been copied.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        *error = QStringLiteral("A mentés fájlja nem hozható létre: %1 (%2)").arg(part, QString::fromUtf8(zip_error_strerror(&e)));
        zip_error_fini(&e);
        QFile::remove(part);
        return false;
    }
    // Takes its text by value of the call: zipError(z) runs before z is discarded. It serves after
    // a failed zip_close too, because that leaves z open.
    auto fail = [&](const QString &why) {
        *error = why;
        zip_discard(z);
        QFile::remove(part);
        return false;
    };
    // libzip does not copy this buffer and reads it only in zip_close, so json must stay alive and
    // unchanged until then.
    const QByteArray json = toJson(manifest);
    zip_source_t *ms = zip_source_buffer(z, json.constData(), zip_uint64_t(json.size()), 0);
    // Once added, the source belongs to the archive; after a failed add it is still ours and must
    // be freed here.
    if (!ms || zip_file_add(z, kManifest, ms, ZIP_FL_ENC_UTF_8) < 0) {
        if (ms)
            zip_source_free(ms);
        return fail(zipError(z));
    }
    for (const auto &f : files) {
        // Start 0 and length -1 take the whole file. It is read only in zip_close, so it must not
        // change after hashFile, or its checksum in the manifest no longer fits.
        zip_source_t *src = zip_source_file(z, QFile::encodeName(f.second).constData(), 0, -1);
        const zip_int64_t idx = src ? zip_file_add(z, f.first.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (src)
                zip_source_free(src);
            return fail(zipError(z));
        }
        // The files are copied as they are: storing is as fast as a plain copy.
        zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_STORE, 0);
    }
    ProgressState state{&progress, total};
    // An empty std::function would throw when called, so it is not registered. libzip reports a
    // fraction at steps of about 0.01, turned into bytes here: 0.25 of 4000000 gives 1000000.
    if (progress)
        zip_register_progress_callback_with_state(
            z, 0.01,
            [](zip_t *, double done, void *ud) {
                auto *s = static_cast<ProgressState *>(ud);
                (*s->progress)(qint64(done * double(s->total)), s->total);
            },
            nullptr, &state);
    // The real reading and writing happens here; until now the entries were only noted.
    if (zip_close(z) < 0)
        return fail(zipError(z));
    // libzip may put a new file in place of the one made above, so the owner-only mode is set
    // again before the archive gets its final name.
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Both names are in one folder, so the rename is a single step: path never shows a
    // half-written archive. A file already at path is replaced.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        *error = QStringLiteral("A mentés fájlja nem nevezhető át: %1 (%2)").arg(path, QString::fromLocal8Bit(strerror(errno)));
        QFile::remove(part);
        return false;
    }
    return true;
}

bool ReadManifest(const QString &path, Manifest *out, QString *error)
{
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        *error = QFileInfo::exists(path) ? QStringLiteral("A mentés sérült, nem olvasható: %1").arg(path)
                                         : QStringLiteral("A mentés nem található: %1").arg(path);
        return false;
    }
    QByteArray data;
    zip_file_t *f = zip_fopen(z, kManifest, 0);
    if (f) {
        char buf[65536];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0)
            data.append(buf, int(n));
        // A read error, such as a failed CRC, drops what was read so far and ends like a missing
        // manifest.
        if (n < 0)
            data.clear();
        zip_fclose(f);
    }
    zip_discard(z);
    if (data.isEmpty() || !fromJson(data, out)) {
        *error = QStringLiteral("A mentés sérült: a tartalomjegyzéke hiányzik vagy olvashatatlan (%1).").arg(path);
        return false;
    }
    return true;
}

bool Extract(const QString &path, const Manifest &manifest, const QString &name, const QString &dest,
             const ByteProgress &progress, QString *error)
{
    const File *entry = manifest.file(name);
    if (!entry) {
        *error = QStringLiteral("A mentés sérült: hiányzik belőle a(z) %1.").arg(name);
        return false;
    }
    int code = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    // A failed zip_open leaves f null as well, so one branch handles both failures and discards z
    // only if it exists.
    zip_file_t *f = z ? zip_fopen(z, name.toUtf8().constData(), 0) : nullptr;
    if (!f) {
        if (z)
            zip_discard(z);
        *error = QStringLiteral("A mentés sérült: a(z) %1 nem olvasható belőle.").arg(name);
        return false;
    }
    // An older file at dest is deleted first, since O_EXCL accepts only a new one.
    QFile::remove(dest);
    const int fd = ::open(QFile::encodeName(dest).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    QFile out;
    // On success the QFile owns fd and closes it; only when its open fails must fd be closed by
    // hand.
    if (fd < 0 || !out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        zip_fclose(f);
        zip_discard(z);
        *error = QStringLiteral("A fájl nem hozható létre: %1 (%2)").arg(dest, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    QCryptographicHash h(QCryptographicHash::Sha256);
    QByteArray buf(1 << 20, Qt::Uninitialized);
    qint64 done = 0;
    zip_int64_t n;
    bool ok = true;
    // Hash and count are taken from the bytes as they are read, so dest need not be read a second
    // time.
    while ((n = zip_fread(f, buf.data(), zip_uint64_t(buf.size()))) > 0) {
        h.addData(QByteArrayView(buf.constData(), n));
        if (out.write(buf.constData(), n) != n) {
            ok = false;
            break;
        }
        done += n;
        if (progress && !progress(done, entry->size)) {
            ok = false;
            break;
        }
    }
    const bool readFailed = n < 0;
    zip_fclose(f);
    zip_discard(z);
    out.close();
    // The manifest decides, not the zip's own directory: with a recorded size of 10, an entry that
    // yields 9 bytes is refused even if it was read without error. A refused file is removed from
    // dest.
    if (!ok || readFailed || done != entry->size || h.result().toHex() != entry->sha256) {
        QFile::remove(dest);
        *error = ok ? QStringLiteral("A mentés sérült: a(z) %1 ellenőrzőösszege nem egyezik.").arg(name)
                    : QStringLiteral("A fájl nem írható: %1").arg(dest);
        return false;
    }
    return true;
}

}
