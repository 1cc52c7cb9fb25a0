#pragma once
// The one place where the program's parts are wired together, read top to
// bottom: what the main window asks of each subsystem, what each subsystem
// tells the main window, and what one subsystem asks of another. main()
// makes the parts and calls it once, before the main window opens; a test
// wires the parts it has and leaves the rest out.

namespace app {

class CwKeyingServices;
class MainWindows;
class ReportServices;
class RigServices;
class SpotServices;
class VoiceKeyingServices;
class WinKeyServices;

/// The subsystems around the main window, as it meets them; each given
/// must outlive the main windows, and each left out does nothing.
struct ProgramParts {
    VoiceKeyingServices* voice = nullptr;
    CwKeyingServices* cw = nullptr;
    WinKeyServices* winKey = nullptr;
    RigServices* rig = nullptr;
    SpotServices* spots = nullptr;
    ReportServices* reports = nullptr;
};

void wireProgram(MainWindows& windows, const ProgramParts& parts);

}  // namespace app
