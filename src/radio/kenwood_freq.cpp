// Reading frequencies (and the status replies, which carry the mode too)
// and the set-frequency commands of the Kenwood-style family.
//
// A reply is searched for its two letters rather than read from its first
// character: a rig may answer with a stray byte in front after a noisy
// start. A frequency field is read only when it has its rig type's shape
// in full: a rig that answers with more or fewer digits than the field
// holds (a newer rig with a wider field, a reply that lost or gained
// characters on the line) is not read at all, so that the part of it that
// happens to fit never sets a wrong frequency. A reply that carries more
// fields after the frequency (the status an "IF;" query brings) is read
// at the frequency field's width.

#include "radio/kenwood_family.h"
#include "radio/rig_text.h"

#include <algorithm>
#include <initializer_list>

namespace radio::kenwood {

namespace {

struct Field {
    qint64 value;
    int digits;
};

/// The value and width of the digits right after `prefix` up to the
/// reply's ";", when they are as many as one of `widths`; nullopt for a
/// field of any other shape, or a reply not ended yet.
std::optional<Field> fieldToEnd(QByteArrayView frame, QByteArrayView prefix, std::initializer_list<int> widths)
{
    if (prefix.isEmpty())
        return std::nullopt;
    const qsizetype p = frame.indexOf(prefix);
    if (p < 0)
        return std::nullopt;
    const qsizetype first = p + prefix.size();
    const qsizetype end = frame.indexOf(';', first);
    if (end < 0 || std::find(widths.begin(), widths.end(), end - first) == widths.end())
        return std::nullopt;
    const auto value = decimalNumber(frame.sliced(first, end - first));
    if (!value)
        return std::nullopt;
    return Field{*value, static_cast<int>(end - first)};
}

/// The frequency that a reply of the query's letters carries right after
/// them, `width` characters wide. A reply of that one number up to its ";"
/// (FA, FB) is read only when the number is exactly that wide; a reply
/// with other fields after the number (an IF status, when the operator
/// set "IF;" as the query) is read at the field's width. Either way the
/// reply is whole (its ";" has come) and goes on after the field.
std::optional<qint64> leadingFrequency(QByteArrayView frame, QByteArrayView prefix, int width)
{
    const qsizetype p = frame.indexOf(prefix);
    if (p < 0)
        return std::nullopt;
    const qsizetype first = p + prefix.size();
    const qsizetype end = frame.indexOf(';', first);
    if (end < 0 || end - first < width || frame.size() <= first + width)
        return std::nullopt;
    if (const auto alone = decimalNumber(frame.sliced(first, end - first)))
        return end - first == width ? alone : std::nullopt;
    return decimalNumber(frame.sliced(first, width));
}

/// The value of the `width` digits right after `prefix`, a field with
/// more of the reply after it (the status's next field, or its ";").
std::optional<qint64> fixedField(QByteArrayView frame, QByteArrayView prefix, int width)
{
    const qsizetype p = frame.indexOf(prefix);
    if (p < 0)
        return std::nullopt;
    const qsizetype first = p + prefix.size();
    if (frame.size() <= first + width)
        return std::nullopt;
    return decimalNumber(frame.sliced(first, width));
}

/// The character at offset `at` from the start of `prefix`, when the frame
/// holds it before its closing ";".
std::optional<char> fieldAt(QByteArrayView frame, qsizetype p, qsizetype at)
{
    const qsizetype i = p + at;
    if (i >= frame.size() || frame[i] == ';')
        return std::nullopt;
    return frame[i];
}

}  // namespace

void parseKenwoodFrequency(QByteArrayView frame, const RigContext& rig, RigReading& reading)
{
    if (rig.frequencyQuery.size() < 3)
        return;
    const QByteArray prefix = rig.frequencyQuery.left(2).toLatin1();
    if (const auto hz = leadingFrequency(frame, prefix, 11))
        reading.frequency = hzToMHz(*hz);
}

void parseKenwood2Reply(QByteArrayView frame, RigContext& rig, RigReading& reading)
{
    const qsizetype p = frame.indexOf("IF");
    if (p < 0)
        return;
    const auto hz = fixedField(frame, "IF", 11);
    if (!hz)
        return;
    reading.frequency = hzToMHz(*hz);
    // Counting the "I" as character 1, the mode is character 30 and the VFO
    // (0 A, 1 B) character 31.
    const auto modeDigit = fieldAt(frame, p, 29);
    if (!modeDigit)
        return;
    reading.mode = modeOfDigit(*modeDigit);
    const auto vfo = fieldAt(frame, p, 30);
    if (vfo && *vfo >= '0' && *vfo <= '9')
        rig.vfoDigit = *vfo - '0';
}

void parseFtdx9000Reply(QByteArrayView frame, RigContext& rig, RigReading& reading)
{
    if (rig.frequencyQuery.size() >= 2) {
        // Eight digits from the FTdx9000, nine from the FT-991 and its kin,
        // which is also the width each of them takes a frequency in.
        if (const auto field = fieldToEnd(frame, rig.frequencyQuery.left(2).toLatin1(), {8, 9})) {
            reading.frequency = hzToMHz(field->value);
            rig.frequencyDigits = field->digits;
        }
    }
    if (rig.modeQuery.size() >= 3) {
        const QByteArray prefix = rig.modeQuery.left(3).toLatin1();
        const qsizetype p = frame.indexOf(prefix);
        if (p >= 0) {
            if (const auto c = fieldAt(frame, p, 3))
                reading.mode = modeOfDigit(*c);
        }
    }
}

std::optional<QByteArray> KenwoodFamily::setFrequencyCommand(float mhz, const RigContext& rig) const
{
    QByteArray command;
    switch (m_model.setPrefix) {
    case Model::SetPrefix::FromQuery: command = rig.frequencyQuery.left(2).toLatin1(); break;
    case Model::SetPrefix::FA: command = "FA"; break;
    case Model::SetPrefix::ByVfo: command = rig.vfoDigit == 1 ? "FB" : "FA"; break;
    }
    // The rig reads a fixed number of digits: a frequency that needs more
    // (99,999,999 MHz) would be read as another one, so none is sent. A rig
    // of the FTdx9000 type refuses any width but the one it answers with.
    const int width = m_model.reply == Model::Reply::FrequencyAndMode0 && rig.frequencyDigits > 0
                          ? rig.frequencyDigits
                          : m_model.setFrequencyDigits;
    const qint64 hz = wholeHz(mhz);
    const QByteArray digits = zeroPadded(hz, width);
    if (hz <= 0 || digits.size() != width)
        return std::nullopt;
    command += digits;
    command += ';';
    return command;
}

}  // namespace radio::kenwood
