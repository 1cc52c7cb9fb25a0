/*
 * Scores contacts and tracks counties for the contact log. contactPoints judges one record against
 * the record before it, scoreRecord adds that result into a LogTotals, and recountTotals replays
 * the whole log from a zeroed LogTotals. reloadAndRecount rereads log.txt when needed, then clears
 * the multiplier state and recounts. rebuildCountyLists and addCountyWorked keep the worked and
 * to-go county lists, and the remaining functions turn totals into heading and score texts.
 */
#include "log/log_totals.h"

#include "log/grouped_number.h"
#include "log/log_file.h"
#include "log/same_text.h"

#include <QSet>

#include <algorithm>

namespace contactlog {

namespace {
// The worked list's first entry equal to name, letter case ignored.
template <class Text>
auto findEqual(std::vector<QString>& list, const Text& name)
{
    // Returns list.end() when no entry matches, which callers use as "not present".
    return std::find_if(list.begin(), list.end(), [&](const QString& e) { return sameText(e, name); });
}
}  // namespace

int contactPoints(const ContactView& prev, const ContactView& cur)
{
    // The same station and serial straight after itself is the same contact
    // entered twice (a rover's copy, a double Enter): it earns nothing.
    if (sameText(cur.LogCall(), prev.LogCall()) && sameText(cur.LogSerialRcvd(), prev.LogSerialRcvd()))
        return 0;
    // Any mode other than PH in any letter case scores 3, so CW and every digital mode score
    // alike.
    return sameText(cur.LogMode(), QStringLiteral("PH")) ? 2 : 3;
}

int scoreRecord(LogTotals& totals, const ContactLog& log, int n)
{
    const ContactView cur = log.record(n);
    // For n = 1 this compares with record 0.
    const int points = contactPoints(log.record(n - 1), cur);
    if (points == 0)
        return 0;
    totals.QSOPoints += static_cast<float>(points);
    // Only a phone contact scores 2, so 2 is enough to pick the phone count without testing the
    // mode again.
    if (points == 2)
        totals.PhoneQSOCount += 1;
    else if (sameText(cur.LogMode(), QStringLiteral("CW")))
        totals.CWQSOCount += 1;
    else
        totals.DigitalQSOCount += 1;
    return points;
}

void recountTotals(LogTotals& totals, const ContactLog& log)
{
    // Zeroing first matters: scoreRecord only adds, so recounting without it would double every
    // total.
    totals = {};
    for (int i = 1; i <= log.contactCount(); ++i)
        scoreRecord(totals, log, i);
}

bool logFileChangedSinceSeen(const ContactLog& log, const QString& logPath)
{
    return !logFileUnchanged(log, logPath);
}

LogReadError reloadAndRecount(LogState& state, const QString& logPath, LogReread reread)
{
    // With WhenChanged and an unchanged file, the memory log is recounted as it stands without
    // touching the disk.
    if (reread == LogReread::Always || logFileChangedSinceSeen(state.contacts, logPath)) {
        const LogReadError error = loadLog(state.contacts, logPath);
        // Returning here skips every reset below, so the multipliers and totals stay as they were
        // before the call.
        if (error != LogReadError::None)
            return error;
    }
    state.MultiplierCount = 0;
    for (int r = 1; r <= 100; ++r)
        for (int c = 1; c <= 8; ++c)
            state.MultWorkedTable[r][c] = 0;
    for (DXWorkedList& list : state.DXWorkedLists)
        list.names.clear();
    recountTotals(state.totals, state.contacts);
    return LogReadError::None;
}

CountyLists rebuildCountyLists(const ContactLog& log, const CountyTable& table,
                               const std::optional<QString>& onlyMode)
{
    CountyLists lists;
    lists.toGo.reserve(table.rows.size());
    for (const CountyRow& row : table.rows)
        lists.toGo.push_back(row.CountyName);
    // A log repeats a few dozen county texts thousands of times: a text met
    // before is known to be in the worked list already, so only a new text
    // needs the scan that ignores letter case.
    QSet<QLatin1StringView> seen;
    // Each record is checked in log order, so the worked list keeps the spelling of the first
    // contact that named each county.
    for (const ContactView r : log.records()) {
        if (r.LogCountyRcvd().isEmpty())
            continue;
        if (onlyMode && !sameText(r.LogMode(), *onlyMode))
            continue;
        // The set matches exactly while findEqual ignores case: after "Kent", a later "KENT"
        // misses the set, but findEqual still finds "Kent", so nothing is added.
        if (seen.contains(r.LogCountyRcvd()))
            continue;
        seen.insert(r.LogCountyRcvd());
        if (findEqual(lists.worked, r.LogCountyRcvd()) == lists.worked.end())
            lists.worked.push_back(r.LogCountyRcvd());
    }
    for (const QString& county : lists.worked) {
        // Only the first matching to-go entry is removed for each worked county.
        auto it = findEqual(lists.toGo, county);
        if (it != lists.toGo.end())
            lists.toGo.erase(it);
    }
    return lists;
}

bool addCountyWorked(CountyLists& lists, const QString& county)
{
    if (county.isEmpty())
        return false;
    // A county already worked still goes through the to-go removal below; that step does nothing
    // when the entry is gone.
    const bool added = findEqual(lists.worked, county) == lists.worked.end();
    if (added)
        lists.worked.push_back(county);
    auto it = findEqual(lists.toGo, county);
    if (it != lists.toGo.end())
        lists.toGo.erase(it);
    return added;
}

QString countiesWorkedHeading(const CountyLists& lists)
{
    return QStringLiteral("Counties Worked - ") + QString::number(lists.worked.size());
}

QString countiesToGoHeading(const CountyLists& lists)
{
    return QStringLiteral("Counties To Go - ") + QString::number(lists.toGo.size());
}

double claimedScore(int multipliers, float qsoPoints)
{
    // The product is formed in float and only then widened to double, e.g. 150 multipliers times
    // 450.0 points gives 67500.
    return static_cast<double>(static_cast<float>(multipliers) * qsoPoints);
}

QString formatCount(double value) { return wholeNumberText(value, true, ZeroShows::Zero); }

ScoreTexts scoreTexts(const LogTotals& totals, int multipliers)
{
    return {formatCount(totals.PhoneQSOCount), formatCount(totals.CWQSOCount), formatCount(totals.QSOPoints),
            formatCount(multipliers), formatCount(claimedScore(multipliers, totals.QSOPoints))};
}

}  // namespace contactlog
