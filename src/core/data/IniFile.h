#pragma once

#include <QString>
#include <QStringList>

namespace kq {

// A minimal INI file as the program's settings files use it: "[section]" lines and
// "key=value" lines, names compared without regard to case. Writing a key changes only that
// line (or adds it), so comments and other entries survive. Text is UTF-8; a file that is not
// valid UTF-8 is read as the local 8-bit encoding.
class IniFile
{
public:
    bool load(const QString& path, QString* error = nullptr);
    bool save(const QString& path, QString* error = nullptr) const;

    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    // Reads one value of a file; a missing file or key gives `defaultValue`.
    static QString read(
        const QString& path, const QString& section, const QString& key, const QString& defaultValue = {});

private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;

    QStringList m_lines;
};

} // namespace kq
