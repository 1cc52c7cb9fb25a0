#include "platform/number_text.h"

#include "platform/settings_stream.h"

#include <QLocale>
#include <cmath>

namespace platform {

QString localNumberText(double value)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Seven significant digits: a single-precision value shown as typed.
    QString s = locale.toString(value, 'g', 7);
    if (s == QStringLiteral("-0"))
        s = QStringLiteral("0");
    return s;
}

namespace {

/// Sixteen hexadecimal digits fill 64 bits.
constexpr qsizetype MaxHexDigits = 16;

/// The digits after "&H" as a number; nullopt unless they are all
/// hexadecimal (no sign, no blank) and there are one to sixteen of them.
std::optional<double> basicHexNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > MaxHexDigits)
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<quint64>(digit);
    }
    return static_cast<double>(value);
}

}  // namespace

std::optional<double> typedNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return basicHexNumber(QStringView(t).mid(2));
    bool ok = false;
    const double v = QLocale::system().toDouble(t, &ok);
    if (ok && std::isfinite(v))
        return v;
    // The point form, whatever the locale writes; it refuses what is not
    // finite itself.
    return parseNumber(t);
}

}  // namespace platform
