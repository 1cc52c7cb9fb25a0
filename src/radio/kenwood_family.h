#pragma once
// The Kenwood-style text command sets: two capital letters name an item,
// fixed-width decimal digits carry its value, ";" ends every command and
// reply. Four rig types speak it with small differences, held as a table of
// quirks (kenwood_frame.cpp):
//
//   rig type         poll               reply read                  set frequency
//   Kenwood          FA; MD; together   FA + 11 digits, MD + digit  <query's 2 letters> + 11 digits
//   Elecraft         FA; MD; together   as Kenwood                  FA + 11 digits
//   Kenwood 2        IF;                IF status (38 characters)   FA or FB by the VFO in the status
//   Yaesu FTdx9000   FA; MD0; in turn   FA + 8 or 9 digits,         <query's 2 letters> + 8 digits
//                                       MD0 + character             (9 after a nine-digit answer)
//
// Commands implemented: FA/FB (VFO A/B frequency, read and set), MD (mode,
// read and set; MD0 on the FTdx9000), IF (transceiver status, read).
// Frequencies are in Hz; the status reply carries the frequency in
// characters 3 to 13, the mode in character 30 and the VFO in 31. The FTdx9000
// answers with eight digits, the newer Yaesus of its command set (FT-991,
// FT-710, FTDX101) with nine, and each takes a set frequency only in its own
// width. Modes 3 and 7 are CW (7 on the reverse sideband; CW-L on the
// Yaesus), every other mode phone.

#include "radio/rig_family.h"

namespace radio::kenwood {

struct Model {
    enum class Poll { BothQueries, OneQueryInTurn };
    enum class Reply { FrequencyAndMode, Status, FrequencyAndMode0 };
    enum class SetPrefix { FromQuery, FA, ByVfo };
    enum class ModeTable { Kenwood, FTdx9000 };

    Poll poll;
    Reply reply;
    SetPrefix setPrefix;
    /// 11, or 8 on the FTdx9000; a rig of the FTdx9000 type that answers
    /// with nine digits is set with nine.
    int setFrequencyDigits;
    ModeTable modes;
};

class KenwoodFamily final : public RigFamily {
public:
    explicit constexpr KenwoodFamily(const Model& model) : m_model(model) {}

    FrameCut cut(QByteArrayView pending) const override;
    QByteArray pollQueries(const RigContext& rig, quint8& queryToggle) const override;
    void parseFrame(QByteArrayView frame, quint8 queryToggle, RigContext& rig,
                    RigReading& reading) const override;
    std::optional<QByteArray> setFrequencyCommand(float mhz, const RigContext& rig) const override;
    std::optional<QByteArray> setModeCommand(const QString& mode, const RigContext& rig) const override;
    /// The rigs of this command set keep a memory per band (the TS-890S,
    /// the K3, the newer Yaesus), and an "FA" on another band recalls it.
    bool recallsBandModeWhenTuned() const override { return true; }

private:
    Model m_model;
};

const RigFamily& kenwood();
const RigFamily& elecraft();
const RigFamily& kenwood2();
const RigFamily& ftdx9000();

// The readers of one whole reply (frequency in Hz, divided to MHz and
// rounded to 10 Hz). A frequency field is read only when it has the shape
// the rig type gives it: digits (blanks in front of them allowed), as many
// characters as the field holds, ending where the field ends (at the
// reply's ";", or where the status's next field starts). A field of any
// other shape is no reading at all, never the part of it that fits.

/// The frequency query's first two letters ("FA") and 11 digits, then ";"
/// or, when the query asks for more (an "IF;" status), the reply's other
/// fields.
void parseKenwoodFrequency(QByteArrayView frame, const RigContext& rig, RigReading& reading);
/// "MD" and a digit: 3 and 7 are CW, anything else phone.
void parseKenwoodMode(QByteArrayView frame, RigReading& reading);
/// The "IF" status: frequency, mode digit (3 and 7 are CW) and VFO digit.
void parseKenwood2Reply(QByteArrayView frame, RigContext& rig, RigReading& reading);
/// "FA", 8 or 9 digits and ";" (the width is kept for the set frequency);
/// "MD0" (the mode query's first three) and a character (3 and 7 are CW).
void parseFtdx9000Reply(QByteArrayView frame, RigContext& rig, RigReading& reading);

/// The logger's mode for a mode digit of the command set: 3, and 7 on the
/// reverse sideband, are CW; every other digit is phone.
[[nodiscard]] QString modeOfDigit(char digit);

}  // namespace radio::kenwood
