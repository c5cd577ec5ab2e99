#pragma once
// Reading and writing the files of a save folder in tests that hand the game broken saves.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/game_state.h"

namespace save_files {

inline std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Files (and folders) in `dir` whose names start with `prefix`.
inline std::vector<std::filesystem::path> starting(const std::filesystem::path& dir,
                                                   const std::string& prefix) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

// A list nested `depth` deep, as text: building it as a json value and writing it out would
// recurse as deep as the list.
inline std::string nested_list(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// `j` as text with the string value `marker` (quotes included) replaced by `raw` JSON text.
inline std::string splice(const json& j, const std::string& marker, const std::string& raw) {
    std::string text = j.dump();
    const std::string quoted = "\"" + marker + "\"";
    const auto at = text.find(quoted);
    if (at != std::string::npos) text.replace(at, quoted.size(), raw);
    return text;
}

}  // namespace save_files
