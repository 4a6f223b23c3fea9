/*
 * Gives a finished file the mode of an ordinary new file, and cuts strings to a byte budget
 * without splitting a character.
 */
#include "OfficeFiles.h"

#include <QFile>
#include <sys/stat.h>

namespace OfficeFiles {

void setNewFilePermissions(const QString &path)
{
    // The mask can only be read by setting it, so it is put back at once; 022 gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(path).constData(), 0666 & ~mask);
}

QString utf8Prefix(const QString &s, int maxBytes)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const char16_t u = s[i].unicode();
        const bool pair = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
        // A lone surrogate counts 3 bytes, the size of the replacement character that toUtf8
        // writes for it.
        const int n = pair ? 4 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        if (bytes + n > maxBytes)
            break;
        bytes += n;
        i += pair ? 2 : 1;
    }
    return s.left(i);
}

}
