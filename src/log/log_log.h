#pragma once
// The contact log's diagnostics: one logging category, "zqp.log". It notes
// every file the log's work refuses or cannot use, as a warning written
// whatever the settings: log.txt not read, not written or held by another
// copy of the program, and a backup, an archive or a file to restore that
// cannot be read or written, each with the file and why. The operator sees
// these failures as before; the log says them for a report. What is no
// failure (no log.txt yet) is debug, written only when switched on with
// Qt's own rules (QT_LOGGING_RULES="zqp.log.debug=true").

#include <QLoggingCategory>

namespace contactlog {

Q_DECLARE_LOGGING_CATEGORY(logLog)

}  // namespace contactlog
