#pragma once
// What the operator hears and reads when a spot source fails or has news.
// A connection never beeps or opens a box: it names the alert, with the
// system's words on it where the message has room for them, and the spot
// feed raises it (SpotFeed::alertRaised); the spotting window tells it with
// tellAlert, at the moment the connection raised it.

#include <QString>

namespace platform {
struct Services;
}

namespace spots {

enum class SpotAlertKind {
    TncPortRefused,          ///< the TNC's port cannot be opened with the settings
    TelnetError,             ///< a socket error ended the cluster's connection
    AgwEngineUnreachable,    ///< the AGW Packet Engine cannot be reached
    AgwEngineLost,           ///< the engine went away, or sent what is no AGW frame
    AgwNoStationCall,        ///< no station call to register with the engine
    AgwConnectWithoutCall,   ///< ":C" typed without a call to connect to
    AgwStationConnected,     ///< the engine's notice: a station connected
    AgwStationDisconnected,  ///< the engine's notice: the connected station went
};

struct SpotAlert {
    SpotAlertKind kind;
    /// The port's own word on a TNC port refused (who holds it, or the
    /// device and the system's reason); empty when the settings themselves
    /// were refused, and for the other kinds.
    QString detail;
};

/// Beeps and shows the message box the alert's kind calls for, through the
/// prompt layer: a beep before the box where both come.
void tellAlert(const SpotAlert& alert, platform::Services& services);

/// The AGW Packet Engine cannot be reached: the first paragraph and the
/// download line, which the box and the monitor both say.
[[nodiscard]] QString agwUnreachableText();
[[nodiscard]] QString agwDownloadLine();

}  // namespace spots
