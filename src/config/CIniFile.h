#pragma once
#include <QString>

// Profile-file access with the classic semantics: case-insensitive section and
// key names, values cut to 99 characters, missing keys written back with their
// default. A write that fails (read-only file or folder) is silently ignored.
class CIniFile
{
public:
    // Data folder (the program folder unless that is read-only) + "/" + executable name + ".ini".
    CIniFile();
    explicit CIniFile(const QString &path);

    QString IniFile() const { return m_path; }
    QString IniGet(const QString &section, const QString &key, const QString &defaultValue);

    // The two profile primitives, exposed for the admin tool and tests.
    static QString GetProfileString(const QString &section, const QString &key,
                                    const QString &defaultValue, int bufferSize,
                                    const QString &file);
    static bool WriteProfileString(const QString &section, const QString &key,
                                   const QString &value, const QString &file);

private:
    QString m_path;
};
