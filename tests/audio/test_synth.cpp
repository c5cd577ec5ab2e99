// The synthesiser and its recipes: every sound renders the same samples every time, stays within
// full scale, carries no offset, starts and ends in silence, and no two sound alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "audio/recipes.h"
#include "audio/synth.h"

using namespace audio;

namespace {

double mean_of(const std::vector<float>& b) {
    double s = 0.0;
    for (float x : b) s += x;
    return s / static_cast<double>(b.size());
}

float peak_of(const std::vector<float>& b, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, b.size()); ++i) p = std::max(p, std::fabs(b[i]));
    return p;
}

// Sign changes a second over a stretch of the buffer: twice the pitch of a tone.
double crossings_per_second(const std::vector<float>& b, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (b[i - 1] < 0.0f) != (b[i] < 0.0f);
    return n * static_cast<double>(RATE) / static_cast<double>(to - from);
}

// What a sound is like, in a few numbers: its length, and over four quarters of it how loud it is
// and how high (sign changes a second, on a log scale). Two recipes that differ only in a detail a
// player would not hear come out close.
std::vector<double> fingerprint(const std::vector<float>& b) {
    std::vector<double> f{std::log2(static_cast<double>(b.size()) / RATE)};
    const size_t q = b.size() / 4;
    for (int k = 0; k < 4; ++k) {
        const size_t from = k * q, to = from + q;
        double e = 0.0;
        for (size_t i = from; i < to; ++i) e += static_cast<double>(b[i]) * b[i];
        f.push_back(std::sqrt(e / q) * 4.0);
        f.push_back(std::log2(1.0 + crossings_per_second(b, from, to) / 100.0));
    }
    return f;
}

double distance(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0.0;
    for (size_t i = 0; i < a.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

}  // namespace

TEST(Recipes, TableFollowsTheEnumWithOneNameEach) {
    std::set<std::string_view> names;
    for (size_t i = 0; i < SOUND_COUNT; ++i) {
        EXPECT_EQ(static_cast<size_t>(SOUNDS[i].id), i) << SOUNDS[i].name;
        EXPECT_TRUE(names.insert(SOUNDS[i].name).second) << SOUNDS[i].name;
        EXPECT_EQ(sound_from_name(SOUNDS[i].name), SOUNDS[i].id);
    }
    EXPECT_EQ(sound_from_name("no_such_sound"), std::nullopt);
}

TEST(Recipes, EverySoundIsTheSameEachTimeWithinFullScaleWithoutOffsetAndEndsSilent) {
    for (const SoundRecipe& r : SOUNDS) {
        SCOPED_TRACE(std::string(r.name));
        const std::vector<float> a = render_sound(r.id);
        const std::vector<float> b = render_sound(r.id);
        ASSERT_EQ(a.size(), static_cast<size_t>(std::lround(r.recipe.dur * RATE)));
        EXPECT_TRUE(a == b);
        const float peak = peak_of(a);
        EXPECT_LE(peak, 1.0f);
        EXPECT_NEAR(peak, r.recipe.gain, 1e-4);
        EXPECT_LT(std::fabs(mean_of(a)), 1e-3 * peak);
        EXPECT_EQ(a.front(), 0.0f);
        EXPECT_EQ(a.back(), 0.0f);
        // The last millisecond is on its way to silence: no click where the sound stops.
        EXPECT_LT(peak_of(a, a.size() - RATE / 1000), 0.25f * peak);
    }
}

TEST(Recipes, NoTwoSoundsAlike) {
    std::vector<std::vector<double>> prints;
    for (const SoundRecipe& r : SOUNDS) prints.push_back(fingerprint(render_sound(r.id)));
    for (size_t i = 0; i < SOUND_COUNT; ++i)
        for (size_t j = i + 1; j < SOUND_COUNT; ++j)
            EXPECT_GT(distance(prints[i], prints[j]), 0.1)
                << SOUNDS[i].name << " and " << SOUNDS[j].name << " sound too much alike";
}

TEST(Synth, EveryToneSoundsAtItsPitch) {
    for (Wave w : {Wave::sine, Wave::square, Wave::saw, Wave::triangle}) {
        SCOPED_TRACE(static_cast<int>(w));
        const std::vector<float> b = render({w, 440, 440, 0.5f, 0.001f, 0.0f}, 1);
        EXPECT_NEAR(crossings_per_second(b, RATE / 10, RATE * 4 / 10), 880.0, 20.0);
    }
}

TEST(Synth, PitchSlidesAndNotesStepUp) {
    const std::vector<float> slide = render({Wave::sine, 200, 800, 1.0f, 0.001f, 0.0f}, 1);
    // Two octaves evenly over the second: 200 Hz at the start, 400 in the middle, 800 at the end.
    EXPECT_NEAR(crossings_per_second(slide, 0, RATE / 20), 2 * 207.0, 30.0);
    EXPECT_NEAR(crossings_per_second(slide, RATE / 2 - RATE / 40, RATE / 2 + RATE / 40), 800.0,
                40.0);
    const std::vector<float> notes =
        render({Wave::sine, 300, 300, 1.0f, 0.001f, 0.0f, 0, 0, 0, 0.5f, "0 12"}, 1);
    EXPECT_NEAR(crossings_per_second(notes, RATE / 10, RATE * 4 / 10), 600.0, 20.0);
    EXPECT_NEAR(crossings_per_second(notes, RATE * 6 / 10, RATE * 9 / 10), 1200.0, 30.0);
}

TEST(Synth, NoiseIsSeeded) {
    const Recipe hiss{Wave::noise, 4000, 4000, 0.2f};
    EXPECT_TRUE(render(hiss, 7) == render(hiss, 7));
    EXPECT_FALSE(render(hiss, 7) == render(hiss, 8));
}

TEST(Beds, EachLoopsWithoutASeamBelowTheEffects) {
    for (size_t i = 0; i < BED_COUNT; ++i) {
        SCOPED_TRACE(std::string(BED_NAMES[i]));
        const Bed bed = static_cast<Bed>(i);
        const std::vector<float> b = render_bed(bed);
        ASSERT_EQ(b.size(), static_cast<size_t>(BED_SECONDS * RATE));
        EXPECT_TRUE(b == render_bed(bed));
        EXPECT_LE(peak_of(b), 0.3f + 1e-5f);
        EXPECT_LT(std::fabs(mean_of(b)), 1e-4);
        // The jump from the last sample back to the first is no bigger than the bed's own
        // steps from one sample to the next.
        float step = 0.0f;
        for (size_t k = 1; k < b.size(); ++k) step = std::max(step, std::fabs(b[k] - b[k - 1]));
        EXPECT_LE(std::fabs(b.front() - b.back()), step);
        EXPECT_EQ(bed_from_name(BED_NAMES[i]), bed);
    }
}

TEST(Beds, EachPlanetHasItsOwnMood) {
    std::vector<std::vector<double>> prints;
    for (size_t i = 0; i < BED_COUNT; ++i)
        prints.push_back(fingerprint(render_bed(static_cast<Bed>(i))));
    for (size_t i = 0; i < BED_COUNT; ++i)
        for (size_t j = i + 1; j < BED_COUNT; ++j)
            EXPECT_GT(distance(prints[i], prints[j]), 0.1)
                << BED_NAMES[i] << " and " << BED_NAMES[j];
}
