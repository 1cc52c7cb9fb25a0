#pragma once
// The number a box of the keying windows holds, as the operator typed it
// (see platform::typedNumber), and only a finite one: the toolkit reads
// "nan" and "inf" as numbers, and no box of these windows can use them.

#include "platform/number_text.h"

#include <cmath>
#include <optional>

namespace keying {

[[nodiscard]] inline std::optional<double> boxNumber(const QString& text)
{
    const auto v = platform::typedNumber(text);
    return v && std::isfinite(*v) ? v : std::nullopt;
}

}  // namespace keying
