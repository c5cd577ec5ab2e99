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
            game_.emplace(*db_, std::move(opts));
            game_ready_ = Clock::now();
        } catch (...) {
            error_ = std::current_exception();
        }
        done_ = true;
    });
}

StartUp::~StartUp() {
    _join();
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
    _join();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return *game_;
}
