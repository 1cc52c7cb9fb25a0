#include "keying/morse.h"

#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace keying {

namespace {

struct Pattern {
    char c;
    const char* elements;
};

// International Morse code, and the punctuation and prosigns the CW window
// lists. "-" keys BT, the same as "=", not the hyphen's six elements.
constexpr std::array<Pattern, 46> Patterns{{
    {'A', ".-"},     {'B', "-..."},   {'C', "-.-."},   {'D', "-.."},     {'E', "."},
    {'F', "..-."},   {'G', "--."},    {'H', "...."},   {'I', ".."},      {'J', ".---"},
    {'K', "-.-"},    {'L', ".-.."},   {'M', "--"},     {'N', "-."},      {'O', "---"},
    {'P', ".--."},   {'Q', "--.-"},   {'R', ".-."},    {'S', "..."},     {'T', "-"},
    {'U', "..-"},    {'V', "...-"},   {'W', ".--"},    {'X', "-..-"},    {'Y', "-.--"},
    {'Z', "--.."},   {'0', "-----"},  {'1', ".----"},  {'2', "..---"},   {'3', "...--"},
    {'4', "....-"},  {'5', "....."},  {'6', "-...."},  {'7', "--..."},   {'8', "---.."},
    {'9', "----."},  {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."},  {'/', "-..-."},
    {'-', "-...-"},  {'=', "-...-"},  {'[', ".-.-."},  {']', "...-.-"},  {';', "-.--."},
    {'\\', "-.-..-.."},
}};

QString unitsOf(const char* elements)
{
    QString units;
    for (const char* e = elements; *e; ++e) {
        if (e != elements)
            units += QLatin1Char('0');
        units += *e == '.' ? QStringLiteral("1") : QStringLiteral("111");
    }
    return units + QStringLiteral("000");
}

/// Every unit text there is, made once: the keying thread takes a
/// character's units as its first edge is due, and a copy of a made text
/// shares it, so no memory is asked for then.
struct UnitTables {
    std::array<QString, 128> ascii;  ///< by code: the pattern's units, empty for none
    std::array<QString, MaxWordSpace - MinWordSpace + 1> blanks;  ///< by word-space setting
    UnitTables()
    {
        for (const Pattern& p : Patterns)
            ascii[static_cast<unsigned char>(p.c)] = unitsOf(p.elements);
        for (int n = MinWordSpace; n <= MaxWordSpace; ++n)
            blanks[static_cast<std::size_t>(n - MinWordSpace)] = QString(8 + n, QLatin1Char('0'));
    }
};

const UnitTables& unitTables()
{
    static const UnitTables tables;
    return tables;
}

}  // namespace

QString morseUnits(QChar c)
{
    if (c == QLatin1Char(' '))
        return wordSpaceUnits(0);
    const QChar upper = c.toUpper();
    if (upper.unicode() > 127)
        return {};
    return unitTables().ascii[upper.unicode()];
}

QString wordSpaceUnits(int n)
{
    return unitTables().blanks[static_cast<std::size_t>(std::clamp(n, MinWordSpace, MaxWordSpace) - MinWordSpace)];
}

int keyedWordSpace(const QString& boxText)
{
    const double n = platform::typedNumber(boxText).value_or(0);
    return static_cast<int>(std::lround(std::clamp<double>(n, MinWordSpace, MaxWordSpace)));
}

QString characterUnits(QChar c, int wordSpace)
{
    if (c == QLatin1Char(' '))
        return wordSpaceUnits(wordSpace);
    return morseUnits(c);
}

double keyingWpm(double boxValue)
{
    if (!std::isfinite(boxValue))
        return MinWpm;
    return std::clamp(boxValue, static_cast<double>(MinWpm), static_cast<double>(MaxWpm));
}

QString keyedSpeedText(const QString& boxText)
{
    const auto typed = platform::typedNumber(boxText);
    const double keyed = keyingWpm(typed.value_or(0));
    if (typed && *typed == keyed)
        return boxText;
    return QString::number(keyed);
}

int steppedWpm(double boxValue, int step)
{
    const double keyed = keyingWpm(boxValue);
    // A fraction goes to the next whole speed in the step's direction.
    const double next = step > 0 ? std::floor(keyed) + 1 : std::ceil(keyed) - 1;
    return static_cast<int>(std::clamp(next, static_cast<double>(MinWpm), static_cast<double>(MaxWpm)));
}

}  // namespace keying
