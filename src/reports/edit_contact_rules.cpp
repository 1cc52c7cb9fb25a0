/*
 * Decides which band, mode and SPC a corrected contact may hold, filters each typed key by the
 * kind of box it goes into, and completes county and country names as they are typed. Both
 * completions reset and upper-case the box their own way, then hand over to complete, which
 * searches the name table from its end and fills in the first match. editBoxKeyRule wraps
 * editBoxKey in a closure, so a paste runs the same per-key rules as typing.
 */
#include "reports/edit_contact_rules.h"

#include "log/contest_bands.h"
#include "log/key_filters.h"
#include "log/same_text.h"

namespace reports {

namespace {

using contactlog::sameText;

// True when text equals any of values, letter case aside; an empty list gives false.
bool oneOf(const QString& text, std::initializer_list<const char16_t*> values)
{
    for (const char16_t* v : values)
        if (sameText(text, QString::fromUtf16(v)))
            return true;
    return false;
}

// The text before the caret and the key, completed from the last name that
// begins with it. A county shows as the table spells it; a country keeps the
// letter case typed (Done upper-cases a short SPC).
void complete(const std::vector<QString>& names, const QString& text, int caret, int& key, NameCompletion& edit,
              bool tableSpelling)
{
    // A key of 0 or less, already dropped by an earlier rule, has nothing to complete, so edit
    // stays as the caller set it.
    if (key < 1)
        return;
    // Only the text before the caret counts: for "Ada" with the caret at 1 and key 'd', typed is
    // "Ad" and the rest of the box is ignored.
    const QString typed = text.left(caret) + QChar(static_cast<char16_t>(key));
    // Searching from the end means that when several names begin with typed, the one latest in the
    // table wins.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!it->startsWith(typed, Qt::CaseInsensitive))
            continue;
        edit.replaceText = true;
        // With tableSpelling the whole name is taken in the table's case; otherwise typed keeps
        // its case, so "ne" against "New York" gives "new York".
        edit.text = tableSpelling ? *it : typed + it->mid(typed.size());
        edit.selectionStart = static_cast<int>(typed.size());
        edit.selectionLength = static_cast<int>(it->size() - typed.size());
        // The key is consumed because its character is already in edit.text, and the box must not
        // insert it a second time.
        key = 0;
        return;
    }
}

}  // namespace

bool isEditBand(const QString& band)
{
    return contactlog::contestBandIndexOf(band) >= 0;
}

bool isEditMode(const QString& mode) { return oneOf(mode, {u"CW", u"PH", u"DG"}); }

bool isEditSpc(const QString& spc, const std::vector<QString>& abbrevs)
{
    // Four characters or more pass without any table lookup.
    if (spc.size() >= 4)
        return true;
    if (spc.isEmpty())
        return false;
    for (const QString& a : abbrevs)
        if (sameText(spc, a))
            return true;
    return false;
}

NameCompletion completeCounty(const std::vector<QString>& names, const QString& text, int caret, int& key)
{
    NameCompletion edit;
    QString t = text;
    int p = qBound(0, caret, static_cast<int>(t.size()));
    // A non-blank key at the start of a filled box begins a new name: the old text goes, and
    // replaceText makes the box take the result even when nothing matches.
    if (p == 0 && key >= 1 && key != ' ' && !t.isEmpty()) {
        t.clear();
        edit.replaceText = true;
    }
    if (t.isEmpty() && key >= 1)
        contactlog::upperCaseKey(key);
    // Upper-cases the key when the character before the caret is a blank and the caret is not at
    // the end of the text.
    if (p > 0 && p < t.size() && t.at(p - 1) == u' ')
        contactlog::upperCaseKey(key);
    edit.text = t;
    // Without a match, the caret is left at the end of the text, which may have just been emptied.
    edit.selectionStart = static_cast<int>(t.size());
    complete(names, t, p, key, edit, true);
    return edit;
}

NameCompletion completeCountry(const std::vector<QString>& names, const QString& text, int caret, int& key)
{
    NameCompletion edit;
    QString t = text;
    int p = qBound(0, caret, static_cast<int>(t.size()));
    if ((t.isEmpty() || p == 0) && key >= 1) {
        if (!t.isEmpty())
            edit.replaceText = true;
        t.clear();
        // With the caret reset to 0, complete matches on the key alone.
        p = 0;
        contactlog::upperCaseKey(key);
    }
    edit.text = t;
    edit.selectionStart = static_cast<int>(t.size());
    complete(names, t, p, key, edit, false);
    return edit;
}

void editBoxKey(EditBoxKeys keys, int& key, const QString& before)
{
    switch (keys) {
    case EditBoxKeys::Call: contactlog::callBoxKey(key); break;
    case EditBoxKeys::Serial: contactlog::serialBoxKey(key); break;
    case EditBoxKeys::Plain:
        // Mode and band drop quotes and blanks and take letters in upper case.
        contactlog::dropQuoteKey(key);
        if (key == u' ')
            key = 0;
        contactlog::upperCaseKey(key);
        break;
    case EditBoxKeys::County: contactlog::countyBoxKey(key, before); break;
    case EditBoxKeys::Country:
        contactlog::dropQuoteKey(key);
        // A blank is dropped only as the first character, and only the first character is
        // upper-cased, so "united states" typed becomes "United states".
        if (key == u' ' && before.isEmpty())
            key = 0;
        if (before.isEmpty())
            contactlog::upperCaseKey(key);
        break;
    case EditBoxKeys::Date:
        // Code 8 (Backspace) passes so typing can still erase.
        if (key != 8 && key != u'/' && !(key >= u'0' && key <= u'9'))
            key = 0;
        break;
    case EditBoxKeys::Time:
        if (key != 8 && key != u':' && !(key >= u'0' && key <= u'9'))
            key = 0;
        break;
    }
}

platform::TypedKeyRule editBoxKeyRule(EditBoxKeys keys)
{
    // The closure holds keys by value, so the rule stays valid after this call returns.
    return [keys](int& key, QString& before) { editBoxKey(keys, key, before); };
}

}  // namespace reports
