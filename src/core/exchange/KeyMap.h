#pragma once

#include <QHash>
#include <QString>

namespace kq {

// The old-to-new key pairs of one import run. Parent tables record a pair for every row
// they copy; child tables look their links up. Table names compare without regard to case
// ("File_List" finds the pairs recorded as "file_List"); old keys compare exactly ("12" and
// "012" differ). When a pair is recorded twice, the first one is found.
class KeyMap
{
public:
    void append(const QString& table, const QString& oldKey, const QString& newKey);

    // The new key of the first pair recorded for (table, oldKey); empty when there is none.
    QString FindNewKey(const QString& table, const QString& oldKey) const;
    bool contains(const QString& table, const QString& oldKey) const;

    int size() const { return m_count; }
    void clear();

private:
    static QString hashKey(const QString& table, const QString& oldKey);

    QHash<QString, QString> m_pairs;
    int m_count = 0;
};

} // namespace kq
