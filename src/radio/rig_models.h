#pragma once
// The rig types of the rig interface's list, in list order, each with what a
// click on it fills in (serial settings, the two query strings) and what the
// rig session needs to drive it: the command set, the pauses before a
// set-frequency command, bytes for the port's opening and the session's
// end, and handshaking. Adding a command set means pointing rows of
// this table at it (see rig_family.h).

#include "radio/rig_family.h"

#include <QString>
#include <array>

namespace radio {

/// When the rig interface shows its note on the Icom address.
enum class IcomNote {
    Never,
    WhenPicked,          ///< once the operator picks the rig type in the list
    WhenPickedOrLoaded,  ///< also when RigCntrl.txt names it as the window loads
};

struct RigModel {
    const char* name;
    // Defaults applied when the operator picks the rig type; nullptr or
    // '\0' leaves that option as it is.
    const char* baud;  ///< "4800" … "56000"
    char parity;       ///< 'N', 'O', 'E'
    char dataBits;     ///< '7', '8'
    char stopBits;     ///< '1', '2'
    const char* frequencyQuery;
    const char* modeQuery;
    bool queriesInHex;      ///< ticks "Convert to Hex"
    /// "Convert to Hex" stays enabled, when the rig type is picked and when
    /// RigCntrl.txt names it: the operator's own queries may be hexadecimal.
    bool operatorMayConvert;
    IcomNote icomNote;
    /// The command set; null for "None" and for rig types whose command set
    /// this build lacks (they are polled with nothing and only show replies).
    const RigFamily* family;
    /// Pauses before the set-frequency command, made one after the other
    /// with pending events let run between them; 0 ends the list.
    std::array<int, 2> setFrequencyPauseMs;
    bool rtsHandshake;       ///< RTS/CTS handshaking on the port
    const char* openBytes;   ///< packed hex sent once the port is open
    /// Packed hex that releases what openBytes locked, sent before the port
    /// closes whenever polling stops; only to a rig that got openBytes.
    const char* closeBytes;
};

constexpr int RigModelCount = 19;

/// The list, in the order the window shows it.
[[nodiscard]] const std::array<RigModel, RigModelCount>& rigModels();

/// The row of a rig type (exact text); null for a text not in the list.
[[nodiscard]] const RigModel* findRigModel(const QString& rigType);

}  // namespace radio
