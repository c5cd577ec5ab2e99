#include "app/start_up.h"

#include <utility>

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
}

Game& StartUp::game() {
    _join();
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
    return *game_;
}
