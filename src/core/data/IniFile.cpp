/*
 * Keeps an INI file as a list of raw lines, so edits preserve comments, blank lines and order.
 * load strips a UTF-8 byte order mark, falls back to the local 8-bit encoding when the bytes are
 * not valid UTF-8, and turns CRLF into LF. save writes UTF-8 with CRLF through QSaveFile, so a
 * failed write leaves the old file. Sections and keys are matched without case on trimmed lines;
 * setValue edits a matching line in place or inserts a new one.
 */
#include "core/data/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace kq {

namespace {

bool isSectionLine(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

QString sectionName(const QString& trimmed)
{
    // The brackets are dropped and the name trimmed: "[ Main ]" gives "Main".
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

} // namespace

bool IniFile::load(const QString& path, QString* error)
{
    m_lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLocal8Bit(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lines = text.split(QLatin1Char('\n'));
    // A final newline leaves an empty last element; it is dropped so that each load and save round
    // trip does not add a blank line.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    return true;
}

bool IniFile::save(const QString& path, QString* error) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    for (const QString& line : m_lines) {
        f.write(line.toUtf8());
        f.write("\r\n");
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines.at(i).trimmed();
        if (isSectionLine(t) && sectionName(t).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    // The scan stops at the next section header, and only the first matching key counts.
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString t = m_lines.at(i).trimmed();
        if (isSectionLine(t))
            break;
        // Comment lines are skipped even when they contain '='.
        if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        const int eq = t.indexOf(QLatin1Char('='));
        // eq > 0 rejects lines that start with '=', which have no key.
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int s = findSection(section);
    if (s < 0)
        return defaultValue;
    const int k = findKey(s, key);
    if (k < 0)
        return defaultValue;
    const QString& line = m_lines.at(k);
    // The value is everything after the first '=', trimmed: "Path = a=b " gives "a=b".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    int s = findSection(section);
    if (s < 0) {
        // A new section is separated by one blank line unless the file already ends with one.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << QStringLiteral("[%1]").arg(section);
        m_lines << QStringLiteral("%1=%2").arg(key, value);
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        const QString& line = m_lines.at(k);
        // The key keeps its existing spelling, and the new value is written exactly as given.
        m_lines[k] = line.left(line.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
        return;
    }
    // Append after the section's last non-empty line.
    int insertAt = s + 1;
    // Trailing blank lines stay after the new key: with "[A]", "x=1", "", "[B]", the key y goes
    // directly after "x=1".
    for (int i = s + 1; i < m_lines.size(); ++i) {
        const QString t = m_lines.at(i).trimmed();
        if (isSectionLine(t))
            break;
        if (!t.isEmpty())
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, QStringLiteral("%1=%2").arg(key, value));
}

QString IniFile::read(
    const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    IniFile ini;
    // Any load failure, such as a missing or unreadable file, gives defaultValue.
    if (!ini.load(path))
        return defaultValue;
    return ini.value(section, key, defaultValue);
}

} // namespace kq
