#pragma once
// The save file on disk. Writing goes to a temporary file in the same folder, which is flushed to
// the disk and then renamed over the save, so a crash or a full disk mid-save leaves the previous
// save whole. The save it replaces is kept beside it as "<name>.bak".

#include <functional>
#include <optional>
#include <string>

enum class SaveStage { open, write, flush, rename };

class SaveFile {
  public:
    explicit SaveFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    std::string backup_path() const { return path_ + ".bak"; }

    bool exists() const;
    bool backup_exists() const;

    // The whole text of a file, or nothing when it cannot be read.
    static std::optional<std::string> read_text(const std::string& path);

    // Writes `text` as the new save. On failure returns false with a short reason in `error`, and
    // the previous save is untouched.
    bool write(const std::string& text, std::string& error);

    // Removes the save (not its backup). A failure is ignored by the caller.
    bool remove();
    bool remove_backup();

    // Moves a file that could not be used out of the way, keeping it; returns the new path, or an
    // empty text when nothing could be moved.
    static std::string move_aside(const std::string& path, long long stamp);

    // Tests make a chosen stage fail to show that the previous save survives it.
    std::function<bool(SaveStage)> fault;

  private:
    bool failing(SaveStage st) const { return fault && fault(st); }
    std::string path_;
};
