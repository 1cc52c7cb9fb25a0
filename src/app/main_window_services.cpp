/*
 * Routes the main window's menu items, Ctrl shortcuts, closing unloads and exit release to
 * whichever subsystem is plugged in, each case calling one method of one subsystem's interface.
 * Until a subsystem is plugged, its accessor returns the built-in member whose methods do nothing,
 * so every call lands somewhere and an unplugged one has no effect.
 */
#include "app/main_window_services.h"

namespace app {

MainWindowServices::MainWindowServices() = default;

MainWindowServices::~MainWindowServices() = default;

// Items that share a window with a Ctrl shortcut (spotting, rig interface, spectrum map,
// privileges) call the same subsystem method as the ShortcutWindow overload does.
void MainWindowServices::open(MenuWindow which)
{
    switch (which) {
    case MenuWindow::WriteSubmission: reports().writeSubmission(); break;
    case MenuWindow::ExportAdif: reports().exportAdif(); break;
    case MenuWindow::ExportDaybook: reports().exportDaybook(); break;
    case MenuWindow::CopyListToClipboard: reports().copyListToClipboard(); break;
    case MenuWindow::CwSetup: cw().showCwSetup(); break;
    case MenuWindow::VoiceSetup: voice().showVoiceSetup(); break;
    case MenuWindow::RigInterface: rig().showRigWindow(); break;
    case MenuWindow::DxSpotting: spots().showSpottingWindow(); break;
    case MenuWindow::SpectrumMap: spots().showSpectrumMap(); break;
    case MenuWindow::VoiceNavigation: voice().showVoiceNavigation(); break;
    case MenuWindow::Privileges: rig().showPrivileges(); break;
    case MenuWindow::CountyMap: reports().showCountyMap(); break;
    case MenuWindow::Graph: reports().showGraph(); break;
    case MenuWindow::CountyList: reports().showCountyList(); break;
    }
}

// Spotting and the rig interface stay loaded once shown, so a repeated shortcut reaches the same
// subsystem method again.
void MainWindowServices::open(ShortcutWindow which)
{
    switch (which) {
    case ShortcutWindow::CwKeyer: cw().showCwKeyer(); break;
    case ShortcutWindow::VoiceKeyer: voice().showVoiceKeyer(); break;
    case ShortcutWindow::DxSpotting: spots().showSpottingWindow(); break;
    case ShortcutWindow::RigInterface: rig().showRigWindow(); break;
    case ShortcutWindow::SpectrumMap: spots().showSpectrumMap(); break;
    case ShortcutWindow::Privileges: rig().showPrivileges(); break;
    case ShortcutWindow::RigTune: rig().showTuneWindow(); break;
    }
}

void MainWindowServices::unload(SatelliteWindow which)
{
    switch (which) {
    case SatelliteWindow::VoiceKeyerWindow: voice().unloadVoiceKeyer(); break;
    case SatelliteWindow::CwWindow: cw().unloadCwWindow(); break;
    case SatelliteWindow::VoiceNavigationWindow: voice().unloadVoiceNavigation(); break;
    case SatelliteWindow::SpottingWindow: spots().unloadSpottingWindow(); break;
    case SatelliteWindow::SpectrumMap: spots().unloadSpectrumMap(); break;
    case SatelliteWindow::RigInterfaceWindow: rig().unloadRigWindow(); break;
    case SatelliteWindow::WinKeyWindow: winKey().unloadWinKeyWindow(); break;
    }
}

// Keep the rig last: its port waits for the rig's closing bytes, and the WinKey, voice, spot feed
// and CW lines are all released before that wait begins.
void MainWindowServices::releaseKeyingAndPorts()
{
    winKey().release();
    voice().release();
    spots().release();
    cw().release();
    rig().release();
}

}  // namespace app
