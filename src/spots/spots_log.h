#pragma once
// The spots' diagnostic output, category "zqp.spots": what each spot source
// sends and receives, every port and socket opened or refused, and a
// PackSpot.txt that could not be read or written. Debug messages are off
// unless the operator switches them on, for a report of a cluster or TNC
// that misbehaves at the station:
//     QT_LOGGING_RULES="zqp.spots.debug=true" zqplog 2> spots.txt

#include <QLoggingCategory>

namespace spots {

Q_DECLARE_LOGGING_CATEGORY(spotsLog)

}  // namespace spots
