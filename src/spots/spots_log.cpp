#include "spots/spots_log.h"

namespace spots {

// Information and above show as usual; debug only when switched on.
Q_LOGGING_CATEGORY(spotsLog, "zqp.spots", QtInfoMsg)

}  // namespace spots
