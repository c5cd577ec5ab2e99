#pragma once
// The save file on disk. Writing goes to a temporary file in the same folder, which is flushed to
// the disk and then renamed over the save, so a crash or a full disk mid-save leaves the previous
// save whole; the folder is flushed after every rename, so a power cut cannot undo one. The save it
// replaces is kept beside it as "<name>.bak".
//
// Loading leaves a mark beside the save ("<name>.loading") naming the file it is reading, and the
// start-up takes it away once the loaded game has been turned into a save's text again (writing
// that text out reads nothing of the file). A mark found at start-up means the last start never
// got that far: the file it names crashed the game, and is kept aside rather than read again, so
// one bad file costs one crash and not every start from then on.

#include <functional>
#include <optional>
#include <string>

// The steps of a save, and moving an unusable file aside, which tests make fail on purpose.
enum class SaveStage { open, write, flush, rename, aside };

// What is at a path: nothing, a file (or a link to one), or something else (a folder, a link that
// leads nowhere, a device), which can never be read as a save nor be replaced by one.
enum class PathKind { none, file, other };

// Which file a load was reading when it left its mark.
enum class LoadingWhat { save, backup };

class SaveFile {
  public:
    explicit SaveFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    std::string backup_path() const { return path_ + ".bak"; }

    bool exists() const;
    bool backup_exists() const;
    static PathKind kind(const std::string& path);

    // The whole text of a file, or nothing when it cannot be read. The text has room for
    // READ_SLACK more bytes, which the JSON parser of the load needs.
    static std::optional<std::string> read_text(const std::string& path);
    static constexpr std::size_t READ_SLACK = 64;

    // The bytes of a file read before its load began, and which file they came from. Reading
    // bytes cannot crash the game, so it needs no load mark, and the start reads them while it
    // makes its tables; the load, under its mark, takes them only if the path still leads to the
    // very file they were read from, unchanged since.
    struct TextAhead {
        std::string path;
        std::optional<std::string> text;
        // The file when it was opened: device, inode, size, and the times of its last change.
        unsigned long long dev = 0, ino = 0;
        long long size = -1, mtime_ns = 0, ctime_ns = 0;
    };
    static TextAhead read_ahead(const std::string& path);
    // The text read ahead when `path` is its path and leads to the same file, unchanged; else
    // nothing, and the caller reads the file itself.
    static std::optional<std::string> take_ahead(TextAhead&& ahead, const std::string& path);

    // Writes `text` as the new save. On failure returns false with a short reason in `error`, and
    // the previous save is untouched.
    bool write(const std::string& text, std::string& error);

    // Removes the save (not its backup). A failure is ignored by the caller.
    bool remove();
    bool remove_backup();

    // Moves a file that could not be used out of the way, keeping it; returns the new path, or an
    // empty text when nothing could be moved.
    std::string move_aside(const std::string& path, long long stamp) const;

    // The load mark. Setting it is best effort: where it cannot be written (a read-only folder)
    // the game loads without it. A mark this run set itself is no sign of a crash, so
    // loading_mark does not report it; a good save takes it away.
    void mark_loading(LoadingWhat what);
    std::optional<LoadingWhat> loading_mark() const;
    void clear_loading_mark();
    std::string mark_path() const { return path_ + ".loading"; }

    // Tests make a chosen stage fail to show that the previous save survives it.
    std::function<bool(SaveStage)> fault;

  private:
    bool failing(SaveStage st) const { return fault && fault(st); }
    std::string path_;
    bool marked_ = false;
};
