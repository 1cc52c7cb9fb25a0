/*
 * Turns each spot alert into what the operator hears and reads. A switch on the alert's kind picks
 * the beeps and the message box, both reached through the services' beeper and prompt. The packet
 * engine's opening paragraph and download line are built by two functions of their own, so the
 * header's other user of them gets the same words. The box joins its paragraphs with a blank line
 * between them.
 */
#include "spots/spotting_alerts.h"

#include "platform/serial_link.h"
#include "platform/services.h"

namespace spots {

QString agwUnreachableText()
{
    return QStringLiteral(
        "Unable to connect to the AGW Packet Engine.  To use the AGW Packet Engine to send and receive packet "
        "with your soundcard or devices such a Baypac:");
}

QString agwDownloadLine()
{
    return QStringLiteral("- Download the freely available software from https://www.sv2agw.com/");
}

void tellAlert(const SpotAlert& alert, platform::Services& services)
{
    platform::Prompt& prompt = services.prompt;
    platform::Beeper& beeper = services.beeper;
    // Two CR LF pairs: the blank line between paragraphs of the packet-engine box.
    const QString blank = QStringLiteral("\r\n\r\n");
    switch (alert.kind) {
    // The box's base text goes to withPortFailure together with the port's own word in
    // alert.detail, which is empty when the settings themselves were refused.
    case SpotAlertKind::TncPortRefused:
        beeper.beep();
        prompt.message(
            platform::withPortFailure(
                QStringLiteral("The comm port that you selected for DX Spotting is either in use, invalid or the "
                               "settings that you have selected are invalid.  Please select another combination "
                               "or choose None for your DX Spot selection."),
                alert.detail),
            QStringLiteral("Invalid Comm Settings."));
        return;
    // This is the only box with no beep before it; its text is the shared opening, the download
    // line and the instruction to run and configure the engine.
    case SpotAlertKind::AgwEngineUnreachable:
        prompt.message(agwUnreachableText() + blank + agwDownloadLine() + blank
                           + QStringLiteral("- Make sure the AGW Packet Engine software is running and configure it "
                                            "as described on the AGW Packet Engine website."),
                       QStringLiteral("Unable to connect to the AGW Packet Engine."));
        return;
    case SpotAlertKind::AgwNoStationCall:
        beeper.beep();
        prompt.message(QStringLiteral("Please enter your call sign on the setup form to transmit!"),
                       QStringLiteral("Call Sign Required!"));
        return;
    case SpotAlertKind::AgwConnectWithoutCall:
        prompt.message(QStringLiteral("You must enter a call sign to connect to such as :C Ostrel"),
                       QStringLiteral("Call sign Required"));
        return;
    // These three kinds are told by a single beep, with no box.
    case SpotAlertKind::TelnetError:
    case SpotAlertKind::AgwEngineLost:
    case SpotAlertKind::AgwStationConnected:
        beeper.beep();
        return;
    // A station gone is two beeps in a row, which sets it apart from the single beep of a station
    // connecting.
    case SpotAlertKind::AgwStationDisconnected:
        beeper.beep();
        beeper.beep();
        return;
    }
}

}  // namespace spots
