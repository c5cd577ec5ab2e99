// libFuzzer target on the load path: every input is the bytes of a save file. A start on it must
// not crash, and what it saves must load back as the same state (see save_roundtrip.h). Built by
// `cmake --preset fuzz`; run as `build/fuzz/fuzz_load tests/fuzz/corpus`.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "save_roundtrip.h"

namespace {

std::filesystem::path g_dir;

void remove_dir() {
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
}

std::filesystem::path fuzz_dir() {
    // A memory-backed folder where there is one: every input is saved, flushed and renamed.
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    g_dir = base / ("ferrovane_fuzz_" + std::to_string(::getpid()));
    std::atexit(remove_dir);
    return g_dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const DB db;
    static const std::filesystem::path dir = fuzz_dir();
    const std::string problem =
        roundtrip::check(db, dir, std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "save round trip failed: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
