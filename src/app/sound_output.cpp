#include "app/sound_output.h"

#include <SDL2/SDL.h>

#include <cstring>

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace {

#ifdef __linux__
// ALSA's library prints its own complaints to standard error when there is no sound card, a
// dozen lines for one missing device. Our one line says it; ALSA is asked to keep quiet, if it is
// there at all (SDL loads it itself, so we only look for it).
void quiet_alsa_handler(const char*, int, const char*, int, const char*, ...) {}
void quiet_alsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) lib = dlopen("libasound.so.2", RTLD_LAZY);
    if (!lib) return;
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler")))
        set(quiet_alsa_handler);
    // Left loaded: SDL uses it from here on.
}
#else
void quiet_alsa() {}
#endif

}  // namespace

SoundOutput::SoundOutput(Log log, std::string wav)
    : log_(std::move(log)), wav_path_(std::move(wav)) {}

void SoundOutput::start() {
    if (!starter_.joinable() && !started_.load()) starter_ = std::thread([this] { _start(); });
}

SoundOutput::~SoundOutput() {
    if (starter_.joinable()) starter_.join();
    if (device_) SDL_CloseAudioDevice(device_);
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundOutput::_start() {
    quiet_alsa();
    SDL_AudioSpec want{}, have{};
    want.freq = audio::RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = BLOCK;
    want.callback = &SoundOutput::_callback;
    want.userdata = this;
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device_) why = SDL_GetError();
    } else {
        why = SDL_GetError();
    }
    if (!device_ && !wav_path_.empty()) {
        // Nothing to hear it on, but a recording was asked for: SDL's silent device keeps time.
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (!wav_path_.empty()) {
        auto w = std::make_unique<audio::WavWriter>(wav_path_, audio::RATE, 2);
        if (w->ok()) {
            std::lock_guard lock(mutex_);
            wav_ = std::move(w);
        } else {
            log_("sound: could not write " + wav_path_);
        }
    }
    if (!device_)
        log_("sound: no audio device (" + why + "); the game plays silently");
    else
        bank_.render_all();  // the device opens paused, so nothing is asked of the bank yet
    {
        std::lock_guard lock(mutex_);
        for (const auto& [s, delay] : early_) mixer_.play(s, delay);
        early_.clear();
        // Under the lock, so a sound asked for meanwhile is either replayed above or played.
        started_.store(true, std::memory_order_release);
    }
    _apply_pause();
}

bool SoundOutput::wait_started() {
    start();
    if (starter_.joinable()) starter_.join();
    std::lock_guard lock(device_mutex_);
    return device_ != 0;
}

// Never under our lock: SDL holds the device's own lock while it calls us, and we take ours.
void SoundOutput::_apply_pause() {
    std::lock_guard lock(device_mutex_);
    if (device_) SDL_PauseAudioDevice(device_, paused_.load() ? 1 : 0);
}

void SoundOutput::check() {
    if (!started_.load(std::memory_order_acquire) || paused_.load()) return;
    std::lock_guard lock(device_mutex_);
    if (!device_ || SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    log_("sound: the audio device went away; the game plays silently");
}

void SoundOutput::_callback(void* self, unsigned char* stream, int len) {
    auto* me = static_cast<SoundOutput*>(self);
    const int frames = len / static_cast<int>(2 * sizeof(float));
    me->_fill(reinterpret_cast<float*>(stream), frames);
}

void SoundOutput::_fill(float* out, int frames) {
    {
        std::lock_guard lock(mutex_);
        mixer_.mix(out, frames, 2);
        if (wav_) wav_->write(out, frames);
    }
    if (block_hook_) block_hook_(out, frames);
}

void SoundOutput::play(audio::Sound s, float delay) {
    if (paused_.load()) return;
    std::lock_guard lock(mutex_);
    // Asked for while the sounds are still being made (the note of the start): played as soon
    // as they are ready.
    if (!started_.load(std::memory_order_acquire)) {
        if (early_.size() < 8) early_.push_back({s, delay});
        return;
    }
    mixer_.play(s, delay);
}

void SoundOutput::set_bed(std::optional<audio::Bed> b) {
    std::lock_guard lock(mutex_);
    mixer_.set_bed(b);
}

void SoundOutput::set_levels(const audio::Levels& l) {
    std::lock_guard lock(mutex_);
    mixer_.set_levels(l);
}

void SoundOutput::set_paused(bool paused) {
    if (paused_.exchange(paused) == paused) return;
    if (started_.load(std::memory_order_acquire)) _apply_pause();
}
