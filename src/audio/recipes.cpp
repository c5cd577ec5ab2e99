#include "audio/recipes.h"

#include <algorithm>
#include <cmath>

namespace audio {

using W = Wave;

// clang-format off
// One sound a line: wave, pitch from and to (Hz; for noise the filter's sweep), length, attack,
// fall-away curve, low-pass cutoff, resonance, noise mixed in, peak level, notes, cooldown.
// Money and good news ring on high, clean tones; refusals and failures buzz low and fall; the
// fight is noise and grit; the window's own sounds are barely there.
const std::array<SoundRecipe, SOUND_COUNT> SOUNDS = {{
    {Sound::survey_scan,         "survey_scan",         {W::sine,      600, 1800, 0.45f, 0.020f, 1.2f,    0, 0.0f, 0.05f, 0.30f, "",            0.20f}},
    {Sound::survey_result,       "survey_result",       {W::sine,     1318, 1318, 0.35f, 0.002f, 2.5f,    0, 0.0f, 0.00f, 0.35f, "0 7",         0.20f}},
    {Sound::sample_tick,         "sample_tick",         {W::triangle, 1800, 1500, 0.05f, 0.001f, 3.0f,    0, 0.0f, 0.00f, 0.30f, "",            0.05f}},
    {Sound::harvester_placed,    "harvester_placed",    {W::square,    110,   70, 0.35f, 0.003f, 2.0f,  900, 0.3f, 0.15f, 0.50f, "",            0.20f}},
    {Sound::harvester_picked_up, "harvester_picked_up", {W::square,     70,  140, 0.30f, 0.003f, 2.0f, 1000, 0.3f, 0.10f, 0.45f, "",            0.20f}},
    {Sound::hopper_emptied,      "hopper_emptied",      {W::noise,    3000,  400, 0.50f, 0.020f, 1.5f,    0, 0.5f, 0.00f, 0.40f, "",            0.30f}},
    {Sound::stack_deposited,     "stack_deposited",     {W::triangle,  330,  330, 0.22f, 0.002f, 2.0f, 2000, 0.0f, 0.05f, 0.40f, "0 -5",        0.15f}},
    {Sound::coins_sale,          "coins_sale",          {W::square,    988,  988, 0.30f, 0.001f, 1.5f, 6000, 0.0f, 0.00f, 0.30f, "0 5",         0.08f}},
    {Sound::coins_purchase,      "coins_purchase",      {W::triangle,  880,  880, 0.24f, 0.001f, 1.5f,    0, 0.0f, 0.00f, 0.40f, "7 0",         0.08f}},
    {Sound::refusal,             "refusal",             {W::square,    196,  185, 0.28f, 0.002f, 1.0f, 1200, 0.2f, 0.00f, 0.35f, "0 0",         0.25f}},
    {Sound::failure,             "failure",             {W::saw,       330,  165, 0.50f, 0.005f, 1.5f, 1500, 0.2f, 0.00f, 0.40f, "",            0.25f}},
    {Sound::news,                "news",                {W::sine,      880,  880, 0.30f, 0.003f, 2.0f,    0, 0.0f, 0.00f, 0.30f, "0 4",         0.50f}},
    {Sound::level_up,            "level_up",            {W::triangle,  523,  523, 0.70f, 0.003f, 0.8f,    0, 0.0f, 0.00f, 0.45f, "0 4 7 12",    0.50f}},
    {Sound::away_report,         "away_report",         {W::sine,      392,  392, 0.90f, 0.030f, 1.0f,    0, 0.0f, 0.00f, 0.35f, "0 7 12",      1.00f}},
    {Sound::travel,              "travel",              {W::noise,     300, 2500, 0.90f, 0.300f, 1.0f,    0, 0.6f, 0.00f, 0.35f, "",            0.50f}},
    {Sound::box_trained,         "box_trained",         {W::triangle,  659,  659, 0.50f, 0.003f, 1.2f,    0, 0.0f, 0.00f, 0.40f, "0 5 9",       0.30f}},
    {Sound::assembly_success,    "assembly_success",    {W::triangle,  587,  587, 0.35f, 0.002f, 1.5f,    0, 0.0f, 0.02f, 0.40f, "0 7",         0.20f}},
    {Sound::assembly_great,      "assembly_great",      {W::triangle,  587,  587, 0.60f, 0.002f, 1.0f,    0, 0.0f, 0.02f, 0.45f, "0 7 12 19",   0.20f}},
    {Sound::assembly_failure,    "assembly_failure",    {W::square,    311,  262, 0.40f, 0.003f, 1.5f, 1500, 0.0f, 0.00f, 0.35f, "0 -3",        0.20f}},
    {Sound::assembly_critical,   "assembly_critical",   {W::saw,       220,   55, 0.80f, 0.002f, 1.5f,  900, 0.4f, 0.30f, 0.50f, "",            0.20f}},
    {Sound::experiment_up,       "experiment_up",       {W::sine,      700, 1100, 0.25f, 0.003f, 1.5f,    0, 0.0f, 0.00f, 0.35f, "",            0.10f}},
    {Sound::experiment_down,     "experiment_down",     {W::sine,      700,  450, 0.30f, 0.003f, 1.5f,    0, 0.0f, 0.00f, 0.35f, "",            0.10f}},
    {Sound::craft_finished,      "craft_finished",      {W::triangle,  784,  784, 0.40f, 0.002f, 1.5f,    0, 0.0f, 0.03f, 0.40f, "0 4 12",      0.20f}},
    {Sound::factory_item,        "factory_item",        {W::triangle, 1046, 1046, 0.08f, 0.001f, 3.0f,    0, 0.0f, 0.10f, 0.25f, "",            1.50f}},
    {Sound::tab_switch,          "tab_switch",          {W::sine,     1400, 1200, 0.04f, 0.001f, 2.0f,    0, 0.0f, 0.00f, 0.12f, "",            0.05f}},
    {Sound::modal_open,          "modal_open",          {W::sine,      500,  800, 0.09f, 0.010f, 1.5f,    0, 0.0f, 0.00f, 0.15f, "",            0.10f}},
    {Sound::swing,               "swing",               {W::noise,     800, 2500, 0.16f, 0.030f, 1.2f,    0, 0.5f, 0.00f, 0.30f, "",            0.05f}},
    {Sound::hit,                 "hit",                 {W::square,    150,   55, 0.16f, 0.001f, 2.5f, 1400, 0.2f, 0.55f, 0.55f, "",            0.04f}},
    {Sound::critical,            "critical",            {W::saw,       300,   80, 0.25f, 0.001f, 2.0f, 3000, 0.3f, 0.50f, 0.60f, "",            0.04f}},
    {Sound::miss,                "miss",                {W::noise,    2500, 1200, 0.12f, 0.010f, 1.5f,    0, 0.3f, 0.00f, 0.20f, "",            0.04f}},
    {Sound::bite,                "bite",                {W::saw,        90,   60, 0.20f, 0.002f, 2.0f,  700, 0.6f, 0.40f, 0.55f, "",            0.04f}},
    {Sound::stun,                "stun",                {W::saw,      2000,  400, 0.30f, 0.002f, 1.2f, 4000, 0.2f, 0.00f, 0.35f, "0 7 0 7",     0.10f}},
    {Sound::capture,             "capture",             {W::triangle,  440,  440, 0.60f, 0.002f, 1.2f,    0, 0.0f, 0.00f, 0.40f, "0 3 7 12",    0.50f}},
    {Sound::kill,                "kill",                {W::saw,       262,  262, 0.55f, 0.002f, 1.2f, 2500, 0.0f, 0.05f, 0.45f, "0 4 7",       0.50f}},
    {Sound::flee,                "flee",                {W::noise,     600, 3000, 0.35f, 0.020f, 1.2f,    0, 0.4f, 0.00f, 0.30f, "",            0.50f}},
    {Sound::fight_lost,          "fight_lost",          {W::triangle,  392,  196, 1.00f, 0.005f, 1.0f,    0, 0.0f, 0.00f, 0.45f, "0 -1 -2",     1.00f}},
    {Sound::cannon,              "cannon",              {W::square,    880,  220, 0.08f, 0.001f, 2.0f, 5000, 0.0f, 0.00f, 0.22f, "",            0.07f}},
    {Sound::torpedo,             "torpedo",             {W::saw,       200,  900, 0.45f, 0.010f, 1.2f, 2500, 0.0f, 0.30f, 0.40f, "",            0.10f}},
    {Sound::shield_hit,          "shield_hit",          {W::sine,     1500,  900, 0.20f, 0.001f, 2.0f,    0, 0.0f, 0.20f, 0.35f, "",            0.06f}},
    {Sound::hull_hit,            "hull_hit",            {W::square,     90,   50, 0.25f, 0.001f, 2.0f, 1000, 0.2f, 0.50f, 0.55f, "",            0.06f}},
    {Sound::explosion,           "explosion",           {W::noise,    2000,   60, 0.90f, 0.002f, 1.8f,    0, 0.3f, 0.00f, 0.65f, "",            0.08f}},
    {Sound::ring,                "ring",                {W::sine,     1047, 1047, 0.30f, 0.002f, 1.5f,    0, 0.0f, 0.00f, 0.35f, "0 4 7",       0.10f}},
    {Sound::boss_arrives,        "boss_arrives",        {W::saw,        73,   65, 1.40f, 0.150f, 0.7f,  600, 0.5f, 0.05f, 0.55f, "0 3 0 3",     2.00f}},
    {Sound::flight_won,          "flight_won",          {W::square,    523,  523, 1.00f, 0.003f, 1.0f, 3000, 0.0f, 0.00f, 0.40f, "0 7 12 19",   1.00f}},
    {Sound::flight_lost,         "flight_lost",         {W::saw,       220,  110, 1.20f, 0.005f, 1.0f, 1200, 0.2f, 0.00f, 0.45f, "0 -3 -7",     1.00f}},
}};
// clang-format on

std::string_view sound_name(Sound s) {
    return SOUNDS[static_cast<size_t>(s)].name;
}

const Recipe& recipe_of(Sound s) {
    return SOUNDS[static_cast<size_t>(s)].recipe;
}

std::optional<Sound> sound_from_name(std::string_view name) {
    for (const SoundRecipe& r : SOUNDS)
        if (r.name == name) return r.id;
    return std::nullopt;
}

std::vector<float> render_sound(Sound s) {
    const SoundRecipe& r = SOUNDS[static_cast<size_t>(s)];
    return render(r.recipe, seed_of(r.name));
}

std::optional<Bed> bed_from_name(std::string_view name) {
    for (size_t i = 0; i < BED_NAMES.size(); ++i)
        if (BED_NAMES[i] == name) return static_cast<Bed>(i);
    return std::nullopt;
}

// ---- the beds -----------------------------------------------------------------------------------

namespace {

constexpr float TAU = 6.28318530717959f;
constexpr int LOOP = static_cast<int>(BED_SECONDS * RATE);
// Rendered this much past the loop, then laid over its start, so the loop's end runs into it.
constexpr int TAIL = RATE / 2;

// A slow wave that repeats a whole number of times over the loop: `cycles` per loop.
float lfo(int i, float cycles, float phase = 0.0f) {
    return std::sin(TAU * (cycles * static_cast<float>(i) / LOOP + phase));
}

// A short voice laid into a bed at sample `at`.
void lay(std::vector<float>& out, int at, const Recipe& r, uint32_t seed, float level) {
    const std::vector<float> v = render(r, seed);
    for (size_t k = 0; k < v.size(); ++k) {
        const size_t j = static_cast<size_t>(at) + k;
        if (j < out.size()) out[j] += level * v[k];
    }
}

// Dunes: a wind whose pitch and strength rise and fall in gusts, with sand hissing over it when it
// blows hardest and a grain ticking now and then.
void kessra(std::vector<float>& out) {
    Noise n(seed_of("bed_kessra"));
    Filter wind, sand;
    float brown = 0.0f;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const float gust = 0.5f + 0.3f * lfo(i, 1.0f) + 0.2f * lfo(i, 3.0f, 0.3f);
        brown = 0.98f * brown + 0.02f * n.next();
        const float w = wind.bandpass(brown * 6.0f, 250.0f + 650.0f * gust, 0.6f);
        const float hiss = sand.highpass(n.next(), 3500.0f, 0.0f) * 0.12f * gust * gust;
        out[static_cast<size_t>(i)] = w * (0.4f + 0.6f * gust) + hiss;
    }
    Noise place(seed_of("bed_kessra_grains"));
    for (int g = 0; g < 10; ++g) {
        const int at = static_cast<int>((0.5f + 0.5f * place.next()) * (LOOP - RATE));
        lay(out, at, {W::noise, 6000, 3000, 0.03f, 0.001f, 3.0f, 0, 0.4f, 0, 1.0f}, 77u + g, 0.05f);
    }
}

// A forest by a river: water babbling low, birds calling over it, a faint insect drone.
void valun(std::vector<float>& out) {
    Noise n(seed_of("bed_valun"));
    Filter river, babble;
    float wobble = 0.0f;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        wobble = 0.999f * wobble + 0.001f * n.next() * 40.0f;
        const float flow = river.bandpass(n.next(), 500.0f + 300.0f * std::tanh(wobble), 0.5f);
        const float bub = babble.bandpass(n.next(), 1100.0f + 400.0f * lfo(i, 5.0f), 0.8f) *
                          (0.5f + 0.5f * lfo(i, 13.0f));
        const float insects = 0.02f * std::sin(TAU * 4400.0f * static_cast<float>(i) / RATE) *
                              (0.5f + 0.5f * lfo(i, 24.0f));
        out[static_cast<size_t>(i)] = 0.6f * flow + 0.25f * bub + insects;
    }
    const int calls[] = {RATE / 2, 2 * RATE, 2 * RATE + RATE / 5, 5 * RATE, 6 * RATE + RATE / 3};
    for (int c = 0; c < 5; ++c)
        lay(out, calls[c], {W::sine, 2600.0f + 200.0f * c, 3600, 0.12f, 0.01f, 1.5f, 0, 0, 0, 1},
            5u + c, 0.08f);
}

