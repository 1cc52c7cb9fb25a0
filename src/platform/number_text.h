#pragma once
// Numbers as the operator sees and types them: the ordinary short text form
// in the local format (8, -5.5, 7.98), and the one reading of a number typed
// into a box or an answer, which every window uses.

#include <QString>
#include <optional>

namespace platform {

/// The short text form of a single-precision number in the local format.
[[nodiscard]] QString localNumberText(double value);

/// The number a typed text holds, blanks around it allowed:
/// - decimal, in the local format or with a point: sign, fraction and
///   exponent as the locale writes them ("-5.5", ".5", "54.", "1e3");
/// - hexadecimal after "&H", as Basic writes it: "&H378" is 888, "&h1f" 31,
///   one to sixteen digits and nothing else.
/// nullopt for an empty text, any other text, and for what names no finite
/// number ("nan", "inf", a value beyond double precision): no box of the
/// program can use those.
[[nodiscard]] std::optional<double> typedNumber(const QString& text);

[[nodiscard]] inline bool isNumeric(const QString& text) { return typedNumber(text).has_value(); }

}  // namespace platform
