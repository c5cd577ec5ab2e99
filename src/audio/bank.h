#pragma once
// Every effect and bed rendered once, to be played as often as the game likes. Rendering takes a
// few tens of milliseconds, so the game does it on a thread of its own while the window opens:
// until `ready()` says so, a mixer plays nothing from the bank, and afterwards the buffers never
// change, so any thread may read them.

#include <array>
#include <atomic>
#include <vector>

#include "audio/recipes.h"

namespace audio {

class Bank {
  public:
    Bank() = default;
    Bank(const Bank&) = delete;
    Bank& operator=(const Bank&) = delete;

    // Renders everything; call once, from any one thread.
    void render_all();
    bool ready() const { return ready_.load(std::memory_order_acquire); }

    const std::vector<float>& sound(Sound s) const { return sounds_[static_cast<size_t>(s)]; }
    const std::vector<float>& bed(Bed b) const { return beds_[static_cast<size_t>(b)]; }

  private:
    std::array<std::vector<float>, SOUND_COUNT> sounds_;
    std::array<std::vector<float>, BED_COUNT> beds_;
    std::atomic<bool> ready_{false};
};

}  // namespace audio
