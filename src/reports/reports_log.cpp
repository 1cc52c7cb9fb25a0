#include "reports/reports_log.h"

namespace reports {

// Messages below info level are not shown unless the logging rules enable them.
Q_LOGGING_CATEGORY(reportsLog, "zqp.reports", QtInfoMsg)

}  // namespace reports
