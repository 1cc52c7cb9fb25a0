#pragma once
// The program as main() wires it (the main window, the rig control, the
// spotting window), for a child test on a desktop session: a station
// outside or inside the party state, on a clock the test moves or on the
// system's, which a real X server's key stamps are linked to.

#include "app/main_window_base.h"
#include "app/main_windows.h"
#include "app/program_wiring.h"
#include "radio/radio_control.h"
#include "radio/rig_fixture.h"
#include "spots/spots_subsystem.h"
#include "support/test_support.h"

#include <memory>

namespace testing_support {

class DesktopProgram {
public:
    explicit DesktopProgram(bool outOfState, FixtureClock clock = FixtureClock::Manual) : fx(clock)
    {
        setUpStation(fx, outOfState ? 1 : 0);
        fx.state.prefs.MyCounty = QStringLiteral("Alameda");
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
