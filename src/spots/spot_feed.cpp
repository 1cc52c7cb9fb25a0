// The spot feed's settings file, its connections, Open Port, Close Port,
// the feed's ending and the poll timer.

#include "spots/spot_feed.h"

#include "app/app_state.h"
#include "platform/file_kind.h"
#include "spots/spots_log.h"

#include <QFileInfo>
#include <QTimer>

namespace spots {

// Makes one connection for each kind that has a maker and stores it at the kind's value. The slot
// for "None" stays null, and the poll timer ticks every 333 ms.
SpotFeed::SpotFeed(app::AppState& state, const ConnectionFactory& connections, QObject* parent)
    : QObject(parent), m_state(state)
{
    m_pollTimer = new QTimer(this);
    m_pollTimer->setObjectName(QStringLiteral("pollTimer"));
    m_pollTimer->setInterval(333);
    connect(m_pollTimer, &QTimer::timeout, this, &SpotFeed::onPollTick);
    // The vector is sized to the table before it is filled, so every kind's value is a valid
    // index.
    m_connections.resize(spotKinds().size());
    for (const SpotKind& k : spotKinds())
        if (k.make)
            m_connections[static_cast<std::size_t>(k.kind)] = connections(k.kind, *this);
}

SpotFeed::~SpotFeed()
{
    // The connections may still call back into the feed while they close.
    for (auto& c : m_connections)
        c.reset();
}

QString SpotFeed::settingsFilePath() const { return m_state.folders.programFile(QStringLiteral("PackSpot.txt")); }

std::optional<platform::SettingsFileReading> SpotFeed::readSettingsFile()
{
    const QString path = settingsFilePath();
    const std::optional<QString> notAFile = platform::notAFileText(path);
    if (notAFile)
        qCWarning(spotsLog).noquote() << "PackSpot.txt refused:" << *notAFile;
    const auto bytes = platform::readWholeFile(path);
    if (!bytes) {
        // None yet is no failure: the window's design settings stay.
        if (QFileInfo::exists(path)) {
            // A path already refused above is not warned about a second time.
            if (!notAFile)
                qCWarning(spotsLog).noquote() << "PackSpot.txt not read:" << path;
        } else {
            qCDebug(spotsLog).noquote() << "PackSpot.txt not found:" << path << "- the design settings stay";
        }
        return std::nullopt;
    }
    // Fills m_settings from the bytes. A reading that is not whole is logged, but it is still
    // returned to the caller.
    const platform::SettingsFileReading read = readSpotSettings(*bytes, m_settings);
    if (!read.whole())
        qCWarning(spotsLog).noquote() << "PackSpot.txt read in part:" << read.problemText();
    return read;
}

platform::FileWriteResult SpotFeed::writeSettingsFile()
{
    // A failed write is logged and also returned, so the caller sees the error.
    const platform::FileWriteResult written = platform::writeFileSafely(settingsFilePath(), formatSpotSettings(m_settings));
    if (!written.ok)
        qCWarning(spotsLog).noquote() << "PackSpot.txt refused:" << written.error;
    return written;
}

// The kind is found again from the saved name on every call, so a change of ConnectionType takes
// effect with no other step. An unknown name gives null.
const SpotKind* SpotFeed::kind() const { return findSpotKind(m_settings.ConnectionType); }

bool SpotFeed::sourceIsNone() const { return namesNoSource(m_settings.ConnectionType); }

SpotConnection& SpotFeed::connection(ConnectionKind kind) { return *m_connections.at(static_cast<std::size_t>(kind)); }

SpotConnection* SpotFeed::chosenConnection() const
{
    const SpotKind* k = kind();
    if (!k || static_cast<std::size_t>(k->kind) >= m_connections.size())
        return nullptr;
    return m_connections[static_cast<std::size_t>(k->kind)].get();
}

void SpotFeed::open()
{
    // Once shutDown has run, Open Port does nothing.
    if (m_shutDown)
        return;
    replaceMonitor(QStringLiteral("** Attempting to Open Port **\r\n\r\n"));
    for (auto& c : m_connections)
        if (c)
            c->releasePort();
    // "None" never counts as listening, so Close Port later does nothing for it. An unknown name
    // does start listening, but it has no connection to open.
    if (!sourceIsNone()) {
        m_listening = true;
        emit opened();
    }
    if (SpotConnection* c = chosenConnection())
        c->open();
}

void SpotFeed::close()
{
    // Only a listening feed closes, so a second Close Port does nothing.
    if (!m_listening)
        return;
    stopListening();
    appendMonitor(QStringLiteral("\r\n\r\n** Port Closed **"));
    trimMonitor();
    // The chosen kind closes, and any other whose link is still open.
    const SpotConnection* chosen = chosenConnection();
    // For example, a TNC left open after the chosen kind changed to Telnet is closed as well.
    for (auto& c : m_connections)
        if (c && (c.get() == chosen || c->isOpen()))
            c->close();
    // Polling stops last, after every connection has closed.
    stopPolling();
}

void SpotFeed::stopListening()
{
    if (!m_listening)
        return;
    m_listening = false;
    emit closed();
}

void SpotFeed::shutDown()
{
    // Setting this flag first keeps any Open Port that comes during the unloading from reopening a
    // link.
    m_shutDown = true;
    // The connections stay: a way out may come while one of them waits for
    // the box of its alert, which returns into it.
    for (auto& c : m_connections)
        if (c)
            c->unload();
    stopPolling();
}

void SpotFeed::sendTyped(const QString& text)
{
    if (SpotConnection* c = chosenConnection())
        c->sendTyped(text);
}

bool SpotFeed::takesCommandCharacter() const
{
    const SpotKind* k = kind();
    const SpotConnection* c = chosenConnection();
    // True only for a kind that needs the command character, which in the table is the TNC, and
    // only while its link is open.
    return k && (k->needs & NeedsCommandCharacter) && c && c->isOpen();
}

void SpotFeed::sendCommandCharacter(char code)
{
    if (SpotConnection* c = chosenConnection())
        c->writeRaw(QByteArray(1, code));
}

std::optional<QString> SpotFeed::pieceToSend(const QString& typed) const
{
    const SpotKind* k = kind();
    // For example, 75 characters ending in a blank on a polling AGW link give the first 74, with
    // the blank dropped. Seventy characters or fewer, or no trailing blank, give nothing.
    if (!k || !k->sendsAsTyped || !polling() || typed.size() <= 70 || !typed.endsWith(u' '))
        return std::nullopt;
    return typed.left(typed.size() - 1);
}

void SpotFeed::setConnectedStation(const QString& call)
{
    m_connectedStation = call;
    // Emitted on every call, even when the call is the same as before.
    emit stationChanged(call);
}

void SpotFeed::reportFailure(const QString& reason, bool mustBeSeen)
{
    qCWarning(spotsLog).noquote() << "failure:" << reason;
    emit failed(reason, mustBeSeen);
}

void SpotFeed::raiseAlert(const SpotAlert& alert) { emit alertRaised(alert); }

void SpotFeed::startPolling() { m_pollTimer->start(); }

void SpotFeed::stopPolling() { m_pollTimer->stop(); }

bool SpotFeed::polling() const { return m_pollTimer->isActive(); }

void SpotFeed::onPollTick()
{
    if (SpotConnection* c = chosenConnection())
        c->poll();
    // Every tick is counted. Past 360 ticks, which is 361 × 333 ms or about 120 s, a band-map
    // redraw is asked for and the count starts again.
    m_ticksSinceSpotOrRedraw += 1;
    if (m_ticksSinceSpotOrRedraw > 360) {
        m_ticksSinceSpotOrRedraw = 0;
        emit bandMapRedrawDue();
    }
}

}  // namespace spots
