// The Kenwood-style family's framing, polling and reply dispatch, and the
// table of the four rig types that speak it.

#include "radio/kenwood_family.h"

namespace radio::kenwood {

namespace {

// Both queries are sent each cycle, an FA reply and an MD reply are read, and the set command
// reuses the frequency query's two letters with 11 digits.
constexpr Model KenwoodModel{Model::Poll::BothQueries, Model::Reply::FrequencyAndMode,
                             Model::SetPrefix::FromQuery, 11, Model::ModeTable::Kenwood};
// The only difference from Kenwood is that the set command always starts with "FA", whatever the
// query's letters are.
constexpr Model ElecraftModel{Model::Poll::BothQueries, Model::Reply::FrequencyAndMode,
                              Model::SetPrefix::FA, 11, Model::ModeTable::Kenwood};
// The reply read is the IF status; the set command uses FA or FB according to the VFO digit the
// last status stored in the context.
constexpr Model Kenwood2Model{Model::Poll::BothQueries, Model::Reply::Status, Model::SetPrefix::ByVfo,
                              11, Model::ModeTable::Kenwood};
// One query is sent per cycle. The 8 digits are only the starting width: once the rig answers with
// 8 or 9 digits, setFrequencyCommand uses that width instead.
constexpr Model FTdx9000Model{Model::Poll::OneQueryInTurn, Model::Reply::FrequencyAndMode0,
                              Model::SetPrefix::FromQuery, 8, Model::ModeTable::FTdx9000};

}  // namespace

// Each accessor builds one function-local static on its first call and returns that same instance
// after that.
const RigFamily& kenwood()
{
    static const KenwoodFamily family(KenwoodModel);
    return family;
}

const RigFamily& elecraft()
{
    static const KenwoodFamily family(ElecraftModel);
    return family;
}

const RigFamily& kenwood2()
{
    static const KenwoodFamily family(Kenwood2Model);
    return family;
}

const RigFamily& ftdx9000()
{
    static const KenwoodFamily family(FTdx9000Model);
    return family;
}

// A reply is cut at each ';'; bytes before it make up one frame.
FrameCut KenwoodFamily::cut(QByteArrayView pending) const { return cutAtTerminator(pending, ';'); }

QByteArray KenwoodFamily::pollQueries(const RigContext& rig, quint8& queryToggle) const
{
    // With both queries the frame is their concatenation, for example "FA;" followed by "MD;"
    // gives "FA;MD;", and queryToggle is left as it is.
    if (m_model.poll == Model::Poll::BothQueries)
        return rig.frequencyQuery.toLatin1() + rig.modeQuery.toLatin1();

    // One question per cycle; a query of a single character is no command.
    const QString& query = queryToggle == 0 ? rig.frequencyQuery : rig.modeQuery;
    // The toggle alternates 0, 1, 0 and so on; the frequency query goes out on 0.
    queryToggle = queryToggle == 0 ? 1 : 0;
    return query.size() > 1 ? query.toLatin1() : QByteArray();
}

void KenwoodFamily::parseFrame(QByteArrayView frame, quint8 queryToggle, RigContext& rig,
                               RigReading& reading) const
{
    (void)queryToggle;
    // Replies are recognised by their letters rather than by which query went out last, so
    // queryToggle is not used.
    switch (m_model.reply) {
    case Model::Reply::FrequencyAndMode:
        parseKenwoodFrequency(frame, rig, reading);
        parseKenwoodMode(frame, reading);
        break;
    case Model::Reply::Status: parseKenwood2Reply(frame, rig, reading); break;
    case Model::Reply::FrequencyAndMode0: parseFtdx9000Reply(frame, rig, reading); break;
    }
}

}  // namespace radio::kenwood
