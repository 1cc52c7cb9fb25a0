/*
 * Works out the change for one key purely from the table, the text and the caret; it touches no
 * widget.
 */
#include "app/county_typeahead.h"

#include "log/key_filters.h"

namespace app {

TypeAheadEdit countyTypeAhead(const contactlog::CountyTable& table, const QString& text,
                              int caret, int& KeyAscii)
{
    TypeAheadEdit edit;
    if (KeyAscii == 0)
        return edit;
    QString t = text;
    // A caret past the end is pulled back to the text's end.
    int p = qBound(0, caret, static_cast<int>(t.size()));
    // Typing at the start wipes the entry. replaceText is set so the box is emptied even when no
    // completion follows.
    if (p == 0 && !t.isEmpty()) {
        t.clear();
        edit.replaceText = true;
        edit.text = t;
    }
    if (t.isEmpty())
        contactlog::upperCaseKey(KeyAscii);
    // A key after a blank is upper-cased only when the caret is inside the text, not at its end.
    if (p > 0 && p < t.size() && t.at(p - 1) == u' ')
        contactlog::upperCaseKey(KeyAscii);

    // Control keys (Backspace among them) complete nothing and act as usual.
    if (KeyAscii < 32)
        return edit;
    const QString typed = t.left(p) + QChar(static_cast<char16_t>(KeyAscii));
    // Rows are searched last to first, so the lowest matching row wins. For example, two typed
    // characters matching a five-letter name leave its last three letters selected.
    for (int row = table.countyCount(); row >= 1; --row) {
        const QString& name = table.rows[row - 1].CountyName;
        if (!name.startsWith(typed, Qt::CaseInsensitive))
            continue;
        edit.replaceText = true;
        edit.text = name;  // as the table spells it, the typed part too
        edit.selectionStart = static_cast<int>(typed.size());
        edit.selectionLength = static_cast<int>(name.size() - typed.size());
        KeyAscii = 0;
        return edit;
    }
    return edit;
}

}  // namespace app
