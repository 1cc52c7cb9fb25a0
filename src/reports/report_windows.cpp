#include "reports/report_windows.h"

#include "app/app_state.h"
#include "app/main_window_base.h"
#include "platform/nested_loops.h"
#include "reports/activity_graph_window.h"
#include "reports/county_list_window.h"
#include "reports/county_map_window.h"
#include "reports/edit_contact_dialogs.h"
#include "reports/report_exports.h"
#include "reports/summary_sheet_dialog.h"

#include <QListWidget>

namespace reports {

namespace {

/// Shows a window modally over the main window; tests replace the showing
/// through the main window's runModal.
std::function<void(QDialog&)> modalOver(MainWindowBase& window)
{
    return [&window](QDialog& dialog) {
        if (window.runModal)
            window.runModal(dialog);
        else
            platform::execModal(dialog);
    };
}

/// The main window's list of counties worked, in its order.
QStringList countiesWorked(const MainWindowBase& window)
{
    QStringList names;
    for (int i = 0; i < window.countiesWorkedList->count(); ++i)
        names.append(window.countiesWorkedList->item(i)->text());
    return names;
}

}  // namespace

void ReportWindows::editContact(MainWindowBase& window, int recordIndex)
{
    showEditDialog(m_state, window, recordIndex);
}

void ReportWindows::writeSubmission(MainWindowBase& window) { SummarySheetDialog::showModal(m_state, window); }

void ReportWindows::exportAdif() { exportAdifFile(m_state); }

void ReportWindows::exportDaybook() { exportForDaybook(m_state); }

void ReportWindows::copyListToClipboard(MainWindowBase& window) { reports::copyListToClipboard(window); }

void ReportWindows::showGraph(MainWindowBase& window)
{
    ActivityGraphWindow::showModal(m_state, &window, modalOver(window));
    window.activateWindow();
}

void ReportWindows::showCountyMap(MainWindowBase& window)
{
    CountyMapWindow::showModal(
        m_state, [&window] { return countiesWorked(window); }, &window, modalOver(window));
    window.activateWindow();
}

void ReportWindows::showCountyList(MainWindowBase& window)
{
    CountyListWindow::showModal(m_state, window.txtSec, &window, modalOver(window));
    window.activateWindow();
}

}  // namespace reports