// Ice: a thin cold wind that whistles as it turns, a low drone under it and crystals chiming.
void orrin(std::vector<float>& out) {
    Noise n(seed_of("bed_orrin"));
    Filter whistle, body;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const float turn = 0.5f + 0.5f * lfo(i, 2.0f, 0.1f);
        const float w = whistle.bandpass(n.next(), 1600.0f + 1400.0f * turn, 0.85f) * 0.5f;
        const float b = body.lowpass(n.next(), 400.0f, 0.2f) * (0.4f + 0.3f * lfo(i, 1.0f));
        const float drone = 0.08f * std::sin(TAU * 110.0f * static_cast<float>(i) / RATE) +
                            0.04f * std::sin(TAU * 165.0f * static_cast<float>(i) / RATE);
        out[static_cast<size_t>(i)] = w * turn + b + drone;
    }
    const float bells[] = {2093.0f, 2637.0f, 3136.0f, 2349.0f};
    for (int c = 0; c < 4; ++c)
        lay(out, RATE / 3 + c * 2 * RATE,
            {W::sine, bells[c], bells[c], 1.6f, 0.002f, 3, 0, 0, 0, 1}, 9u + c, 0.07f);
}

// A flight: the engines' low hum beating against itself, a rumble under it.
void flight(std::vector<float>& out) {
    Noise n(seed_of("bed_flight"));
    Filter hum, rumble;
    float p1 = 0.0f, p2 = 0.0f;
    // 55 and 55.5 Hz beat twice a second, and both run whole cycles over the loop.
    const float f1 = 55.0f / RATE, f2 = 55.5f / RATE;
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const float s = (2.0f * p1 - 1.0f) + (2.0f * p2 - 1.0f);
        p1 += f1;
        p2 += f2;
        if (p1 >= 1.0f) p1 -= 1.0f;
        if (p2 >= 1.0f) p2 -= 1.0f;
        const float h = hum.lowpass(s, 260.0f + 60.0f * lfo(i, 1.0f), 0.3f);
        const float r = rumble.lowpass(n.next(), 140.0f, 0.1f) * 2.0f;
        out[static_cast<size_t>(i)] = 0.5f * h + r;
    }
}

}  // namespace

