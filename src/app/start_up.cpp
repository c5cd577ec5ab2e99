#include "app/start_up.h"

#include <QFontMetricsF>
#if defined(__linux__) && !defined(__ANDROID__)
#include <pthread.h>
#include <sched.h>
#endif
#include <utility>

#include "app/main_screen.h"
#include "kit/fonts.h"

StartUp::StartUp(GameOptions opts) {
    thread_ = std::thread([this, opts = std::move(opts)]() mutable {
        try {
            db_.emplace();
            tables_ready_ = Clock::now();
            std::unique_lock lock(mutex_);
            let_.wait(lock, [this] { return load_.has_value(); });
            const bool go = *load_;
            lock.unlock();
            if (go) {
                game_.emplace(*db_, std::move(opts));
                game_ready_ = Clock::now();
            }
        } catch (...) {
            error_ = std::current_exception();
        }
        done_ = true;
    });
    _keep_off_this_core();
}

void StartUp::_keep_off_this_core() {
#if defined(__linux__) && !defined(__ANDROID__)
    // Linux often leaves a new thread queued on the core of the thread that made it until the
    // next scheduler tick, while the window's thread keeps that core busy: about as long as the
    // two could have run side by side. Kept off this core, the start's thread runs on another at
    // once, and so does the save it starts (a thread takes its maker's cores).
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return;
    const int here = ::sched_getcpu();
    if (here < 0 || here >= CPU_SETSIZE || !CPU_ISSET(here, &cores) || CPU_COUNT(&cores) < 2)
        return;
    CPU_CLR(here, &cores);
    ::pthread_setaffinity_np(thread_.native_handle(), sizeof cores, &cores);
#endif
}

StartUp::~StartUp() {
    _let(false);
    _join();
}

void StartUp::_let(bool load) {
    {
        std::lock_guard lock(mutex_);
        if (load_) return;
        load_ = load;
    }
    let_.notify_one();
}

void StartUp::load() {
    _let(true);
}

void StartUp::_join() {
    if (thread_.joinable()) thread_.join();
}

void StartUp::prepare_window() {
    Fonts::_load_fonts();
    // Each face at each size is set up once, on its first measuring, and so is a fallback face
    // on the first mark the face lacks; until the game is ready that costs the start nothing.
    for (const auto& [face, line] : MainScreen::bar_faces()) {
        if (done_) return;
        QFontMetricsF(face).horizontalAdvance(line);
    }
}

Game& StartUp::game() {
    _let(true);
    _join();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return *game_;
}
