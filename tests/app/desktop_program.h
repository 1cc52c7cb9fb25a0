#pragma once
// The program as main() wires it (the main window, the keyers, the rig
// control, the spotting window, the reports), for a child test on a desktop
// session: a station outside or inside the party state, on a clock the test
// moves or on the system's, which a real X server's key stamps are linked to.

#include "app/main_window_base.h"
#include "app/main_windows.h"
#include "app/program_wiring.h"
#include "keying/cw_keyer.h"
#include "keying/voice_keying.h"
#include "keying/winkey_support.h"
#include "platform/wav_player.h"
#include "radio/radio_control.h"
#include "radio/rig_fixture.h"
#include "reports/report_windows.h"
#include "spots/spots_subsystem.h"
#include "support/test_support.h"

#include <memory>

namespace testing_support {

class DesktopProgram {
public:
    /// A rover is offered Change County (in the party state).
    explicit DesktopProgram(bool outOfState, FixtureClock clock = FixtureClock::Manual, bool rover = false)
        : fx(clock)
    {
        setUpStation(fx, outOfState ? 1 : 0);
        fx.state.prefs.MyCounty = QStringLiteral("Alameda");
        fx.state.prefs.RoverFlag = rover ? 1 : 0;
        voice->preparePlayer = [](platform::WavPlayer& p) { p.setSilent(true); };
        app::wireProgram(windows, {.voice = voice.get(),
                                   .cw = cw.get(),
                                   .winKey = winKey.get(),
                                   .rig = radio.get(),
                                   .spots = spots.get(),
                                   .reports = reports.get()});
        fx.fakes.prompt.answer(platform::MsgResult::Yes);  // continue the existing log
        windows.open();
    }

    MainWindowBase& main() { return *windows.window(); }
    [[nodiscard]] int contacts() const { return fx.state.log.contacts.contactCount(); }

    ProgramFolderFixture fx;
    // The subsystems outlive the main windows, as in main().
    std::unique_ptr<reports::ReportWindows> reports = std::make_unique<reports::ReportWindows>(fx.state);
    std::unique_ptr<keying::CwKeyer> cw = std::make_unique<keying::CwKeyer>(fx.state);
    std::unique_ptr<keying::WinKeySupport> winKey =
        std::make_unique<keying::WinKeySupport>(fx.state, [this] { return cw->cwSpeedText(); });
    std::unique_ptr<keying::VoiceKeying> voice = std::make_unique<keying::VoiceKeying>(fx.state);
    std::unique_ptr<spots::SpotsSubsystem> spots = std::make_unique<spots::SpotsSubsystem>(fx.state);
    std::unique_ptr<radio::RadioControl> radio = std::make_unique<radio::RadioControl>(fx.state);
    app::MainWindows windows{fx.state};
};

}  // namespace testing_support
