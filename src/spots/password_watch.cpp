#include "spots/password_watch.h"

#include <algorithm>
#include <array>

namespace spots {

namespace {

/// What a prompt for a secret says, in lower case: "password", "passwd" and
/// the German "Passwort" all begin with "passw".
constexpr std::array<const char*, 6> PromptWords{"passw", "pass phrase", "passphrase", "passcode", "kennwort",
                                                  "wachtwoord"};

/// The longest prompt word less one: the bytes kept to find a word cut
/// over two reads.
constexpr qsizetype PromptCarry = 10;

/// The most hidden lines kept for masking, the latest first.
constexpr std::size_t MostHidden = 8;

/// bytes in small letters, Latin-1's capitals with an accent too (a
/// cluster that shouts echoes "JOSÉ" for "josé"), byte for byte.
QByteArray lowered(QByteArrayView bytes)
{
    QByteArray text = bytes.toByteArray();
    for (char& c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
            c = static_cast<char>(b + 0x20);
    }
    return text;
}

bool holdsPromptWord(const QByteArray& text)
{
    return std::any_of(PromptWords.begin(), PromptWords.end(), [&](const char* w) { return text.contains(w); });
}

}  // namespace

void PasswordWatch::reset()
{
    m_heardTail.clear();
    m_promptHeard = false;
    m_answered = false;
    m_hidden.clear();
    m_receivedTail.clear();
}

QByteArray PasswordWatch::received(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    if (m_answered) {
        // The source speaks again after the answer: a new prompt must be
        // heard before another line is hidden.
        m_answered = false;
        m_promptHeard = false;
        m_heardTail.clear();
    }
    const QByteArray heard = m_heardTail + lowered(bytes);
    m_promptHeard = m_promptHeard || holdsPromptWord(heard);
    m_heardTail = heard.right(PromptCarry);
    return masked(bytes);
}

bool PasswordWatch::hidesSent(QByteArrayView line)
{
    m_heardTail.clear();
    if (!m_promptHeard)
        return false;
    m_answered = true;
    if (!line.isEmpty()) {
        // Kept in small letters: an echo comes back masked in any letter
        // case, as some clusters show everything in capitals.
        const QByteArray secret = lowered(line);
        if (std::find(m_hidden.begin(), m_hidden.end(), secret) == m_hidden.end()) {
            m_hidden.insert(m_hidden.begin(), secret);
            if (m_hidden.size() > MostHidden)
                m_hidden.pop_back();
        }
    }
    return true;
}

QByteArray PasswordWatch::masked(QByteArrayView bytes)
{
    QByteArray shown = bytes.toByteArray();
    if (m_hidden.empty())
        return shown;
    // The block behind the unmasked end of the reads before it, so that a
    // hidden line cut over the border is found whole.
    const QByteArray all = m_receivedTail + lowered(shown);
    const qsizetype carried = m_receivedTail.size();
    std::vector<bool> mask(static_cast<std::size_t>(all.size()), false);
    qsizetype longest = 0;
    for (const QByteArray& secret : m_hidden) {
        longest = std::max(longest, secret.size());
        for (qsizetype at = all.indexOf(secret); at >= 0; at = all.indexOf(secret, at + 1))
            std::fill_n(mask.begin() + at, secret.size(), true);
        // The end of this block may be the start of an echo the next read
        // completes: it is masked now, as it cannot be later.
        for (qsizetype n = std::min(secret.size() - 1, all.size()); n > 0; --n) {
            if (all.endsWith(QByteArrayView(secret).first(n))) {
                std::fill(mask.end() - n, mask.end(), true);
                break;
            }
        }
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (mask[static_cast<std::size_t>(carried + i)])
            shown[i] = '*';
    m_receivedTail = all.right(std::max<qsizetype>(longest - 1, 0));
    return shown;
}

}  // namespace spots
