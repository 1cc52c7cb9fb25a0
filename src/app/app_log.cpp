#include "app/app_log.h"

namespace app {

Q_LOGGING_CATEGORY(appLog, "zqp.app", QtInfoMsg)

}  // namespace app
