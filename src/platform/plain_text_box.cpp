/*
 * Turns away a paste, drop or middle click whose data holds no format before the toolkit reads it,
 * and runs the text of anything else through the paste rule when one is set.
 */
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
    if (!holdsData(source))
        return;
    if (!m_pasteRule) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // With a rule set, data that holds no text inserts nothing.
    if (source->hasText()) {
        // One edit, replacing the selection, as the toolkit's own paste is.
        textCursor().insertText(m_pasteRule(source->text()));
        ensureCursorVisible();
    }
}

}  // namespace platform