std::vector<float> render_bed(Bed b) {
    std::vector<float> out(static_cast<size_t>(LOOP + TAIL), 0.0f);
    switch (b) {
        case Bed::kessra:
            kessra(out);
            break;
        case Bed::valun:
            valun(out);
            break;
        case Bed::orrin:
            orrin(out);
            break;
        case Bed::flight:
            flight(out);
            break;
    }
    // The tail fades in over the loop's start as the start fades up, so playing the loop's end
    // into its start is heard as the piece going on. The filters' first moments, heard nowhere
    // else, fade out with it.
    for (int k = 0; k < TAIL; ++k) {
        const float g = static_cast<float>(k) / TAIL;
        const float a = std::sin(0.5f * 3.14159265f * g), t = std::cos(0.5f * 3.14159265f * g);
        out[static_cast<size_t>(k)] = a * out[static_cast<size_t>(k)] +
                                      t * out[static_cast<size_t>(LOOP) + static_cast<size_t>(k)];
    }
    out.resize(static_cast<size_t>(LOOP));
    // A bed sits under the effects: its peak is well below theirs, and it has no offset.
    double sum = 0.0;
    for (float x : out) sum += x;
    const float mean = static_cast<float>(sum / LOOP);
    float peak = 0.0f;
    for (float& x : out) {
        x -= mean;
        peak = std::max(peak, std::fabs(x));
    }
    if (peak > 0.0f)
        for (float& x : out) x *= 0.3f / peak;
    return out;
}

}  // namespace audio
