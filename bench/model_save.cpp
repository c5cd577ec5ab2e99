// What saving and loading a large game costs the player, beside what the disk alone costs: a raw
// open, write, sync and rename of the same bytes, and a raw read of the file. Each runs at one,
// three and ten times the large state, to show the cost grows in a straight line with it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_fixture.h"
#include "model/save_dom.h"
#include "model/save_read.h"

namespace {

struct LargeGame : BenchGame {
    explicit LargeGame(int scale) : BenchGame("save") {
        make_large_state(*game, scale);
        game->save_game();
        text = *SaveFile::read_text(game->save_path());
    }
    std::string text;
};

void label(benchmark::State& st, const LargeGame& b) {
    st.SetLabel(std::to_string(b.text.size() / 1024) + " KB");
}

// ---- saving -------------------------------------------------------------------------------------

void BM_SaveLargeState(benchmark::State& st) {
    LargeGame b(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(b.game->save_game());
    label(st, b);
}
BENCHMARK(BM_SaveLargeState)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The game thread's share of an autosave: the copy of the state handed to the writer. The write
// itself runs on the writer's thread and is waited for outside the timing.
void BM_SaveLargeStateGameThreadShare(benchmark::State& st) {
    LargeGame b(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        b.game->save_in_background();
        st.PauseTiming();
        b.game->save_file();
        st.ResumeTiming();
    }
    label(st, b);
}
BENCHMARK(BM_SaveLargeStateGameThreadShare)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// The state as text, the part of a save that reads the state, streamed from the records; checked
// first to be the very text the whole JSON tree printed, which is timed after it.
void BM_SaveLargeStateText(benchmark::State& st) {
    LargeGame b(static_cast<int>(st.range(0)));
    if (save_text(b.g().state()) != to_json(b.g().state()).dump()) {
        st.SkipWithError("the streamed save differs from the tree's");
        return;
    }
    for (auto _ : st) benchmark::DoNotOptimize(save_text(b.g().state()));
    label(st, b);
}
BENCHMARK(BM_SaveLargeStateText)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

void BM_SaveLargeStateTextByTree(benchmark::State& st) {
    LargeGame b(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(to_json(b.g().state()).dump());
    label(st, b);
}
BENCHMARK(BM_SaveLargeStateTextByTree)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// The limit: the same bytes to a temporary file, synced and renamed over a file beside the save.
// Checked once before timing: the file it leaves holds the very bytes the game's save wrote.
bool raw_write(const std::string& text, const std::string& tmp, const std::string& path) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return done == text.size() && synced && std::rename(tmp.c_str(), path.c_str()) == 0;
}

void BM_SaveLimitRawWrite(benchmark::State& st) {
    LargeGame b(static_cast<int>(st.range(0)));
    const std::string path = b.game->save_path() + ".raw";
    const std::string tmp = path + ".tmp";
    b.game->save_game();
    const std::optional<std::string> saved = SaveFile::read_text(b.game->save_path());
    if (!saved || *saved != b.text || !raw_write(b.text, tmp, path) ||
        SaveFile::read_text(path) != saved) {
        st.SkipWithError("the raw write did not leave the bytes the game saves");
        return;
    }
    for (auto _ : st) benchmark::DoNotOptimize(raw_write(b.text, tmp, path));
    label(st, b);
}
BENCHMARK(BM_SaveLimitRawWrite)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- loading ------------------------------------------------------------------------------------

// A load right after the save replays no absence: this is the load alone.
void BM_LoadLargeState(benchmark::State& st) {
    LargeGame b(static_cast<int>(st.range(0)));
    for (auto _ : st) benchmark::DoNotOptimize(b.game->load_game());
    label(st, b);
}
BENCHMARK(BM_LoadLargeState)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// The parse of the text and the records read from it, without the files around them: with
// nlohmann-json's tree, and with simdjson, which the load uses.
void BM_LoadLargeStateFromTextNlohmann(benchmark::State& st) {
    LargeGame b(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        std::optional<json> j = parse_save_json(b.text);
        benchmark::DoNotOptimize(state_from_json(*j));
    }
    label(st, b);
}
BENCHMARK(BM_LoadLargeStateFromTextNlohmann)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

void BM_LoadLargeStateFromTextSimdjson(benchmark::State& st) {
    LargeGame b(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(b.text).get(root)) st.SkipWithError("simdjson refused the save");
        benchmark::DoNotOptimize(state_from_json(DomValue(root)));
    }
    label(st, b);
}
BENCHMARK(BM_LoadLargeStateFromTextSimdjson)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// The limit of the load: simdjson's parse alone of the bytes the load reads, checked once to take
// the whole file as one object.
void BM_LoadLimitParseOnly(benchmark::State& st) {
    LargeGame b(static_cast<int>(st.range(0)));
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (SaveFile::read_text(b.game->save_path()) != b.text || parser.parse(b.text).get(root) ||
        root.type() != simdjson::dom::element_type::OBJECT) {
        st.SkipWithError("simdjson did not parse the saved file");
        return;
    }
    for (auto _ : st) {
        simdjson::dom::element e;
        benchmark::DoNotOptimize(parser.parse(b.text).get(e));
        benchmark::DoNotOptimize(e);
    }
    label(st, b);
}
BENCHMARK(BM_LoadLimitParseOnly)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// The limit: the file's bytes read into memory.
void BM_LoadLimitRawRead(benchmark::State& st) {
    LargeGame b(static_cast<int>(st.range(0)));
    const std::string path = b.game->save_path();
    std::string buf(b.text.size(), '\0');
    for (auto _ : st) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t done = 0;
        while (done < buf.size()) {
            const ssize_t n = ::read(fd, buf.data() + done, buf.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buf.data());
    }
    label(st, b);
}
BENCHMARK(BM_LoadLimitRawRead)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(3)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
