// The one reading of a number typed into a box: decimal, or hexadecimal
// after "&H"; nothing that names no finite number.

#include "platform/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedNumber, ReadsDecimalAndBasicHexadecimalAndNothingElse)
{
    // Forty digits is far more than a 64-bit integer holds but well within a double's range, so it
    // must still be read; four hundred nines overflow to infinity and give nothing, as 1e400 does.
    const QString fortyDigits = QStringLiteral("1234567890").repeated(4);
    struct Case {
        QString text;
        // An empty optional means the text is refused.
        std::optional<double> number;
    };
    // Blanks and tabs at either end are ignored. After "&H" the digits are hexadecimal in either
    // case, so " &H378 " reads 3×256 + 7×16 + 8 = 888. Sixteen F digits give 2^64 − 1, and
    // seventeen digits do not fit, so they give nothing.
    const Case cases[] = {
        {"8", 8},
        {"007", 7},
        {"-5.5", -5.5},
        {"+3", 3},
        {".5", 0.5},
        {"54.", 54},
        {"1e3", 1000},
        {"  14.2 ", 14.2},
        {"\t13\t", 13},
        {"&H1F", 31},
        {"&h1f", 31},
        {" &H378 ", 888},
        {"&HFFFF", 65535},
        {"&H" + QStringLiteral("F").repeated(16), 18446744073709551615.0},
        {fortyDigits, 1234567890123456789012345678901234567890.0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"14/2", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"infinity", std::nullopt},
        {"1e400", std::nullopt},
        {QStringLiteral("9").repeated(400), std::nullopt},
        {"&H", std::nullopt},
        {"&H-1", std::nullopt},
        {"&H+1", std::nullopt},
        {"&H 1F", std::nullopt},
        {"&H1G", std::nullopt},
        {"&H1.5", std::nullopt},
        {"&H" + QStringLiteral("1").repeated(17), std::nullopt},
        {"0x1F", std::nullopt},
        {"&O17", std::nullopt},
    };
    // Each failure prints the case's text.
    for (const Case& c : cases)
        EXPECT_EQ(platform::typedNumber(c.text), c.number) << c.text.toStdString();
}

}  // namespace
