/*
 * Builds random practice groups from a fixed pool and filters text down to what typing it into
 * "Text to Send" leaves. The random source comes in as draw, so the caller picks the generator.
 */
#include "keying/code_practice.h"

#include "platform/typed_text.h"

#include <algorithm>

namespace keying {

const QString& practicePool()
{
    static const QString pool = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/-");
    return pool;
}

QString generatePracticeGroups(int groups, int size, bool lettersOnly, const std::function<double()>& draw)
{
    // With 26, only the pool's letters can be drawn.
    const int n = lettersOnly ? 26 : static_cast<int>(practicePool().size());
    // A number typed by mistake (a million groups) must not eat the memory.
    groups = std::clamp(groups, 0, MaxPracticeGroups);
    size = std::clamp(size, 0, MaxPracticeGroupSize);
    QString text;
    for (int g = 1; g <= groups; ++g) {
        for (int c = 1; c <= size; ++c) {
            // The clamp keeps a draw outside [0, 1) in range; n = 41 with draw 0.5 gives index 20,
            // "U".
            const int index = std::clamp(static_cast<int>(n * draw()), 0, n - 1);
            text += practicePool()[index];
        }
        // Every group, the last included, ends with a blank; zero groups give an empty string.
        text += QLatin1Char(' ');
    }
    return text;
}

QString practiceTextAsTyped(const QString& text)
{
    QString lines = text;
    // "\r\n" is replaced first, so a CR LF pair becomes one break, not two.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QString typed;
    typed.reserve(lines.size());
    for (QChar c : lines) {
        if (c == u'\n' || c == u'\t')
            typed += c;
        else if (!platform::isRefusedInBoxes(c))
            typed += (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
    }
    return typed;
}

}  // namespace keying
