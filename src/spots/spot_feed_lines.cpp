// The spot feed's monitor and the road of received text: TNC lines and
// telnet blocks are shown, tested for spots and told as spots.
//
// Text arrives in bursts (a TNC read, a telnet data event): each spot is told
// as it is cut, and the end of the burst after the last.

#include "spots/spot_feed.h"

namespace spots {

void SpotFeed::replaceMonitor(const QString& text, qsizetype caret)
{
    m_monitor = text;
    m_monitorCaret = caret;
    emit monitorChanged();
}

void SpotFeed::appendMonitor(const QString& text)
{
    m_monitor += text;
    emit monitorChanged();
}

void SpotFeed::trimMonitor()
{
    m_monitor = trimmedMonitor(m_monitor);
    if (m_monitor.size() > 2)
        m_monitorCaret = m_monitor.size() - 1;
    emit monitorChanged();
}

bool SpotFeed::isRepeatOfMonitor(const QString& unit) const { return spots::isRepeatOfMonitor(m_monitor, unit); }

void SpotFeed::forwardSpot(const QString& frequency, const QString& call, const QString& line)
{
    m_ticksSinceSpotOrRedraw = 0;
    if (line.size() < 3)
        return;
    ClusterSpotLine spot;
    spot.frequency = frequency;
    spot.call = call;
    spot.record = trimBlanks(line.mid(3));
    emit spotReceived(spot);
}

void SpotFeed::receiveTncText(const QString& received)
{
    if (received.isEmpty())
        return;
    // Each line keeps a line end, CR LF whatever the TNC sent, so that it
    // shows as a line and its record ends at the CR.
    for (const QString& line : m_tncLines.add(received))
        processTncLine(line + QStringLiteral("\r\n"));
    endBurst();
}

void SpotFeed::processTncLine(const QString& line)
{
    // A line the TNC repeats while its copy is still in view is dropped.
    if (isRepeatOfMonitor(line))
        return;
    if (isSpotUnit(line)) {
        appendMonitor(line);
        trimMonitor();
        const ClusterSpotLine spot = cutSpotLine(line);
        forwardSpot(spot.frequency, spot.call, line);
    } else if (!m_listDxOnly) {
        appendMonitor(line);
        trimMonitor();
    }
}

void SpotFeed::receiveTelnetBlock(const QString& block)
{
    if (!m_listDxOnly && !block.isEmpty()) {
        appendMonitor(block);
        trimMonitor();
    }
    // A block may hold several lines, or part of one: every whole line is a
    // unit, and a line split over two blocks is joined first.
    for (const QString& text : m_telnetLines.add(block)) {
        // A spot glued behind a prompt without a line end still counts.
        const QString unit = spotUnitIn(text);
        if (unit.isEmpty())
            continue;
        const QString line = unit + QStringLiteral("\r\n");
        const ClusterSpotLine spot = cutSpotLine(line);
        forwardSpot(spot.frequency, spot.call, line);
        if (m_listDxOnly) {
            appendMonitor(line);
            trimMonitor();
        }
    }
    endBurst();
}

}  // namespace spots
