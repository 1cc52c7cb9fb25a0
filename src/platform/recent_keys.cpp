#include "platform/recent_keys.h"

#include <QKeyEvent>
#include <QWidget>

namespace platform {

namespace {

/// Plenty for the keys typed while a window manager gets to a close
/// request; a close request later than these is no late one.
constexpr std::size_t KeysKept = 64;

}  // namespace

bool stampNotBefore(quint64 a, quint64 b)
{
    return static_cast<qint32>(static_cast<quint32>(a) - static_cast<quint32>(b)) >= 0;
}

RecentKeys::RecentKeys() = default;
RecentKeys::~RecentKeys() = default;

void RecentKeys::remember(const QKeyEvent& key, QWidget* window)
{
    // A key the control does not take travels up to its parents, handed to
    // each in turn. The toolkit makes every key it reads in the same place,
    // so the address alone does not tell two keys apart.
    if (&key == m_last && !m_keys.empty() && m_keys.back().key->timestamp() == key.timestamp() &&
        m_keys.back().key->key() == key.key())
        return;
    m_last = &key;
    m_keys.push_back({std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(key.clone())), window});
    while (m_keys.size() > KeysKept)
        m_keys.pop_front();
}

std::vector<KeyInWindow> RecentKeys::takeTypedSince(const QWidget* window, quint32 stamp)
{
    std::vector<KeyInWindow> taken;
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (it->window == window && stampNotBefore(it->key->timestamp(), stamp)) {
            taken.push_back(std::move(*it));
            it = m_keys.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

}  // namespace platform
