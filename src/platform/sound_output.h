#pragma once
// The way to the sound card, shared by everything that makes a sound (the
// voice keyer, the spoken prompts, the refusal beep): a stream of the sound
// server (PulseAudio, or PipeWire speaking its protocol, as every Linux
// desktop has) fed by a thread of its own, so the sound keeps flowing while
// the GUI thread waits without letting events run.
//
// Each output owns one worker thread for its whole life; the GUI thread only
// hands it what to play and reads what became of it. Nothing of the sound
// server's is ever touched from two threads, and nothing is torn down
// while the server may still call into it.
//
// A sound leaves the device some time after it is handed over (the
// server's buffer, the device's own): the output tells when its last sample
// has left (silentSinceNs), so that whoever keys a transmitter for it lets
// the transmitter go only then, whether the sound played to its end or was
// stopped.

#include "platform/wav_decoder.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    /// Starts wave from its beginning, ending what played before, and
    /// returns at once.
    virtual void start(const WaveData& wave) = 0;
    /// Ends what plays at once: nothing more is handed to the server, and
    /// what the server still holds of it is dropped. The samples already in
    /// the device still leave it: sounding() stays true until they have.
    virtual void stop() = 0;
    /// The sounds of this output key a transmitter (the voice keyer's):
    /// while one is on its way out, the release of the key and PTT lines
    /// after an end signal waits for it to leave the device
    /// (platform::soundToAir, line_release.h), and an end signal stops it
    /// on the output's own thread, whatever the GUI thread is doing.
    virtual void setKeysTransmitter(bool keys) = 0;
    /// Whether the sound last started is still on its way out: from start()
    /// until its last sample has left the device (after a stop, what the
    /// device held), or it failed.
    [[nodiscard]] virtual bool sounding() const = 0;
    /// When the device began to play the sound last started (CLOCK_MONOTONIC
    /// nanoseconds): its first sample is on its way out from then on. None
    /// until then, and none for a sound stopped or failed before it began.
    /// A sound the device has not begun within a few seconds of its start
    /// (a server that does not answer, or that never links the stream to
    /// its output) fails, and is dropped: it never plays late.
    [[nodiscard]] virtual std::optional<std::int64_t> startedNs() const = 0;
    /// When the last sample of the sound last started left the device, on
    /// CLOCK_MONOTONIC, as the server tells it: the moment the server said
    /// the stream had drained; for a stream let go before then (a new
    /// sound in its place, the output's end), the moment it was let go plus
    /// the latency the server last gave for it. 0 while the sound is still
    /// on its way, and before any was started.
    [[nodiscard]] virtual std::int64_t silentSinceNs() const = 0;
    /// Why the sound last started could not be played to its end (the device
    /// refused it, was busy or went away, or never began to play it); empty
    /// while it plays or when it played whole.
    [[nodiscard]] virtual QString failure() const = 0;
    /// Whether a sound can be played now: a sound server answers and has an
    /// output device. When not, the reason in *why. Waits a bounded time for
    /// a server that does not answer.
    [[nodiscard]] virtual bool deviceReady(QString* why) = 0;
    /// Starts wave as start() does once the output's own thread has found a
    /// device to hear it, and returns at once: the caller never waits for
    /// the sound server. When there is none (no server, only its dummy
    /// output, or a server that does not answer within a short time),
    /// nothing is played and noDevice is called, once, on the output's
    /// thread, never after a later start, stop or the output's end.
    virtual void startWhenHeard(const WaveData& wave, std::function<void()> noDevice) = 0;
};

/// An output to the default device of the sound server the desktop session
/// names (or PULSE_SERVER). Made whether or not a device is there:
/// deviceReady() says, and a start without one fails with a reason.
[[nodiscard]] std::unique_ptr<SoundOutput> makeSoundOutput();

}  // namespace platform
