#include "platform/plain_text_box.h"

#include <QMimeData>

namespace platform {

namespace {

bool holdsData(const QMimeData* source) { return source && !source->formats().isEmpty(); }

}  // namespace

bool PlainTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return holdsData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData* source)
{
    if (holdsData(source))
        QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace platform
