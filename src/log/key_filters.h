#pragma once
// Key filters applied to a typed character before it reaches a text box.
// The argument is the character code; 0 cancels the key.
//
// The entry boxes' rules of what a character becomes in the box, with the
// text before it, are also what a paste into the box keeps of each of its
// characters (platform/paste_filter.h): a paste gives what typing gives.

#include <QString>

namespace contactlog {

/// A small letter a-z becomes its capital; every other code is unchanged.
inline void upperCaseKey(int& KeyAscii)
{
    if (KeyAscii >= 'a' && KeyAscii <= 'z')
        KeyAscii -= 32;
}

/// Digits and Backspace pass; every other code is cancelled.
inline void digitsOnlyKey(int& KeyAscii)
{
    if (KeyAscii == 8)
        return;
    if (KeyAscii >= '0' && KeyAscii <= '9')
        return;
    KeyAscii = 0;
}

/// The two quote characters never reach an entry field: the log file has no
/// way to hold them.
inline void dropQuoteKey(int& KeyAscii)
{
    if (KeyAscii == '"' || KeyAscii == '\'')
        KeyAscii = 0;
}

/// The call box keeps no quote and no blank (a blank moves on to the
/// serial box); its letters are capitals.
inline void callBoxKey(int& KeyAscii)
{
    dropQuoteKey(KeyAscii);
    if (KeyAscii == ' ')
        KeyAscii = 0;
    upperCaseKey(KeyAscii);
}

/// The serial box keeps digits only.
inline void serialBoxKey(int& KeyAscii) { digitsOnlyKey(KeyAscii); }

/// The county box keeps no quote; the first letter of an empty box is a
/// capital. The blanks of a name of two words stay.
inline void countyBoxKey(int& KeyAscii, const QString& before)
{
    dropQuoteKey(KeyAscii);
    if (before.isEmpty())
        upperCaseKey(KeyAscii);
}

/// The most characters typed into the state, province or country box.
constexpr int TypedCountryMax = 30;

/// The state, province or country box: no quote; a blank at its start moves
/// on and stays out; the first two characters are capitals (state and
/// province codes), and a third turns the second to a small letter, so a
/// name comes out with an initial capital ("NE" becomes "Ne").
inline void countryBoxKey(int& KeyAscii, QString& before)
{
    dropQuoteKey(KeyAscii);
    if (KeyAscii == ' ' && before.isEmpty())
        KeyAscii = 0;
    if (KeyAscii == 0)
        return;
    if (before.size() >= TypedCountryMax) {
        KeyAscii = 0;
        return;
    }
    if (before.size() < 2)
        upperCaseKey(KeyAscii);
    if (before.size() == 2 && KeyAscii != ' ')
        before[1] = before.at(1).toLower();
}

/// The station's own call goes into every line of the Cabrillo file, which
/// is ASCII and read as fields between blanks: a call is letters (as
/// capitals), digits and "/". Backspace passes; any other key is cancelled.
inline void stationCallKey(int& KeyAscii)
{
    upperCaseKey(KeyAscii);
    const bool keep = KeyAscii == 8 || (KeyAscii >= 'A' && KeyAscii <= 'Z') ||
                      (KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '/';
    if (!keep)
        KeyAscii = 0;
}

/// An ARRL section (the Cabrillo file's header) or the state or province
/// the station sends from outside the party state (every line of that
/// file): letters, as capitals. Backspace passes; any other key is cancelled.
inline void capitalLettersKey(int& KeyAscii)
{
    upperCaseKey(KeyAscii);
    if (KeyAscii != 8 && (KeyAscii < 'A' || KeyAscii > 'Z'))
        KeyAscii = 0;
}

/// The first character of text that rule would not let a key type (a
/// control character, one beyond what the rule keeps), 0 when there is
/// none: a value that came back from a file, past its box's rule.
template <class Rule>
[[nodiscard]] char32_t firstRefusedCharacter(const QString& text, Rule rule)
{
    for (const char32_t c : text.toUcs4()) {
        int key = c < 32 || c > 0xFFFF ? 0 : static_cast<int>(c);
        if (key != 0)
            rule(key);
        if (key == 0)
            return c;
    }
    return 0;
}

/// Word capitals: a small letter becomes a capital at the start of the box
/// or after a blank (the station's own county).
inline void wordCapitalKey(int& KeyAscii, const QString& before)
{
    if (before.isEmpty() || before.endsWith(u' '))
        upperCaseKey(KeyAscii);
}

}  // namespace contactlog
