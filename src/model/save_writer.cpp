#include "model/save_writer.h"

#include <exception>
#include <utility>

std::string save_text(const GameState& s) {
    return to_json(s).dump();
}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::submit(GameState snapshot) {
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(snapshot);
        if (!thread_.joinable()) thread_ = std::thread([this] { _run(); });
    }
    wake_.notify_one();
}

void SaveWriter::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !waiting_; });
}

std::vector<std::string> SaveWriter::take_errors() {
    std::lock_guard lock(mutex_);
    return std::exchange(errors_, {});
}

void SaveWriter::_run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || waiting_; });
        // A copy still waiting is written before the thread ends.
        if (!waiting_) return;
        std::optional<GameState> job = std::exchange(waiting_, std::nullopt);
        busy_ = true;
        lock.unlock();

        std::string error;
        try {
            file_.write(save_text(*job), error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        // The copy is freed before the lock is taken again, so the game never waits on that.
        job.reset();

        lock.lock();
        if (!error.empty()) errors_.push_back(std::move(error));
        busy_ = false;
        if (!waiting_) idle_.notify_all();
    }
}
