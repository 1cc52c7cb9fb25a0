/*
 * Finds the logged contacts that repeat the entry in the call box. isDuplicateOf is the one
 * matching rule. findDuplicate scans the log with it and fills empty boxes from earlier contacts
 * of the same call. dupeCheck wraps findDuplicate and sets DupeFlag and the hold stamp that
 * dupeHoldRemainingMs reads. dupeCheckOnLeavingCall makes its own scan for warnings and the
 * previous-contacts list, and may run dupeCheck partway through. partialCallCheck only reads the
 * log.
 */
#include "log/dupe_checks.h"

#include "log/same_text.h"
#include "platform/clock.h"

#include <QDate>
#include <algorithm>

namespace contactlog {

namespace {
// The in-state messages show the date as "mm/dd"; a stored date that is not
// a date is shown as it stands.
QString monthDay(const QString& logDate)
{
    const QDate d = QDate::fromString(logDate, QStringLiteral("yyyy/MM/dd"));
    // A stored date that does not parse as "yyyy/MM/dd" is shown unchanged, not as an empty text.
    return d.isValid() ? d.toString(QStringLiteral("MM/dd")) : logDate;
}

// The same band and mode (and in-state own county) as the entry: the
// station was worked here already, whatever its county.
bool sameSlot(const ContactView& r, const DupeKey& key)
{
    if (!sameText(r.LogBand(), key.CurrentBand) || !sameText(r.LogMode(), key.CurrentMode))
        return false;
    // The out-of-state window never compares MyCounty.
    return key.window != WindowKind::InState || sameText(r.LogCountySent(), key.MyCounty);
}

// An empty county box (and in-state an empty SPC box) takes the value of the
// earliest contact of the call that has one.
void fillFromEarlier(const ContactView& r, const DupeKey& key, DupeEntry& entry, bool& countyFilled,
                     bool& spcFilled)
{
    // Only an empty box is filled, so the first record of the call that has a value sets it, and
    // later records leave it as it is.
    if (entry.county.isEmpty() && !r.LogCountyRcvd().isEmpty()) {
        entry.county = r.LogCountyRcvd();
        countyFilled = true;
    }
    if (key.window == WindowKind::InState && entry.spc.isEmpty() && !r.LogSPC().isEmpty()) {
        entry.spc = r.LogSPC();
        spcFilled = true;
    }
}

}  // namespace

bool isDuplicateOf(const ContactView& r, const DupeEntry& entry, const DupeKey& key)
{
    // The county is compared after fillFromEarlier may have filled an empty box, so a contact
    // logged without a county can still match an earlier contact that had one.
    return sameText(r.LogCall(), entry.call) && sameSlot(r, key) && sameText(r.LogCountyRcvd(), entry.county);
}

std::vector<int> duplicatesOf(const ContactLog& log, const DupeEntry& entry, const DupeKey& key, int skipRecord)
{
    // A skipRecord of 0 skips nothing, since records are numbered from 1.
    std::vector<int> found;
    for (int i = 1; i <= log.contactCount(); ++i)
        if (i != skipRecord && isDuplicateOf(log.record(i), entry, key))
            found.push_back(i);
    return found;
}

QString duplicateMessage(const ContactLog& log, int i, WindowKind window)
{
    const ContactView r = log.record(i);
    if (window == WindowKind::InState)
        return QStringLiteral("Duplicate ") + r.LogCall() + u' ' + monthDay(r.LogDate()) + u' ' + r.LogTime() +
               QStringLiteral("  Rec# ") + QString::number(i);
    return QStringLiteral("Duplicate ") + r.LogCall() + QStringLiteral("  ") + r.LogDate() + QStringLiteral("  ") +
           r.LogTime() + QStringLiteral("   Rec# ") + QString::number(i);
}

QString duplicateWarning(const ContactLog& log, int i, WindowKind window)
{
    const ContactView r = log.record(i);
    if (window == WindowKind::InState)
        return QStringLiteral("Dupe if not rover!  ") + r.LogCall() + QStringLiteral("  ") + monthDay(r.LogDate()) +
               QStringLiteral("  ") + r.LogTime() + QStringLiteral("   Rec# ") + QString::number(i);
    return QStringLiteral("Duplicate Unless Rover!  ") + r.LogCall() + QStringLiteral("  ") + r.LogDate() +
           QStringLiteral("  ") + r.LogTime() + QStringLiteral("   Rec# ") + QString::number(i);
}

DupCheckResult findDuplicate(const ContactLog& log, const DupeEntry& entry, const DupeKey& key)
{
    DupCheckResult result;
    result.entry = entry;
    // Each record of the call first fills the boxes, then is tested. For example, if record 3 has
    // the call on another band with county X, the empty county box becomes X, and a later record
    // on this band and mode with county X is then a duplicate.
    for (int i = 1; i <= log.contactCount(); ++i) {
        const ContactView r = log.record(i);
        if (!sameText(r.LogCall(), result.entry.call))
            continue;
        fillFromEarlier(r, key, result.entry, result.countyFilled, result.spcFilled);
        if (isDuplicateOf(r, result.entry, key)) {
            result.dupeRecord = i;
            result.message = duplicateMessage(log, i, key.window);
            // Stopping at the first hit makes the message name the lowest duplicate record.
            break;
        }
    }
    return result;
}

DupCheckResult dupeCheck(LogState& state, const DupeEntry& entry, const DupeKey& key, const platform::Clock& clock)
{
    // The flag is cleared first, so a flag left from an earlier entry does not survive a check
    // that finds nothing.
    state.DupeFlag = 0;
    DupCheckResult result = findDuplicate(state.contacts, entry, key);
    if (result.isDupe()) {
        state.DupeFlag = 1;
        stampDupeTime(state, clock);
    }
    return result;
}

LeaveCallResult dupeCheckOnLeavingCall(LogState& state, const DupeEntry& entry, const DupeKey& key, bool listPrevious,
                          const platform::Clock& clock)
{
    const bool inState = key.window == WindowKind::InState;
    // The out-of-state window leaves DupeFlag as it is in this scan.
    if (inState)
        state.DupeFlag = 0;
    LeaveCallResult result;
    result.entry = entry;
    const ContactLog& log = state.contacts;
    for (int i = 1; i <= log.contactCount(); ++i) {
        const ContactView r = log.record(i);
        const bool sameCall = sameText(r.LogCall(), result.entry.call);
        if (sameCall) {
            if (listPrevious)
                result.listRows.push_back(i);
            fillFromEarlier(r, key, result.entry, result.countyFilled, result.spcFilled);
            // A station outside the party state has no county to tell two
            // contacts apart: the same band, mode and own county is a
            // duplicate at once.
            if (inState && !sameText(r.LogSPC(), key.PartyState) && sameSlot(r, key)) {
                // dupeCheck rescans the whole log from record 1 with the boxes filled so far, so
                // the duplicate it reports can be a later record than i. When it finds none, this
                // scan goes on.
                DupCheckResult blocking = dupeCheck(state, result.entry, key, clock);
                if (blocking.isDupe()) {
                    result.blocking = std::move(blocking);
                    return result;
                }
            }
        }
        // The warning ignores the county received. Without listPrevious the first warning ends the
        // scan. With it, each later warning replaces the text, so the warning names the last such
        // record and warningBeeps counts them all.
        if (sameCall && sameSlot(r, key)) {
            result.warningRecord = i;
            result.warning = duplicateWarning(log, i, key.window);
            ++result.warningBeeps;
            if (!listPrevious)
                return result;
        }
    }
    return result;
}

PartialCallResult partialCallCheck(const LogState& state, const QString& callText, int k, const DupeKey& key)
{
    PartialCallResult result;
    // Key codes 46 to 90, that is '.' through 'Z' in ASCII.
    const bool listable = k > 45 && k < 91;
    const QString typed = callText + QChar(k);
    if (listable && state.PartialDupesFlag == 1) {
        // The earliest matches until the list passes 100 characters, then
        // shown newest first.
        std::vector<QLatin1StringView> matches;
        qsizetype length = 0;
        for (const ContactView r : state.contacts.records()) {
            if (!sameSlot(r, key) || !r.LogCall().startsWith(typed, Qt::CaseInsensitive))
                continue;
            matches.push_back(r.LogCall());
            length += r.LogCall().size() + 1;
            // Each call adds its length plus one blank, and the call that crosses 100 is still
            // kept. With five-character calls (6 each), the 17th call brings the total to 102 and
            // is the last one listed.
            if (length > 100)
                break;
        }
        result.dupeList.reserve(length);
        for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
            result.dupeList += *it;
            result.dupeList += u' ';
        }
    }
    // "Possible Duplicate!" needs at least three characters in the box before the key. Otherwise a
    // blank caption is set only while TimedOnFlag is 1, and in every other case the caption is
    // left alone.
    if (!result.dupeList.isEmpty() && callText.size() > 2)
        result.dialog = QStringLiteral("Possible Duplicate!");
    else if (state.TimedOnFlag == 1)
        result.dialog = QStringLiteral(" ");
    // The third character typed overrides any caption set above. Codes 47 to 57 are '/' and the
    // digits, so "K6A" and "KA/" pass, while "KAB" beeps.
    if (typed.size() == 3 && listable) {
        auto slashOrDigit = [](QChar c) { return c.unicode() >= 47 && c.unicode() <= 57; };
        if (slashOrDigit(typed.at(2)) || slashOrDigit(typed.at(1))) {
            result.dialog = QStringLiteral(" ");
        } else {
            result.beep = true;
            result.dialog = QStringLiteral("The second or third character is not numeric!");
        }
    }
    return result;
}

void stampDupeTime(LogState& state, const platform::Clock& clock)
{
    state.DupeTime = clock.now();
    state.DupeTimeMs = clock.monotonicMs();
}

qint64 dupeHoldRemainingMs(const LogState& state, qint64 nowMonotonicMs)
{
    if (state.DupeFlag != 1)
        return 0;
    // With a stamp at 10000 and a clock at 11200, 1800 ms are left. A stamp ahead of the clock
    // would give more than 3000, and the clamp cuts it to 3000.
    return std::clamp<qint64>(state.DupeTimeMs + DupeHoldMs - nowMonotonicMs, 0, DupeHoldMs);
}

}  // namespace contactlog
