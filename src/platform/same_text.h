#pragma once
// Texts compared with letter case ignored, the way the log's checks, file
// names and settings words are compared. Either side may be a record's text
// as the log holds it (Latin-1) or a string typed into the program. Letter case ignored, a character is
// still one character, so texts of other lengths are never the same: most
// texts a check meets differ so, and are passed over at once.

#include <QString>
#include <QStringView>

namespace platform {

[[nodiscard]] inline bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

[[nodiscard]] inline bool sameText(QLatin1StringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

[[nodiscard]] inline bool sameText(QStringView a, QLatin1StringView b) { return sameText(b, a); }

[[nodiscard]] inline bool sameText(QLatin1StringView a, QLatin1StringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace platform
