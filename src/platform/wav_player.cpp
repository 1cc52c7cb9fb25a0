/*
 * Sends one file's sound to a sound output made on first need, or only times it when the player is
 * silent. It keeps, on the monotonic clock, when the last sound began, its length, when it was
 * stopped and when it is taken as out of the device, so mode(), silent() and silentSinceNs() can
 * answer without events running. open() decodes the whole file after closing the previous one,
 * play() hands the decoded wave over and then stamps the start, and stop() and close() end it.
 * With a recorder set, each step is recorded, and noteSilence() adds one Silent event for each
 * play.
 */
#include "platform/wav_player.h"

#include "platform/line_recorder.h"

#include <algorithm>
#include <time.h>

namespace platform {

// Copies out only the Played events, in the order recorded.
std::vector<PlaybackEvent> PlaybackRecorder::played() const
{
    std::vector<PlaybackEvent> out;
    for (const PlaybackEvent& e : m_events) {
        if (e.kind == PlaybackEvent::Kind::Played)
            out.push_back(e);
    }
    return out;
}

WavPlayer::WavPlayer() = default;

WavPlayer::~WavPlayer()
{
    if (m_output)
        m_output->stop();
}

// Going silent drops the output, so output() returns null and the timing branches of mode() and
// silentSinceNs() take over; going back builds a new output at the next output() call.
void WavPlayer::setSilent(bool silent)
{
    m_silent = silent;
    if (silent && m_output) {
        m_output->stop();
        m_output.reset();
    }
}

// The output is handed the transmitter setting kept so far, so a setKeysTransmitter() made before
// any output still takes effect.
SoundOutput* WavPlayer::output()
{
    if (m_silent)
        return nullptr;
    if (!m_output) {
        m_output = makeSoundOutput();
        m_output->setKeysTransmitter(m_keysTransmitter);
    }
    return m_output.get();
}

void WavPlayer::setKeysTransmitter(bool keys)
{
    m_keysTransmitter = keys;
    if (m_output)
        m_output->setKeysTransmitter(keys);
}

// A silent player counts as ready, since output() gives null for it.
bool WavPlayer::deviceReady(QString* why)
{
    SoundOutput* out = output();
    return !out || out->deviceReady(why);
}

QString WavPlayer::playbackFailure() const
{
    if (!m_wave || !m_started || m_stopped || !m_output)
        return {};
    return m_output->failure();
}

void WavPlayer::record(PlaybackEvent::Kind kind, std::int64_t lengthNs) const
{
    if (m_recorder)
        m_recorder->record({kind, monotonicNs(), m_path, lengthNs});
}

// Without an output, the end is the start plus the length, or the stop when that is earlier, and 0
// until the clock reaches it: started at 5 s with 2 s of sound, a stop at 6 s gives 6 s; with no
// stop, 6.5 s gives 0 and 7 s or later gives 7 s.
std::int64_t WavPlayer::silentSinceNs() const
{
    if (!m_played)
        return 0;
    if (m_output)
        return m_output->silentSinceNs();
    const std::int64_t endNs = m_startNs + m_soundLengthNs;
    if (m_soundStopNs != 0)
        return std::min(m_soundStopNs, endNs);
    return monotonicNs() >= endNs ? endNs : 0;
}

bool WavPlayer::silent() const
{
    // A device that never says so: out all the same, a while after the
    // file's end or its stop.
    return !m_played || silentSinceNs() != 0 || monotonicNs() >= m_silenceDueNs;
}

// The loop always ends, because silent() turns true at m_silenceDueNs at the latest.
void WavPlayer::waitUntilSilent() const
{
    while (!silent()) {
        const timespec pause{0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
    noteSilence();
}

// m_silenceNoted starts true and only play() clears it, so a player that never played records
// nothing, and each play gives at most one Silent event, stamped with the moment the sound left
// rather than when this noticed it.
void WavPlayer::noteSilence() const
{
    if (m_silenceNoted)
        return;
    if (const std::int64_t ns = silentSinceNs(); ns != 0) {
        m_silenceNoted = true;
        if (m_recorder)
            m_recorder->record({PlaybackEvent::Kind::Silent, ns, m_soundPath, 0});
    }
}

void WavPlayer::stopSound()
{
    if (!m_started || m_stopped)
        return;
    m_stopped = true;
    m_soundStopNs = monotonicNs();
    // The due moment only moves earlier: a stop before the file's end pulls it to the stop plus
    // DrainAllowanceNs.
    m_silenceDueNs = std::min(m_silenceDueNs, m_soundStopNs + DrainAllowanceNs);
    if (m_output)
        m_output->stop();
}

// The m_sound fields survive, so silentSinceNs() still answers after close; Closed carries the
// path before it is cleared.
void WavPlayer::close()
{
    const bool wasOpen = m_wave.has_value();
    stopSound();
    noteSilence();
    m_started = false;
    m_stopped = false;
    m_wave.reset();
    if (wasOpen)
        record(PlaybackEvent::Kind::Closed);
    m_path.clear();
}

// Closing first means a failed open leaves no file open (ModeNotOpen), and OpenFailed still
// carries the path tried.
bool WavPlayer::open(const QString& path)
{
    close();
    m_path = path;
    m_error.clear();
    m_wave = readWaveFile(path, &m_error);
    if (!m_wave) {
        record(PlaybackEvent::Kind::OpenFailed);
        return false;
    }
    record(PlaybackEvent::Kind::Opened, m_wave->lengthNs());
    return true;
}

void WavPlayer::play()
{
    if (!m_wave)
        return;
    // A second play() restarts the file: the running output is stopped, and the previous sound's
    // Silent event gets its chance before the m_sound fields are overwritten.
    if (m_started && m_output)
        m_output->stop();
    noteSilence();
    m_started = true;
    m_stopped = false;
    if (SoundOutput* out = output())
        out->start(*m_wave);
    // The time stamp follows the hand-over: what keys the transmitter before
    // play() is keyed before the first sample.
    m_startNs = monotonicNs();
    m_played = true;
    m_soundPath = m_path;
    m_soundLengthNs = m_wave->lengthNs();
    m_soundStopNs = 0;
    // For a 3 s file started at 10 s this is 14 s.
    m_silenceDueNs = m_startNs + m_soundLengthNs + DrainAllowanceNs;
    m_silenceNoted = false;
    record(PlaybackEvent::Kind::Played, m_wave->lengthNs());
}

void WavPlayer::stop()
{
    if (!m_started || m_stopped)
        return;
    stopSound();
    // Stopped is recorded before noteSilence(), so it comes before the Silent event it may bring.
    record(PlaybackEvent::Kind::Stopped);
    noteSilence();
}

int WavPlayer::mode() const
{
    // This const poll still records the Silent event (m_silenceNoted is mutable), so keyers that
    // only poll get it too.
    noteSilence();
    if (!m_wave)
        return ModeNotOpen;
    if (!m_started || m_stopped)
        return ModeStopped;
    // For a silent player, a 2 s file is playing 1.5 s after play() and stopped at 2 s.
    if (!m_output)
        return monotonicNs() - m_startNs < m_wave->lengthNs() ? ModePlaying : ModeStopped;
    // A device that failed ends the file at once (one that does not begin
    // to play it in time fails too); until it begins, the file is on its
    // way. Its length counts from then, and a device still letting the last
    // samples out holds it a little past its length.
    if (!m_output->failure().isEmpty())
        return ModeStopped;
    const std::optional<std::int64_t> began = m_output->startedNs();
    if (!began)
        return m_output->sounding() ? ModePlaying : ModeStopped;
    // A 2 s file that the device began at 10 s is playing at 11.9 s, at 12.5 s only while the
    // device still sounds, and stopped from 13 s whatever the device says.
    const std::int64_t elapsed = monotonicNs() - *began;
    if (elapsed < m_wave->lengthNs())
        return ModePlaying;
    return m_output->sounding() && elapsed < m_wave->lengthNs() + DrainAllowanceNs ? ModePlaying : ModeStopped;
}

std::optional<std::int64_t> WavPlayer::soundStartedNs() const
{
    if (!m_wave || !m_started || m_stopped)
        return std::nullopt;
    return m_output ? m_output->startedNs() : m_startNs;
}

std::int64_t WavPlayer::lengthMs() const { return m_wave ? m_wave->lengthNs() / 1'000'000 : 0; }

}  // namespace platform
