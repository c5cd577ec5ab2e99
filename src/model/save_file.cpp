#include "model/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Flushes a folder's list of names, so that a rename inside it survives a power cut. Best effort:
// some file systems cannot open a folder for this, and the rename stands on its own there.
void sync_folder_of(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// What TextAhead keeps of a file's status.
void stamp_of(const struct stat& st, SaveFile::TextAhead& out) {
    out.dev = st.st_dev;
    out.ino = st.st_ino;
    out.size = st.st_size;
    out.mtime_ns = st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
    out.ctime_ns = st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec;
}

// read_text, telling the status of the file it opened, before reading it.
std::optional<std::string> read_file(const std::string& path, struct stat& st) {
    // Anything but a file could block the read for ever (a pipe) or never end (a device).
    if (SaveFile::kind(path) != PathKind::file) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // One read of the whole file into room for it and a little more: the JSON parser reads a few
    // bytes past the end of its text and copies any text that leaves no room for that.
    constexpr std::size_t slack = SaveFile::READ_SLACK;
    std::string text;
    text.reserve(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + slack);
    for (;;) {
        // A file that grew since it was measured gets more room, always with the slack beyond.
        if (text.capacity() - text.size() <= slack) text.reserve(2 * text.capacity());
        const std::size_t at = text.size();
        text.resize(text.capacity() - slack);
        const ssize_t n = ::read(fd, text.data() + at, text.size() - at);
        text.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
    }
    ::close(fd);
    return text;
}

const char* MARK_SAVE = "save";
const char* MARK_BACKUP = "backup";

}  // namespace

bool SaveFile::exists() const {
    std::error_code ec;
    return fs::is_regular_file(path_, ec);
}

bool SaveFile::backup_exists() const {
    std::error_code ec;
    return fs::is_regular_file(backup_path(), ec);
}

PathKind SaveFile::kind(const std::string& path) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path, ec);
    if (ec || link.type() == fs::file_type::not_found) return PathKind::none;
    return fs::is_regular_file(fs::status(path, ec)) && !ec ? PathKind::file : PathKind::other;
}

std::optional<std::string> SaveFile::read_text(const std::string& path) {
    struct stat st {};
    return read_file(path, st);
}

SaveFile::TextAhead SaveFile::read_ahead(const std::string& path) {
    TextAhead out;
    out.path = path;
    struct stat st {};
    out.text = read_file(path, st);
    if (out.text) stamp_of(st, out);
    return out;
}

std::optional<std::string> SaveFile::take_ahead(TextAhead&& ahead, const std::string& path) {
    // The bytes are taken once, whatever becomes of them.
    std::optional<std::string> text = std::exchange(ahead.text, std::nullopt);
    if (!text || ahead.path != path) return std::nullopt;
    // Any write to the file moves its change time, and a file renamed over it is another inode:
    // the game only ever replaces its save by a rename.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    TextAhead now;
    stamp_of(st, now);
    if (now.dev != ahead.dev || now.ino != ahead.ino || now.size != ahead.size ||
        now.mtime_ns != ahead.mtime_ns || now.ctime_ns != ahead.ctime_ns)
        return std::nullopt;
    return text;
}

bool SaveFile::write(const std::string& text, std::string& error) {
    const std::string tmp = path_ + ".tmp";
    auto fail = [&](const char* what, int err) {
        error = std::string(what) + ": " + std::strerror(err ? err : EIO);
        ::unlink(tmp.c_str());
        return false;
    };

    if (failing(SaveStage::open)) return fail("open", EACCES);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open", errno);

    size_t done = 0;
    const bool cut_short = failing(SaveStage::write);
    // A failed write is shown by stopping half-way, as a full disk would.
    const size_t goal = cut_short ? text.size() / 2 : text.size();
    while (done < goal) {
        const ssize_t n = ::write(fd, text.data() + done, goal - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail("write", err);
        }
        done += static_cast<size_t>(n);
    }
    if (cut_short) {
        ::close(fd);
        return fail("write", ENOSPC);
    }
    if (failing(SaveStage::flush) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("flush", err);
    }
    if (::close(fd) != 0) return fail("close", errno);

    // Keep the save we are about to replace as the backup. A hard link costs nothing and leaves the
    // save in place the whole time; where links are not possible, copy it.
    if (exists()) {
        const std::string bak_tmp = backup_path() + ".tmp";
        std::error_code ec;
        fs::remove(bak_tmp, ec);
        fs::create_hard_link(path_, bak_tmp, ec);
        if (ec) fs::copy_file(path_, bak_tmp, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::rename(bak_tmp, backup_path(), ec);
        if (ec) fs::remove(bak_tmp, ec);
    }

    if (failing(SaveStage::rename)) return fail("rename", EIO);
    if (std::rename(tmp.c_str(), path_.c_str()) != 0) return fail("rename", errno);
    sync_folder_of(path_);
    if (marked_) clear_loading_mark();
    return true;
}

bool SaveFile::remove() {
    std::error_code ec;
    return fs::remove(path_, ec);
}

bool SaveFile::remove_backup() {
    std::error_code ec;
    return fs::remove(backup_path(), ec);
}

std::string SaveFile::move_aside(const std::string& path, long long stamp) const {
    if (failing(SaveStage::aside)) return "";
    std::string target = path + ".bad-" + std::to_string(stamp);
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n)
        target = path + ".bad-" + std::to_string(stamp) + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        fs::copy_file(path, target, ec);
        if (ec) return "";
    }
    sync_folder_of(path);
    return target;
}

void SaveFile::mark_loading(LoadingWhat what) {
    const std::string text = what == LoadingWhat::backup ? MARK_BACKUP : MARK_SAVE;
    const int fd = ::open(mark_path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    marked_ = true;
    // The mark only has to outlive a crash of this program, which the system's own copy of the
    // file does; a power cut that loses it costs nothing, so it is not flushed to the disk.
    const ssize_t n = ::write(fd, text.data(), text.size());
    (void)n;
    ::close(fd);
}

std::optional<LoadingWhat> SaveFile::loading_mark() const {
    if (marked_) return std::nullopt;
    const auto text = read_text(mark_path());
    if (!text) return std::nullopt;
    // A mark that cannot be read back whole names the save, the file every load reads first.
    return *text == MARK_BACKUP ? LoadingWhat::backup : LoadingWhat::save;
}

void SaveFile::clear_loading_mark() {
    ::unlink(mark_path().c_str());
    marked_ = false;
}
