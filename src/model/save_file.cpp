#include "model/save_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <thread>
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

// ---- the load mark ------------------------------------------------------------------------------
//
// The mark is one line: a tag, which file, the loading process, the file's device, inode, size and
// time of last write, and a verdict character at the end: '-' while loading, 'C' once the loading
// thread crashed, 'H' once the load ran for hang_seconds. The verdict is written in place by a
// crash handler or the watch's thread, each with one pwrite on a descriptor opened beforehand: a
// crashing program can do that much safely.

namespace {

const char* MARK_TAG = "ferrovane-load-mark-2";
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The mark being held in this process, for the crash handler. One load at a time holds it.
std::atomic<int> g_mark_fd{-1};
std::atomic<long> g_mark_tid{0};
std::atomic<off_t> g_verdict_at{0};
struct sigaction g_previous[std::size(CRASH_SIGNALS)];

long this_thread_id() {
    return static_cast<long>(::syscall(SYS_gettid));
}

void on_crash(int sig, siginfo_t* info, void*) {
    const int fd = g_mark_fd.load();
    if (fd >= 0 && this_thread_id() == g_mark_tid.load()) {
        const ssize_t n = ::pwrite(fd, "C", 1, g_verdict_at.load());
        (void)n;
    }
    // The handler that was there before (the system's, or a sanitizer's) takes the signal as if
    // this one had never been: a fault returns to the faulting instruction and meets it there, a
    // signal that was sent (an abort) is sent again and arrives once this handler returns.
    for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
        if (CRASH_SIGNALS[i] == sig) ::sigaction(sig, &g_previous[i], nullptr);
    if (info == nullptr || info->si_code <= 0) ::raise(sig);
}

struct MarkLine {
    std::string what;
    long long pid = 0;
    unsigned long long dev = 0, ino = 0;
    long long size = -1, mtime_ns = 0;
    char verdict = '-';
};

// The file at `path` as a mark names it; size -1 when there is none.
void identity_of(const std::string& path, MarkLine& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    out.dev = st.st_dev;
    out.ino = st.st_ino;
    out.size = st.st_size;
    out.mtime_ns = st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
}

std::optional<MarkLine> parse_mark(const std::string& text) {
    MarkLine m;
    char tag[32] = {}, what[16] = {}, verdict = 0;
    if (std::sscanf(text.c_str(), "%31s %15s %lld %llu %llu %lld %lld %c", tag, what, &m.pid,
                    &m.dev, &m.ino, &m.size, &m.mtime_ns, &verdict) != 8 ||
        std::strcmp(tag, MARK_TAG) != 0)
        return std::nullopt;
    m.what = what;
    m.verdict = verdict;
    return m;
}

bool process_alive(long long pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

// The crash handlers and the hang watch of one load under the mark.
struct SaveFile::Watch {
    int fd = -1;
    off_t verdict_at = 0;
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::thread hang;
    stack_t own_stack{};
    std::unique_ptr<char[]> stack_memory;

    Watch(int fd_, off_t at, double hang_seconds) : fd(fd_), verdict_at(at) {
        // A load that overflows its stack has no stack left to run the handler on: it gets one of
        // its own, unless the thread already has one (a sanitizer gives every thread its own).
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
            constexpr std::size_t size = std::size_t{64} * 1024;
            stack_memory = std::make_unique<char[]>(size);
            own_stack.ss_sp = stack_memory.get();
            own_stack.ss_size = size;
            own_stack.ss_flags = 0;
            if (::sigaltstack(&own_stack, nullptr) != 0) stack_memory.reset();
        }
        g_verdict_at = at;
        g_mark_tid = this_thread_id();
        g_mark_fd = fd;
        struct sigaction sa = {};
        sa.sa_sigaction = on_crash;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
            ::sigaction(CRASH_SIGNALS[i], &sa, &g_previous[i]);
        hang = std::thread([this, hang_seconds] {
            std::unique_lock lock(mutex);
            if (!wake.wait_for(lock, std::chrono::duration<double>(hang_seconds),
                               [this] { return done; })) {
                const ssize_t n = ::pwrite(fd, "H", 1, verdict_at);
                (void)n;
            }
        });
    }

    ~Watch() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        wake.notify_one();
        hang.join();
        for (std::size_t i = 0; i < std::size(CRASH_SIGNALS); ++i)
            ::sigaction(CRASH_SIGNALS[i], &g_previous[i], nullptr);
        if (g_mark_fd == fd) g_mark_fd = -1;
        // The stack of its own goes with the load, on the thread that loaded.
        if (stack_memory && g_mark_tid == this_thread_id()) {
            stack_t off{};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        } else {
            // Still the thread's alternate stack: left in place rather than freed under it.
            (void)stack_memory.release();
        }
        ::close(fd);
    }
};

SaveFile::SaveFile(std::string path) : path_(std::move(path)) {}

SaveFile::~SaveFile() {
    watch_.reset();
}

void SaveFile::mark_loading(LoadingWhat what) {
    watch_.reset();
    MarkLine m;
    m.what = what == LoadingWhat::backup ? MARK_BACKUP : MARK_SAVE;
    identity_of(what == LoadingWhat::backup ? backup_path() : path_, m);
    char line[256];
    const int len = std::snprintf(line, sizeof line, "%s %s %lld %llu %llu %lld %lld -\n", MARK_TAG,
                                  m.what.c_str(), static_cast<long long>(::getpid()), m.dev, m.ino,
                                  m.size, m.mtime_ns);
    if (len <= 2 || len >= static_cast<int>(sizeof line)) return;
    const int fd = ::open(mark_path().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    marked_ = true;
    // The mark only has to outlive a crash of this program, which the system's own copy of the
    // file does; a power cut that loses it costs nothing, so it is not flushed to the disk.
    if (::write(fd, line, static_cast<std::size_t>(len)) != len) {
        ::close(fd);
        return;
    }
    watch_ = std::make_unique<Watch>(fd, static_cast<off_t>(len - 2), hang_seconds);
}

std::optional<LoadingWhat> SaveFile::loading_mark() const {
    if (marked_) return std::nullopt;
    const auto text = read_text(mark_path());
    if (!text) return std::nullopt;
    // A mark of another layout (an older version's) cannot tell a kill from a crash, and a kill
    // is far the likelier: it is not acted on.
    const std::optional<MarkLine> m = parse_mark(*text);
    if (!m || m->verdict == '-') return std::nullopt;
    if (m->what != MARK_SAVE && m->what != MARK_BACKUP) return std::nullopt;
    const LoadingWhat what = m->what == MARK_BACKUP ? LoadingWhat::backup : LoadingWhat::save;
    // A load that still runs may only be slow, and it is another copy's business.
    if (process_alive(m->pid) && m->pid != ::getpid()) return std::nullopt;
    // The file was replaced or written since (the player put another save there): it is not the
    // file that crashed.
    MarkLine now;
    identity_of(what == LoadingWhat::backup ? backup_path() : path_, now);
    if (now.dev != m->dev || now.ino != m->ino || now.size != m->size ||
        now.mtime_ns != m->mtime_ns)
        return std::nullopt;
    return what;
}

void SaveFile::clear_loading_mark() {
    watch_.reset();
    ::unlink(mark_path().c_str());
    marked_ = false;
}
