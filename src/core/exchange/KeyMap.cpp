#include "core/exchange/KeyMap.h"

namespace kq {

QString KeyMap::hashKey(const QString& table, const QString& oldKey)
{
    // A table name never holds a NUL character, so the pair cannot be confused with another.
    return table.toLower() + QChar(u'\0') + oldKey;
}

void KeyMap::append(const QString& table, const QString& oldKey, const QString& newKey)
{
    ++m_count;
    const QString key = hashKey(table, oldKey);
    if (!m_pairs.contains(key))
        m_pairs.insert(key, newKey);
}

QString KeyMap::FindNewKey(const QString& table, const QString& oldKey) const
{
    return m_pairs.value(hashKey(table, oldKey));
}

bool KeyMap::contains(const QString& table, const QString& oldKey) const
{
    return m_pairs.contains(hashKey(table, oldKey));
}

void KeyMap::clear()
{
    m_pairs.clear();
    m_count = 0;
}

} // namespace kq
