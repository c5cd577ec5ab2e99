#pragma once
// Reading one file at the save path back into a GameState, refusing whatever could not be a game.
// Nothing here trusts the file: a folder where the save should be, text that is not JSON, a list
// nested a hundred thousand deep under a key this version does not know, a wrong type anywhere.
// Every such file is reported as unusable, never thrown at the caller, so the start-up keeps it
// aside and tries the backup.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/game_state.h"
#include "model/save_file.h"

// Lists and maps nested deeper than this are refused. The game itself writes at most six levels;
// a later version's unknown fields could add a few more. Anything near this depth is hostile or
// broken, and refusing it at the parse keeps every deep recursion (copying, writing, comparing)
// away from it.
constexpr int MAX_SAVE_DEPTH = 128;

// The JSON text as a value, or nothing when it is not JSON or nests deeper than MAX_SAVE_DEPTH.
// The depth is checked while parsing, before a deep tree exists.
std::optional<json> parse_save_json(std::string_view text);

struct SaveRead {
    // Something is at the path, usable or not.
    bool present = false;
    // What is at the path is not a file (a folder, a link that leads nowhere).
    bool not_a_file = false;
    // A later version of the game wrote it.
    bool newer = false;
    // The game, when the file holds one of this version.
    std::optional<LoadedState> state;
};

// Told the planet a save names as soon as the text is parsed, before the game is read from it.
using PlanetRead = std::function<void(std::string_view planet)>;

// Reads the bytes of the file at a path, or nothing when they cannot be read; SaveFile::read_text
// when empty.
using TextReader = std::function<std::optional<std::string>(const std::string& path)>;

SaveRead read_save(const std::string& path, int version, const PlanetRead& planet_read = {},
                   const TextReader& read_text = {});

// What a start-up found at the save path and beside it.
struct SaveLoad {
    // The game to go on with; nothing when a new game has to start.
    std::optional<LoadedState> state;
    // What the player is told about a save that could not be used, or "".
    std::string note;
};

// Reads the save, or else its backup, under the load mark. A file that cannot be used, or that
// the mark says crashed the last start, is moved aside (`stamp` names it) and never destroyed. The
// mark is left in place: the load takes it away once the game is completed and caught up.
SaveLoad load_save_files(SaveFile& save, int version, long long stamp,
                         const PlanetRead& planet_read = {}, const TextReader& read_text = {});
