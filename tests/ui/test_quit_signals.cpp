// The signals a desktop or a terminal sends to end a program: the game itself is started, sent
// one, and must save and quit as closing its window does, not die with its last 20 seconds.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/game.h"

namespace fs = std::filesystem;

namespace {

double read_last_real(const fs::path& save) {
    std::ifstream in(save, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const json j = json::parse(ss.str(), nullptr, false);
    if (!j.is_object() || !j.contains("last_real")) return -1.0;
    return j["last_real"].get<double>();
}

// Waits up to `seconds` for the child to end; its wait status, or -1 if it is still running.
int wait_for(pid_t pid, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

}  // namespace

TEST(QuitSignals, EachSavesAndQuitsAsClosingTheWindowDoes) {
    const std::pair<int, const char*> signals[] = {
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [sig, name] : signals) {
        SCOPED_TRACE(name);
        const fs::path home = fs::temp_directory_path() /
                              ("ferrovane_quit_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(home);
        fs::create_directories(home);
        const fs::path save = home / "Ferrovane" / Game::SAVE_NAME;

        // Everything the child needs is made before the fork: after it, only exec.
        std::vector<std::string> env_text = {
            "QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + home.string(), "HOME=" + home.string()};
        for (const char* keep : {"PATH", "XDG_RUNTIME_DIR", "LSAN_OPTIONS", "ASAN_OPTIONS",
                                 "UBSAN_OPTIONS", "ASAN_SYMBOLIZER_PATH"})
            if (const char* v = std::getenv(keep)) env_text.push_back(std::string(keep) + "=" + v);
        std::vector<char*> env;
        for (auto& e : env_text) env.push_back(e.data());
        env.push_back(nullptr);
        const std::string log = (home / "out.log").string();
        char exe[] = FERROVANE_EXE;
        char* argv[] = {exe, nullptr};

        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            ::execve(exe, argv, env.data());
            ::_exit(127);
        }

        // The start-up writes the new game at once; the window is up a moment later.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(save) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(save)) << "the game did not start";
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const double sent = Game::wall_now();
        ASSERT_EQ(::kill(pid, sig), 0);

        const int status = wait_for(pid, 60.0);
        if (status == -1) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            FAIL() << "the game did not quit";
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the game did not end cleanly (wait status " << status << ")";
        // Written on the way out, after the signal.
        EXPECT_GE(read_last_real(save), sent);
        EXPECT_FALSE(fs::exists(save.string() + ".loading"));
        fs::remove_all(home);
    }
}
