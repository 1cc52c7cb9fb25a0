#pragma once
// One source of DX spots behind the spot feed: a packet TNC on a serial
// port, a telnet DX cluster, or the AGW Packet Engine.
//
// The feed makes one connection of each kind when it is made, and drives
// them as the operator's Open Port, Close Port, typing and the feed's poll
// timer ask; a connection talks back through the feed alone, never through
// a window, and never beeps or opens a box itself:
//   - what it receives goes into the feed's pipeline:
//       receiveTncText     text read from the TNC, cut into lines there
//       receiveTelnetBlock one block as one data event delivers it
//     (the AGW Packet Engine's frames use forwardSpot, appendMonitor,
//     trimMonitor and isRepeatOfMonitor directly);
//   - status lines go to the monitor (appendMonitor, replaceMonitor);
//   - a failure is reported with its reason (reportFailure), then runs
//     Close Port (close);
//   - what the operator must hear or read, a failure's beep and box or the
//     AGW Packet Engine's notice of a station, is raised as an alert
//     (raiseAlert, spotting_alerts.h) at the moment it is due;
//   - a connection that opens starts the feed's poll timer.
// Its settings (port, speed, host, port number) come from the feed's spot
// settings, which the spotting window edits; what it needs of the program
// (the station call, the program folder, the serial ports) it is given when
// it is made.

#include "spots/spot_connection_kinds.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace spots {

class SpotConnection {
public:
    virtual ~SpotConnection() = default;

    /// Open Port's step for this kind, run when it is the chosen kind and the
    /// feed has just started listening: starts the link and the poll timer,
    /// or reports its failure.
    virtual void open() = 0;
    /// Close Port's step: the link closes if open (the AGW Packet Engine
    /// says goodbye to a connected station and unregisters first).
    virtual void close() = 0;
    /// Open Port lets go of a serial port whatever kind is chosen, before
    /// it opens the chosen one.
    virtual void releasePort() {}
    /// Each poll tick while this is the chosen kind (TNC and AGW poll;
    /// telnet data arrives by its own events).
    virtual void poll() {}
    /// Enter in the send box (after Open Port when the feed was not
    /// listening), and the pieces sent as the operator types: sends the
    /// typed text as this kind does.
    virtual void sendTyped(const QString& text) { (void)text; }
    /// True while the link is open (the TNC: its serial port is open).
    [[nodiscard]] virtual bool isOpen() const { return false; }
    /// Writes bytes as they are (the TNC's command-mode character).
    virtual void writeRaw(const QByteArray& bytes) { (void)bytes; }
    /// The feed ends (the main window closes, or the program ends at once):
    /// the link closes (the AGW Packet Engine says goodbye to a connected
    /// station and unregisters before it closes).
    virtual void unload() { close(); }
};

}  // namespace spots
