// Random play (see random_play.h): a fixed seed, thousands of calls, every invariant after each,
// and now and then the game saved to its file and started again. A failure is cut down to the
// shortest list of calls found that still breaks an invariant, and that list is the message.
// The ordinary run makes six runs of 500 calls, of the seeds 1 to 6. FERROVANE_PLAY_CALLS sets the
// number of calls of each run, FERROVANE_PLAY_SEED the first seed.

#include <cstdio>
#include <cstdlib>

#include "game_fixture.h"
#include "random_play.h"

namespace {

// One call: which operation, and the seed of its own arguments.
struct Step {
    std::size_t op;
    uint64_t seed;
};

// A row of the table is an operation; one past the table stands for a save, a restart of the
// program and a load, after which the game must be the one it was.
constexpr const char* SAVE_AND_LOAD = "save_and_load";

uint64_t env_or(const char* name, uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

}  // namespace

class RandomPlay : public GameFixture {
  protected:
    struct Outcome {
        // The number of calls made before an invariant broke; -1 when none did.
        int failed_after = -1;
        std::string what;
        std::vector<std::string> calls;
    };

    Outcome run(const std::vector<Step>& steps) {
        fresh_dir();
        start_game();
        std::set<std::string> seen;
        Outcome out;
        const auto& ops = play::play_ops();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& st = steps[i];
            std::string line, broke;
            if (st.op < ops.size()) {
                play::Draw d{*game, Rng(st.seed), seen};
                line = ops[st.op].run(d);
            } else {
                line = SAVE_AND_LOAD;
                // A save first writes the hour the harvesters are gathering into the history:
                // the state as saved is what must come back.
                game->save_game();
                const json before = to_json(game->state());
                start_game();
                const json after = to_json(game->state());
                if (after != before) broke = "the game came back changed from its save";
            }
            out.calls.push_back(line);
            for (char kind : {'i', 'h', 'r', 'f', 'b'})
                for (const auto& id : play::Draw{*game, Rng(0), seen}.live_ids(kind))
                    seen.insert(id);

            if (broke.empty()) {
                int non_finite = 0;
                const json saved = to_json(game->state(), non_finite);
                const play::Look look{*game, saved, non_finite};
                for (const auto& inv : play::invariants()) {
                    const std::string why = inv.check(look);
                    if (!why.empty()) {
                        broke = std::string(inv.name) + ": " + why;
                        break;
                    }
                }
            }
            if (!broke.empty()) {
                out.failed_after = static_cast<int>(i) + 1;
                out.what = broke;
                return out;
            }
        }
        return out;
    }

    // Cuts the failing calls down: drops ever smaller runs of calls while an invariant still
    // breaks, until no single call can go.
    std::vector<Step> shrink(std::vector<Step> steps) {
        for (std::size_t chunk = steps.size() / 2; chunk >= 1;) {
            bool cut = false;
            for (std::size_t at = 0; at + chunk <= steps.size();) {
                std::vector<Step> fewer(steps.begin(), steps.begin() + at);
                fewer.insert(fewer.end(), steps.begin() + at + chunk, steps.end());
                const Outcome o = run(fewer);
                if (o.failed_after >= 0) {
                    fewer.resize(o.failed_after);
                    steps = fewer;
                    cut = true;
                } else {
                    at += chunk;
                }
            }
            if (!cut) chunk /= 2;
            if (chunk > steps.size()) chunk = steps.size() / 2;
        }
        return steps;
    }
};

// The calls come in several runs of their own seeds, each a test of its own, so a parallel run
// (the sanitizer build's above all) shares them out instead of waiting on one long test.
constexpr int PLAY_RUNS = 6;

class RandomPlayRun : public RandomPlay, public testing::WithParamInterface<int> {};

TEST_P(RandomPlayRun, RandomCallsKeepEveryInvariant) {
    const uint64_t calls = env_or("FERROVANE_PLAY_CALLS", 500);
    Rng master(env_or("FERROVANE_PLAY_SEED", 1) + static_cast<uint64_t>(GetParam()));
    const std::size_t choices = play::play_ops().size() + 1;
    std::vector<Step> steps;
    steps.reserve(calls);
    for (uint64_t i = 0; i < calls; ++i) {
        // A save and a load about once in fifty calls; the operations alike otherwise.
        const std::size_t op = master.chance(0.02)
                                   ? choices - 1
                                   : static_cast<std::size_t>(master.randint(0, choices - 2));
        steps.push_back({op, static_cast<uint64_t>(master.randint(0, INT64_MAX))});
    }

    const Outcome first = run(steps);
    if (first.failed_after >= 0) {
        std::vector<Step> failing(steps.begin(), steps.begin() + first.failed_after);
        const Outcome small = run(shrink(failing));
        std::string list;
        for (const auto& c : small.calls) list += "\n  " + c;
        FAIL() << first.what << " after call " << first.failed_after << "; cut down to "
               << small.calls.size() << " calls, which break \"" << small.what << "\":" << list;
    }
    std::printf("%llu random calls: 0 violations\n", static_cast<unsigned long long>(calls));
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayRun, testing::Range(0, PLAY_RUNS));
