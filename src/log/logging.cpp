/*
 * Checks and stores one logged contact for both main windows. attemptLogContact runs the
 * post-contest date check, required-field checks, section and county validation and the duplicate
 * check. Each check sets its LogState flag and adds DialogNotices, in the order the window shows
 * them. Only when every flag is clear does storeContact build the record, add it to memory and
 * append it to log.txt. Scoring is left to a later call to scoreStoredContact.
 */
#include "log/logging.h"

#include "log/log_totals.h"
#include "log/post_contest.h"
#include "log/rates_clock.h"
#include "log/recent_contacts.h"
#include "log/same_text.h"

namespace contactlog {

namespace {
void append(std::vector<DialogNotice>& to, std::vector<DialogNotice> from)
{
    for (DialogNotice& n : from)
        to.push_back(std::move(n));
}

// A typed abbreviation becomes the county's full name, which the log stores,
// and a full name takes the table's spelling, whatever the letter case typed.
void expandCounty(QString& county, const CountyTable& table)
{
    QString typed = county;
    QString full;
    expandCountyAbbreviation(table, full, typed);
    // A match found from the abbreviation wins; otherwise the table gives its own spelling of the
    // typed text.
    county = full.isEmpty() ? table.spelling(county) : full;
}

const CountyTable& countiesOf(const LoggingContext& ctx)
{
    // A context without a county table falls back to this empty one, so every county fails
    // validation rather than dereferencing null.
    static const CountyTable none;
    return ctx.counties ? *ctx.counties : none;
}

const std::vector<QString>& sectionsOf(const LoggingContext& ctx)
{
    static const std::vector<QString> none;
    return ctx.stateProvAbbrevs ? *ctx.stateProvAbbrevs : none;
}
}  // namespace

// Example: " K1 " trims to "K1", two characters, and is refused.
bool isCallLongEnough(const QString& call) { return call.trimmed().size() >= 3; }

std::vector<DialogNotice> checkRequiredFields(LogState& state, const EntryValues& entry, const LoggingContext& ctx)
{
    std::vector<DialogNotice> notices;
    // Clearing first means a passing entry drops the flag left by an earlier failed attempt.
    state.NeedFieldFlag = 0;
    const bool inState = ctx.window == WindowKind::InState;
    auto need = [&](const char* text, EntryField focus) {
        notices.push_back({QString::fromLatin1(text), focus});
        state.NeedFieldFlag = 1;
    };
    // In-state, a county is required only for a contact from the party's own state; out-of-state
    // it is always required.
    const bool countyNeeded = inState ? sameText(entry.spc, ctx.PartyState) : true;
    if (countyNeeded && entry.county.isEmpty())
        need("Need County!", EntryField::County);
    if (entry.serialRcvd.isEmpty())
        need("Need Serial!", EntryField::Serial);
    if (!isCallLongEnough(entry.call))
        need("Need Call Sign!", EntryField::Call);
    if (inState && entry.spc.isEmpty())
        need("Need Country!", EntryField::Spc);
    return notices;
}

std::vector<DialogNotice> validateCounty(LogState& state, const QString& county, const CountyTable& table)
{
    // The flag starts as invalid and is cleared only on a table match, so every early exit leaves
    // it set.
    state.CountyInvalidFlag = 1;
    if (table.contains(county)) {
        state.CountyInvalidFlag = 0;
        return {};
    }
    return {{county + QStringLiteral(" is not a valid county!"), EntryField::County}};
}

std::vector<DialogNotice> validateSection(LogState& state, const QString& spc, const std::vector<QString>& stateProvAbbrevs)
{
    state.SectionInvalidFlag = 1;
    for (const QString& abbrev : stateProvAbbrevs) {
        if (sameText(abbrev, spc)) {
            state.SectionInvalidFlag = 0;
            return {};
        }
    }
    return {{QStringLiteral("Invald Section!"), EntryField::Spc}};
}

ContactRecord buildContactRecord(const EntryValues& entry, const LoggingContext& ctx, int n,
                                 const QDateTime& nowLocal, const QString& rigFrequencyText)
{
    ContactRecord r;
    // A nextSerial that is not numeric falls back to the record number, e.g. the 42nd contact
    // sends "42".
    r.LogSerialSent = isNumericText(entry.nextSerial) ? entry.nextSerial : QString::number(n);
    r.LogCall = entry.call;
    r.LogSerialRcvd = entry.serialRcvd;
    r.LogCountyRcvd = entry.county;
    // Out-of-state records leave LogSPC and LogCountySent at their defaults.
    if (ctx.window == WindowKind::InState) {
        r.LogSPC = entry.spc;
        r.LogCountySent = ctx.counties ? ctx.counties->spelling(ctx.MyCounty) : ctx.MyCounty;
    }
    // A stamped copy takes precedence over the post-contest boxes, and those over the live clock,
    // so a copy keeps its original moment.
    if (entry.stamp) {
        r.LogDate = entry.stamp->LogDate;
        r.LogTime = entry.stamp->LogTime;
    } else if (entry.postContestShown) {
        r.LogDate = entry.postConDate;
        r.LogTime = entry.postConTime;
    } else {
        const QDateTime utc = contestUtc(nowLocal, ctx.UtcOffsetHours);
        r.LogDate = utc.toString(QStringLiteral("yyyy/MM/dd"));
        r.LogTime = utc.toString(QStringLiteral("HH:mm:ss"));
    }
    r.LogMode = ctx.CurrentMode;
    r.LogBand = ctx.CurrentBand;
    r.LogFrequency = entry.stamp ? entry.stamp->LogFrequency : rigFrequencyText;
    return r;
}

ScoredContact scoreStoredContact(LogState& state)
{
    ScoredContact scored;
    const int n = state.contacts.contactCount();
    // With an empty log, zero points and no county are reported.
    if (n < 1)
        return scored;
    // The newest record is scored against the one just before it, so it must already be the last
    // record in the log.
    scored.points = scoreRecord(state.totals, state.contacts, n);
    scored.countyAdded = addCountyWorked(state.counties, state.contacts.record(n).LogCountyRcvd());
    return scored;
}

QString logFullMessage()
{
    return QStringLiteral("Log full! It holds 11,000 contacts, the most it can; this contact was not logged.");
}

namespace {
// Stores the passing entry as the next record and appends it to log.txt.
// The file is the record of truth: a record that cannot be written is taken
// back out of memory, so nothing counts as logged that the file lacks.
void storeContact(LogState& state, LogAttemptResult& result, const LoggingContext& ctx, const QDateTime& nowLocal)
{
    ContactLog& log = state.contacts;
    if (log.isFull()) {
        result.stored = StoreOutcome::LogFull;
        result.notices.push_back({logFullMessage(), EntryField::Unchanged});
        return;
    }
    const int n = log.contactCount() + 1;
    // If add refuses the record, stored stays NotStored and no notice is added.
    if (!log.add(buildContactRecord(result.entry, ctx, n, nowLocal, state.RigFrequencyText)))
        return;
    const platform::FileWriteResult written = appendContact(log, n, ctx.logPath);
    if (!written.ok) {
        // Undoing the add keeps memory equal to the file, so the next contact gets the same record
        // number n again.
        log.removeLast();
        result.stored = StoreOutcome::WriteFailed;
        result.writeError = written.error;
        result.notices.push_back(
            {QStringLiteral("Not logged! log.txt could not be written: ") + written.error, EntryField::Unchanged});
        return;
    }
    result.stored = StoreOutcome::Logged;
    result.recordNumber = n;
}
}  // namespace

LogAttemptResult attemptLogContact(LogState& state, const EntryValues& entry, const LoggingContext& ctx,
                                   const QDateTime& nowLocal, const platform::Clock& clock)
{
    LogAttemptResult result;
    result.entry = entry;
    const bool inState = ctx.window == WindowKind::InState;
    const CountyTable& counties = countiesOf(ctx);

    // The corrected date and time are written back to both the result and the entry before any
    // failure return, so the boxes show the rewritten texts even when the check fails.
    if (entry.postContestShown && !entry.stamp) {
        const PostContestCheck check = validatePostContest(entry.postConDate, entry.postConTime, nowLocal.date());
        result.postConDate = result.entry.postConDate = check.date;
        result.postConTime = result.entry.postConTime = check.time;
        if (!check.ok()) {
            result.postContestFailed = true;
            result.notices.push_back({check.message, EntryField::Unchanged});
            return result;
        }
    }

    EntryValues& e = result.entry;
    if (inState) {
        // validateSection runs only for an spc under four characters, so a longer text must leave
        // the flag at 0 and pass.
        state.SectionInvalidFlag = 0;
        if (!sameText(e.spc, ctx.PartyState))
            e.county.clear();
    }
    // The Time On step is requested whenever the operating clock is stopped, whether or not the
    // contact is stored.
    result.runTimeOn = state.TimedOnFlag == 0;
    append(result.notices, checkRequiredFields(state, e, ctx));
    if (inState && e.spc.size() < 4) {
        append(result.notices, validateSection(state, e.spc, sectionsOf(ctx)));
        result.continentNA = state.SectionInvalidFlag == 0;
    }
    // Expansion comes before the duplicate check so that a county typed as an abbreviation matches
    // the full name stored in the log.
    expandCounty(e.county, counties);
    // Out-of-state the county is validated before the duplicate check; in-state it waits until
    // after, because the duplicate check may fill the county from the log.
    if (!inState) {
        state.CountyInvalidFlag = 0;
        if (!e.county.isEmpty())
            append(result.notices, validateCounty(state, e.county, counties));
    }

    const DupeKey key{ctx.window, ctx.CurrentBand, ctx.CurrentMode, ctx.MyCounty, ctx.PartyState};
    const DupCheckResult dupe = dupeCheck(state, {e.call, e.county, e.spc}, key, clock);
    // The duplicate check may fill an empty county or spc from an earlier contact with the same
    // call.
    e.county = dupe.entry.county;
    e.spc = dupe.entry.spc;
    result.countySelected = dupe.countyFilled;
    result.spcSelected = dupe.spcFilled;
    if (dupe.isDupe()) {
        result.dupeRecord = dupe.dupeRecord;
        result.notices.push_back({dupe.message, EntryField::Call, true});
        // The window empties the entry boxes on a duplicate; the checks that
        // follow see them empty.
        e.call.clear();
        // The required-field flags were set before this clearing, so a duplicate with complete
        // fields still passes the checks and gets clearEntry, though it is not stored.
        e.serialRcvd.clear();
        e.county.clear();
        e.spc.clear();
    }

    if (inState) {
        state.CountyInvalidFlag = 0;
        if (!e.county.isEmpty()) {
            expandCounty(e.county, counties);
            append(result.notices, validateCounty(state, e.county, counties));
        }
    }

    // A duplicate is kept out by the DupeFlag test below, not by checksPassed.
    const bool checksPassed =
        state.NeedFieldFlag == 0 && state.SectionInvalidFlag == 0 && state.CountyInvalidFlag == 0;
    if (checksPassed && state.DupeFlag == 0)
        storeContact(state, result, ctx, nowLocal);
    result.clearEntry = checksPassed && result.stored != StoreOutcome::LogFull &&
                        result.stored != StoreOutcome::WriteFailed;
    // A copy keeps its own frequency; the rig's latest one belongs to the
    // next new contact.
    if (!entry.stamp)
        state.RigFrequencyText.clear();
    return result;
}

}  // namespace contactlog
