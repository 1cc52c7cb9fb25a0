/*
 * Takes pasted or dropped text into a box as typing would: each arriving character that is a
 * control character or beyond Latin-1 is skipped, the rest go through the box's key rule, are
 * checked again, and are appended unless the box is full.
 */
#include "platform/typed_text.h"

namespace platform {

bool isControlCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029;
}

bool isBeyondLatin1(QChar c) { return c.unicode() > 0xff; }

bool isRefusedInBoxes(QChar c) { return isControlCharacter(c) || isBeyondLatin1(c); }

QString withoutControlCharacters(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!isControlCharacter(c))
            kept += c;
    return kept;
}

QString typeInto(const QString& before, const QString& arrived, const TypedKeyRule& rule, int maxLength,
                 qsizetype after)
{
    QString text = before;
    for (const QChar c : arrived) {
        if (isRefusedInBoxes(c))
            continue;
        int key = c.unicode();
        if (rule)
            rule(key, text);
        // The rule may have turned the key into 0 or a refused character, so it is checked again.
        if (key <= 0 || key > 0xff || isControlCharacter(QChar(static_cast<char16_t>(key))))
            continue;
        // With maxLength 5, three characters before and two after, 3 + 2 >= 5 drops the key,
        // though the rule may already have changed text.
        if (maxLength > 0 && text.size() + after >= maxLength)
            continue;
        text += QChar(static_cast<char16_t>(key));
    }
    return text;
}

}  // namespace platform
