#pragma once
// The spots' diagnostic output, category "zqp.spots". A port or socket
// refused, a connection that failed and a PackSpot.txt that could not be
// read or written are warnings, written whatever the settings. What each
// spot source sends and receives, and every port and socket opened, are
// debug messages, off unless the operator switches them on, for a report of
// a cluster or TNC that misbehaves at the station (a line that answers a
// password prompt is never written: password_watch.h):
//     QT_LOGGING_RULES="zqp.spots.debug=true" zqplog 2> spots.txt

#include <QLoggingCategory>

namespace spots {

Q_DECLARE_LOGGING_CATEGORY(spotsLog)

}  // namespace spots
