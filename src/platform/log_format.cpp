#include "platform/log_format.h"

#include <QtGlobal>

namespace platform {

QString logLinePattern()
{
    // Every line names its category, the toolkit's own too: Qt's
    // "%{if-category}" leaves out "default", the category of a message
    // written without one (most of the toolkit's warnings), so a line of
    // the toolkit would look like one of the program's and could not be
    // switched off by name.
    return QStringLiteral("%{time yyyy-MM-dd HH:mm:ss.zzz t} %{type} %{category}: %{message}");
}

void installLogFormat()
{
    // Qt keeps a pattern the environment gives and ignores this one then.
    qSetMessagePattern(logLinePattern());
}

}  // namespace platform
