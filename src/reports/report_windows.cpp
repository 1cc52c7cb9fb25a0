/*
 * Carries out the main window's report services by forwarding each menu action to its dialog,
 * export or view. Every action that needs a window first asks mainWindow() and does nothing when
 * none is open. The graph, the county map and the county list are shown modally through that
 * window's showModally, and the main window is activated again afterwards. The two exports need no
 * window and work on the application state alone.
 */
#include "reports/report_windows.h"

#include "app/app_state.h"
#include "app/main_window_views.h"
#include "reports/activity_graph_window.h"
#include "reports/county_list_window.h"
#include "reports/county_map_window.h"
#include "reports/edit_contact_dialogs.h"
#include "reports/report_exports.h"
#include "reports/summary_sheet_dialog.h"

#include <QMainWindow>
#include <QStringList>

namespace reports {

namespace {

/// Shows a window modally over the main window; tests replace the showing
/// through the main window's runModal.
std::function<void(QDialog&)> modalOver(app::ReportView& window)
{
    // The window is captured by reference, so the returned function must not be called after the
    // window is gone; each caller below uses it only while the window is known to be open.
    return [&window](QDialog& dialog) { window.showModally(dialog); };
}

}  // namespace

void ReportWindows::editContact(int recordIndex)
{
    if (app::ReportView* window = mainWindow())
        showEditDialog(m_state, *window, recordIndex);
}

void ReportWindows::writeSubmission()
{
    if (app::ReportView* window = mainWindow())
        SummarySheetDialog::showModal(m_state, *window);
}

void ReportWindows::exportAdif() { exportAdifFile(m_state); }

void ReportWindows::exportDaybook() { exportForDaybook(m_state); }

void ReportWindows::copyListToClipboard()
{
    if (const app::ReportView* window = mainWindow())
        reports::copyListToClipboard(window->contactList());
}

void ReportWindows::showGraph()
{
    app::ReportView* window = mainWindow();
    if (!window)
        return;
    ActivityGraphWindow::showModal(m_state, &window->widget(), modalOver(*window));
    // Brings the main window back to the front once the modal graph has returned.
    window->widget().activateWindow();
}

void ReportWindows::showCountyMap()
{
    app::ReportView* window = mainWindow();
    if (!window)
        return;
    CountyMapWindow::showModal(
        m_state, [window] { return window->countiesWorked(); }, &window->widget(), modalOver(*window));
    window->widget().activateWindow();
}

void ReportWindows::showCountyList()
{
    app::ReportView* window = mainWindow();
    if (!window)
        return;
    CountyListWindow::showModal(m_state, &window->countyBox(), &window->widget(), modalOver(*window));
    window->widget().activateWindow();
}

}  // namespace reports
