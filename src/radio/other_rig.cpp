/*
 * Polls a rig with the operator's own frequency and mode query strings, frequency first, sent as
 * Latin-1 text or as the bytes their hex text gives. Replies are never parsed and the family
 * offers no tuning or mode command. operatorStrings() hands out one shared instance.
 */
#include "radio/other_rig.h"

#include "radio/rig_text.h"

namespace radio {

namespace {

class OperatorStrings final : public RigFamily {
public:
    // The answer is only shown; nothing is kept for a parser.
    FrameCut cut(QByteArrayView pending) const override { return {pending.size(), 0}; }
    bool readsReplies() const override { return false; }

    QByteArray pollQueries(const RigContext& rig, quint8& queryToggle) const override
    {
        (void)queryToggle;
        QByteArray bytes;
        for (const QString& query : {rig.frequencyQuery, rig.modeQuery}) {
            if (query.isEmpty())
                continue;
            // A query whose hex text does not convert adds no bytes, but the other query is still
            // sent.
            if (rig.convertToHex)
                bytes += hexTextToBytes(query).value_or(QByteArray());
            else
                bytes += query.toLatin1();
        }
        return bytes;
    }

    void parseFrame(QByteArrayView, quint8, RigContext&, RigReading&) const override {}

    std::optional<QByteArray> setFrequencyCommand(float, const RigContext&) const override
    {
        return std::nullopt;
    }
    std::optional<QByteArray> setModeCommand(const QString&, const RigContext&) const override
    {
        return std::nullopt;
    }
};

}  // namespace

const RigFamily& operatorStrings()
{
    // Built on first use and kept for the program's life, so callers may hold the returned
    // reference.
    static const OperatorStrings family;
    return family;
}

}  // namespace radio
