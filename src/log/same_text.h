#pragma once
// The log's checks compare texts with letter case ignored, as the rest of
// the program does (platform/same_text.h).

#include "platform/same_text.h"

namespace contactlog {

using platform::sameText;

}  // namespace contactlog
