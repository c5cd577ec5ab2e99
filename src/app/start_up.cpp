#include "app/start_up.h"

#include <QFontMetricsF>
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
    // Each face at each size is set up once, on its first measuring; until the game is ready
    // that costs the start nothing.
    for (const QFont& f : MainScreen::bar_fonts()) {
        if (done_) return;
        QFontMetricsF(f).horizontalAdvance(QStringLiteral("0"));
    }
}

Game& StartUp::game() {
    _let(true);
    _join();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return *game_;
}
