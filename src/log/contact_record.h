#pragma once
// One logged contact: the twenty values of one line of log.txt, in file
// order. Only LogSpareNumber is a number; every other field is text, stored
// and moved as it stands (the store never interprets a value).
//
// A record has two forms. ContactRecord is a contact being made or edited:
// its texts are strings to fill in. ContactView is a record as the log holds
// it, read-only: its texts are what log.txt holds (Latin-1, one byte a
// character), read where the log keeps them without copying, so reading the
// whole log costs no allocation and holding it costs what its texts take.

#include <QByteArray>
#include <QString>
#include <array>

namespace contactlog {

struct ContactRecord {
    QString LogCall;        ///< 1  call sign worked
    QString LogRstSent;     ///< 2  never filled by the entry windows
    QString LogRstRcvd;     ///< 3  never filled by the entry windows
    QString LogSPC;         ///< 4  state, province or country received (in-state window)
    QString LogCountyRcvd;  ///< 5  full county name received
    QString LogState;       ///< 6  never filled by the program
    QString LogCountySent;  ///< 7  the operator's own county (in-state window)
    QString LogSpare8;      ///< 8  always empty
    QString LogSpare9;      ///< 9  always empty
    QString LogSpare10;     ///< 10 always empty
    QString LogSerialSent;  ///< 11 serial number sent
    QString LogDate;        ///< 12 UTC date "yyyy/mm/dd"
    QString LogTime;        ///< 13 UTC time "hh:mm:ss" ("hh:mm" after the contest)
    QString LogMode;        ///< 14 "CW", "PH" or "DG"
    QString LogBand;        ///< 15 band in metres
    double LogSpareNumber = 0;  ///< 16 the only number; 0 from the program
    QString LogSpare17;     ///< 17 always empty
    QString LogSpare18;     ///< 18 always empty
    QString LogSerialRcvd;  ///< 19 serial number received
    QString LogFrequency;   ///< 20 rig frequency in MHz as text, or empty

    bool operator==(const ContactRecord&) const = default;
};

/// Number of values a record takes in the log file.
constexpr int ContactFieldCount = 20;
/// Number of its text values, and where the number stands among the values
/// (0-based: after LogBand).
constexpr int ContactTextCount = 19;
constexpr int ContactNumberPosition = 15;

/// The text fields of a record (either form) in file order, the number left out.
template <class Record>
[[nodiscard]] constexpr auto textFieldsOf(Record& r)
{
    return std::array{&r.LogCall,       &r.LogRstSent,    &r.LogRstRcvd,    &r.LogSPC,     &r.LogCountyRcvd,
                      &r.LogState,      &r.LogCountySent, &r.LogSpare8,     &r.LogSpare9,  &r.LogSpare10,
                      &r.LogSerialSent, &r.LogDate,       &r.LogTime,       &r.LogMode,    &r.LogBand,
                      &r.LogSpare17,    &r.LogSpare18,    &r.LogSerialRcvd, &r.LogFrequency};
}

/// A record as the log holds it. A view of a record of the log reads the
/// log's own bytes and is good until the log changes; take toRecord() to
/// keep it longer. A view made from a ContactRecord holds its own copy.
struct ContactView {
    QLatin1StringView LogCall;
    QLatin1StringView LogRstSent;
    QLatin1StringView LogRstRcvd;
    QLatin1StringView LogSPC;
    QLatin1StringView LogCountyRcvd;
    QLatin1StringView LogState;
    QLatin1StringView LogCountySent;
    QLatin1StringView LogSpare8;
    QLatin1StringView LogSpare9;
    QLatin1StringView LogSpare10;
    QLatin1StringView LogSerialSent;
    QLatin1StringView LogDate;
    QLatin1StringView LogTime;
    QLatin1StringView LogMode;
    QLatin1StringView LogBand;
    double LogSpareNumber = 0;
    QLatin1StringView LogSpare17;
    QLatin1StringView LogSpare18;
    QLatin1StringView LogSerialRcvd;
    QLatin1StringView LogFrequency;

    ContactView() = default;
    /// record as the log would hold it: each text as the log file keeps it
    /// (no double quote, no control character, a character beyond Latin-1
    /// as "?"), a number that is no finite value as 0.
    ContactView(const ContactRecord& record);  // NOLINT(google-explicit-constructor): a record reads as a view
    [[nodiscard]] ContactRecord toRecord() const;

    friend bool operator==(const ContactView& a, const ContactView& b);

private:
    QByteArray m_own;  ///< the texts of a view made from a ContactRecord
};

}  // namespace contactlog
