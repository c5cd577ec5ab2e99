/*
 * Renders each effect and bed into its buffer.
 */
#include "audio/bank.h"

namespace audio {

void Bank::render_all() {
    if (ready()) return;
    for (size_t i = 0; i < SOUND_COUNT; ++i) sounds_[i] = render_sound(static_cast<Sound>(i));
    for (size_t i = 0; i < BED_COUNT; ++i) beds_[i] = render_bed(static_cast<Bed>(i));
    // Stored last, with release, so a thread reading true sees finished buffers.
    ready_.store(true, std::memory_order_release);
}

}  // namespace audio
