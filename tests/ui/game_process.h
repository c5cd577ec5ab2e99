#pragma once
// The game itself, started as a player starts it, on a home folder of the test's own: for tests of
// what the whole program does when it is killed, started twice or sent a signal.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "model/game.h"

namespace game_process {

namespace fs = std::filesystem;

// A home folder of its own under the system's temporary folder, emptied.
inline fs::path fresh_home(const std::string& name) {
    fs::path home =
        fs::temp_directory_path() / ("ferrovane_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home / "Ferrovane");
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    return home;
}

inline fs::path save_in(const fs::path& home) {
    return home / "Ferrovane" / Game::SAVE_NAME;
}

// Everything a start needs, made before any fork: after it, only exec.
struct Launch {
    explicit Launch(const fs::path& home, const fs::path& log) : log_(log.string()) {
        env_text = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + home.string(),
                    "HOME=" + home.string(), "XDG_RUNTIME_DIR=" + (home / "run").string()};
        for (const char* keep : {"PATH", "LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* v = std::getenv(keep)) env_text.push_back(std::string(keep) + "=" + v);
        for (auto& e : env_text) env.push_back(e.data());
        env.push_back(nullptr);
    }

    // Starts the game; its pid.
    pid_t start() {
        char* argv[] = {exe, nullptr};
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            ::execve(exe, argv, env.data());
            ::_exit(127);
        }
        return pid;
    }

    std::string log_;
    std::vector<std::string> env_text;
    std::vector<char*> env;
    char exe[sizeof FERROVANE_EXE] = FERROVANE_EXE;
};

// Waits up to `seconds` for the child to end; its wait status, or -1 if it still runs.
inline int wait_for(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// Ends a child that did not end by itself.
inline void kill_and_reap(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

inline bool ended_cleanly(int status) {
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace game_process
