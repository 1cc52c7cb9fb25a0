#pragma once
// The start-up and setup's diagnostics: one logging category, "zqp.app".
// It notes every file of this folder that is refused or cannot be used, as
// a warning written whatever the settings: QSOpref.txt and
// SharedUserPreferences.xml not read or not written, and the prefix and
// state tables not read, each with the file and why. The operator sees
// these failures as before; the log says them for a report. What is no
// failure (no QSOpref.txt on the first run) is debug, written only when
// switched on with Qt's own rules (QT_LOGGING_RULES="zqp.app.debug=true").

#include <QLoggingCategory>

namespace app {

Q_DECLARE_LOGGING_CATEGORY(appLog)

}  // namespace app
