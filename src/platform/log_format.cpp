#include "platform/log_format.h"

#include <QtGlobal>

namespace platform {

QString logLinePattern()
{
    return QStringLiteral("%{time yyyy-MM-dd HH:mm:ss.zzz t} %{type} %{if-category}%{category}: %{endif}%{message}");
}

void installLogFormat()
{
    // Qt keeps a pattern the environment gives and ignores this one then.
    qSetMessagePattern(logLinePattern());
}

}  // namespace platform
