#pragma once
// The reports as the main window meets them (app::ReportServices): the
// edit-contact dialogs, the summary dialog with the Cabrillo writer, the
// ADIF and general-logger exports, the clipboard copy, and the views of the
// log the menus open (the rate graph, the county map and the county list).
// Each is given the main window that asks: the one of the run, out-of-state
// or in-state as the operator's location says, whose lists and county box
// the views read and write.

#include "app/main_window_services.h"

namespace app {
struct AppState;
}  // namespace app

namespace reports {

class ReportWindows final : public app::ReportServices {
public:
    explicit ReportWindows(app::AppState& state) : m_state(state) {}

    void editContact(MainWindowBase& window, int recordIndex) override;
    void writeSubmission(MainWindowBase& window) override;
    void exportAdif() override;
    void exportDaybook() override;
    void copyListToClipboard(MainWindowBase& window) override;
    void showGraph(MainWindowBase& window) override;
    void showCountyMap(MainWindowBase& window) override;
    void showCountyList(MainWindowBase& window) override;

private:
    app::AppState& m_state;
};

}  // namespace reports
