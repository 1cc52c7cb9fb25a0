#pragma once
// The reports' diagnostics: one logging category, "zqp.reports". Every
// failure of the submission file and the exports that the operator is shown
// in a box (a file not written, the ADIF country number table not read) is
// also written here as a warning, whatever the settings
// (platform/failure_box.h).

#include <QLoggingCategory>

namespace reports {

Q_DECLARE_LOGGING_CATEGORY(reportsLog)

}  // namespace reports
