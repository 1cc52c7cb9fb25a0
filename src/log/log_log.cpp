/*
 * Defines the zqp.log category; messages of info level and above are enabled by default.
 */
#include "log/log_log.h"

namespace contactlog {

Q_LOGGING_CATEGORY(logLog, "zqp.log", QtInfoMsg)

}  // namespace contactlog
