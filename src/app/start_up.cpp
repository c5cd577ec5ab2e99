#include "app/start_up.h"

#include <QFontMetricsF>
#if defined(__linux__) && !defined(__ANDROID__)
#include <pthread.h>
#include <sched.h>
#endif
#include <utility>

#include "app/main_screen.h"
#include "kit/backdrop.h"
#include "kit/fonts.h"

StartUp::StartUp(GameOptions opts) {
    opts.planet_read = [this](std::string_view planet) {
        {
            std::lock_guard lock(mutex_);
            planet_.emplace(planet);
        }
        read_.notify_all();
    };
    // Only the save itself is read ahead: the backup is read only when the save cannot be used.
    ahead_ =
        std::thread([this, path = opts.save_path] { text_ahead_ = SaveFile::read_ahead(path); });
    _keep_off_this_core(ahead_);
    opts.read_text = [this](const std::string& path) {
        if (ahead_.joinable()) ahead_.join();
        if (auto text = SaveFile::take_ahead(std::move(text_ahead_), path)) return text;
        return SaveFile::read_text(path);
    };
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
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        read_.notify_all();
    });
    _keep_off_this_core(thread_);
}

void StartUp::_keep_off_this_core(std::thread& thread) {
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
    ::pthread_setaffinity_np(thread.native_handle(), sizeof cores, &cores);
#endif
}

StartUp::~StartUp() {
    _let(false);
    _join();
    if (ahead_.joinable()) ahead_.join();
    if (sky_.joinable()) sky_.join();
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

void StartUp::prepare_window(const QSize& window, qreal dpr) {
    // The save names its planet a few milliseconds into the load, and the game is ready a good
    // while after: the sky, most of the first frame's paint, is made on a thread of its own
    // while the fonts load here, what the planet does not colour at once and the rest as soon as
    // the save names it. A start without a save makes it at the first paint.
    sky_ = std::thread([this, window, dpr] {
        Backdrop::make_ahead(window, dpr, [this]() -> std::optional<QColor> {
            std::unique_lock lock(mutex_);
            read_.wait(lock, [this] { return planet_.has_value() || done_; });
            // The tables were made before the planet was read.
            if (!planet_) return std::nullopt;
            return MainScreen::planet_tint(*db_, *planet_);
        });
        sky_done_ = true;
    });
    _keep_off_this_core(sky_);
    Fonts::_load_fonts();
    // Each face at each size is set up once, on its first measuring, and so is a fallback face
    // on the first mark the face lacks; until the game and its sky are ready that costs the
    // start nothing.
    for (const auto& [face, line] : MainScreen::bar_faces()) {
        if (done_ && sky_done_) return;
        QFontMetricsF(face).horizontalAdvance(line);
    }
}

Game& StartUp::game() {
    _let(true);
    _join();
    if (sky_.joinable()) sky_.join();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return *game_;
}
