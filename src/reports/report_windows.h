#pragma once
// The reports as the main window meets them (app::ReportServices): the
// edit-contact dialogs, the summary dialog with the Cabrillo writer, the
// ADIF and general-logger exports, the clipboard copy, and the views of the
// log the menus open (the rate graph, the county map and the county list).
// Each works on the reports' view of the main window that is open, which
// the wiring hands over: the one of the run, out-of-state or in-state as the
// operator's location says, whose lists and county box the views read and
// write, and over which their windows open.

#include "app/main_window_services.h"

namespace app {
struct AppState;
}  // namespace app

namespace reports {

class ReportWindows final : public app::ReportServices {
public:
    explicit ReportWindows(app::AppState& state) : m_state(state) {}

    void editContact(int recordIndex) override;
    void writeSubmission() override;
    void exportAdif() override;
    void exportDaybook() override;
    void copyListToClipboard() override;
    void showGraph() override;
    void showCountyMap() override;
    void showCountyList() override;

private:
    app::AppState& m_state;
};

}  // namespace reports
