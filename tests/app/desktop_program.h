#pragma once
// The program as main() wires it (the main window, the rig control, the
// spotting window), for a child test on a desktop session: a station
// outside or inside the party state, on a clock the test moves or on the
// system's, which a real X server's key stamps are linked to.

#include "app/main_window_base.h"
#include "app/main_windows.h"
#include "app/program_wiring.h"
#include "radio/radio_control.h"
#include "spots/spots_subsystem.h"
#include "support/test_support.h"

#include <memory>

namespace testing_support {

class DesktopProgram {
public:
    explicit DesktopProgram(bool outOfState, FixtureClock clock = FixtureClock::Manual) : fx(clock)
    {
        fx.copyShipped(QStringLiteral("county2.txt"));
        fx.copyShipped(QStringLiteral("BandPlan.txt"));
        auto& p = fx.state.prefs;
        p.MyCall = QStringLiteral("W1AW");
        p.MySPC = QStringLiteral("CT");
        p.MyCountry = QStringLiteral("USA");
        p.MyCounty = QStringLiteral("Alameda");
        p.CurrentMode = QStringLiteral("CW");
        p.CurrentBand = QStringLiteral("20");
        p.FormSizePercent = 100;
        p.PartyState = QStringLiteral("CA");
        p.OutOfStateFlag = outOfState ? 1 : 0;
        p.RigType = QStringLiteral("None");
        app::wireProgram(windows, {.rig = radio.get(), .spots = spots.get()});
        fx.fakes.prompt.answer(platform::MsgResult::Yes);  // continue the existing log
        windows.open();
    }

    MainWindowBase& main() { return *windows.window(); }
    [[nodiscard]] int contacts() const { return fx.state.log.contacts.contactCount(); }

    ProgramFolderFixture fx;
    // The subsystems outlive the main windows, as in main().
    std::unique_ptr<radio::RadioControl> radio = std::make_unique<radio::RadioControl>(fx.state);
    std::unique_ptr<spots::SpotsSubsystem> spots = std::make_unique<spots::SpotsSubsystem>(fx.state);
    app::MainWindows windows{fx.state};
};

}  // namespace testing_support
