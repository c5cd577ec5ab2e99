#pragma once
// The sound device: the mixer fed to the system's audio through SDL2, which speaks PulseAudio,
// PipeWire and ALSA and calls us on a thread of its own every few milliseconds, so a slow frame
// of the window never starves the device. The sounds are rendered and the device opened on a
// thread of their own as well, once the window's first frame is on the screen, so the window
// opens as fast with sound as without; what is asked for before then is not heard.
//
// No device, or one that goes away, means silence and one line in the log; nothing else changes.
// With FERROVANE_WAV set to a path, everything played is also written there as a WAV file (and
// without a device, a silent device of SDL's own keeps the time, so the file is still made).

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/sound_director.h"
#include "audio/bank.h"
#include "audio/mixer.h"
#include "audio/wav.h"

class SoundOutput : public SoundSink {
  public:
    // Frames the device asks for at a time: about 11 ms at 48 kHz, the longest an action waits
    // for its first sample to be handed over.
    static constexpr int BLOCK = 512;

    using Log = std::function<void(const std::string&)>;
    // `wav` is a path to record to, or empty. Nothing starts until `start`.
    explicit SoundOutput(Log log, std::string wav = {});
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    void play(audio::Sound s, float delay) override;
    void set_bed(std::optional<audio::Bed> b) override;
    void set_levels(const audio::Levels& l) override;
    void set_paused(bool paused) override;

    // Renders the sounds and opens the device on a thread of their own; once only.
    void start() override;
    // Starts if need be and waits until that is over; whether a device plays.
    bool wait_started();
    // The device stopped by itself (unplugged, the server gone): closes it, with one line.
    void check() override;
    // Called by the device's thread with each block just mixed (benches time it); set before
    // anything plays.
    void on_block(std::function<void(const float*, int)> f) { block_hook_ = std::move(f); }

  private:
    void _start();
    void _fill(float* out, int frames);
    void _apply_pause();
    static void _callback(void* self, unsigned char* stream, int len);

    Log log_;
    std::string wav_path_;
    audio::Bank bank_;
    std::mutex mutex_;
    audio::Mixer mixer_{bank_};
    std::unique_ptr<audio::WavWriter> wav_;
    std::vector<std::pair<audio::Sound, float>> early_;
    std::function<void(const float*, int)> block_hook_;
    // Guards the device's id, which the start sets and a device gone away clears.
    std::mutex device_mutex_;
    uint32_t device_ = 0;
    std::atomic<bool> started_{false};
    std::atomic<bool> paused_{false};
    std::thread starter_;
};
