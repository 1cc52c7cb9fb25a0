#pragma once
// The rules of the edit-contact dialogs, apart from the dialogs: which band,
// mode and SPC a corrected contact may hold, and the completion of county and
// country names as the operator types. Texts are compared without regard to
// letter case. Whether a corrected contact duplicates another is the log's
// own rule (log/dupe_checks.h).

#include "platform/typed_text.h"

#include <QString>
#include <vector>

namespace reports {

/// One of the contest bands (log/contest_bands.h), as the log holds it.
[[nodiscard]] bool isEditBand(const QString& band);
/// "CW", "PH" or "DG".
[[nodiscard]] bool isEditMode(const QString& mode);

/// The in-state SPC: four or more characters (a DX country, taken as it
/// stands) or one of the state and province abbreviations. Empty fails.
[[nodiscard]] bool isEditSpc(const QString& spc, const std::vector<QString>& abbrevs);

/// How a box changes for one typed key (see the two completions below).
struct NameCompletion {
    bool replaceText = false;  ///< the box's text is set to text
    QString text;
    int selectionStart = 0;   ///< the caret, after the typed part
    int selectionLength = 0;  ///< the proposed rest of a name, selected
};

/// County completion: a key typed at the start of a filled box (any key but
/// a blank, Backspace too) empties the box first; the first letter of an
/// empty box and a letter after an inner blank are upper-cased; then the
/// text before the caret and the key are completed from names searched from
/// the last up, and the box shows the name as the table spells it. On a
/// completion key becomes 0.
[[nodiscard]] NameCompletion completeCounty(const std::vector<QString>& names, const QString& text, int caret,
                                            int& key);

/// Country completion: a key typed into an empty box or at its start (a
/// blank too) empties the box and is upper-cased; then the completion runs
/// as for counties, with no upper-casing after a blank, and the typed part
/// keeps the letter case typed.
[[nodiscard]] NameCompletion completeCountry(const std::vector<QString>& names, const QString& text, int caret,
                                             int& key);

/// Which keystroke rules a box of the edit dialogs types by. A box keeps
/// the characters of the entry box whose value it corrects: the log and the
/// submission file must not get from a correction what the entry refuses
/// (a blank inside a call splits the submission file's contact line).
enum class EditBoxKeys {
    Call,     ///< no quote, no blank; letters upper-cased (the entry's call box)
    Serial,   ///< digits only (the entry's serial box)
    Plain,    ///< mode and band: no quote, no blank; letters upper-cased
    County,   ///< county completion; no quote (the entry's county box)
    Country,  ///< country completion (the in-state SPC); no quote, no leading blank
    Date,     ///< digits and "/"
    Time,     ///< digits and ":"
};

/// One character typed or pasted into a box of the kind keys, with the text
/// before it: the character the box takes (0 drops it). Backspace passes
/// where typing takes it.
void editBoxKey(EditBoxKeys keys, int& key, const QString& before);

/// The rule a box types by, for what it keeps of a paste (see
/// platform/paste_filter.h): the characters its keystroke rules let through
/// when typed, in the case typing gives them. The name boxes upper-case the
/// first letter of an empty box, as typing there does; completion is no
/// part of a paste.
[[nodiscard]] platform::TypedKeyRule editBoxKeyRule(EditBoxKeys keys);

}  // namespace reports
