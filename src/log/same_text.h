#pragma once
// Texts compared the way the log's checks compare them: letter case
// ignored. Either side may be a record's text as the log holds it (Latin-1)
// or a string typed into the program.

#include <QAnyStringView>

namespace contactlog {

[[nodiscard]] inline bool sameText(QAnyStringView a, QAnyStringView b)
{
    return QAnyStringView::compare(a, b, Qt::CaseInsensitive) == 0;
}

}  // namespace contactlog
