#pragma once
// The save file on disk. Writing goes to a temporary file in the same folder, which is flushed to
// the disk and then renamed over the save, so a crash or a full disk mid-save leaves the previous
// save whole; the folder is flushed after every rename, so a power cut cannot undo one. The save it
// replaces is kept beside it as "<name>.bak".
//
// Loading leaves a mark beside the save ("<name>.loading") while it reads, migrates and catches up
// a file: which file, the process loading it, and the file as it was (device, inode, size, time of
// its last write). A kill ends a program without a word, and a phone or a player ends a starting
// game that way often: a mark left by a kill says nothing about the file. So the mark also holds a
// verdict, which only two things write: the loading thread crashing (a fault or an abort, caught
// while the mark stands), and a load that runs far longer than any save takes (a hang). A start
// that finds a mark acts on it only when it holds a verdict, its process is gone and the file it
// names is still that very file; then that file is kept aside rather than read again, so a file
// that crashes the game costs one start, and a good save is never set aside however often a start
// is killed.

#include <functional>
#include <memory>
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
    explicit SaveFile(std::string path);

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
    // the game loads without it. Setting it watches the calling thread, the one that loads, until
    // the mark is cleared. loading_mark names the file a mark condemns, or nothing: no mark, one
    // this run set itself, one without a verdict, one whose process still runs, one whose file has
    // changed since.
    void mark_loading(LoadingWhat what);
    std::optional<LoadingWhat> loading_mark() const;
    void clear_loading_mark();
    std::string mark_path() const { return path_ + ".loading"; }
    // A load running this long is taken for a hang. Far beyond what the largest save takes on a
    // slow phone; tests shorten it.
    double hang_seconds = 20.0;

    // Tests make a chosen stage fail to show that the previous save survives it.
    std::function<bool(SaveStage)> fault;

    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    ~SaveFile();

  private:
    bool failing(SaveStage st) const { return fault && fault(st); }
    std::string path_;
    bool marked_ = false;
    // What watches a load under the mark (save_file.cpp).
    struct Watch;
    std::unique_ptr<Watch> watch_;
};
