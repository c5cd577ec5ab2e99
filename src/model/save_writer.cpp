/*
 * Passes game states through a queue to one worker thread, which turns each into text and writes
 * it to the save file. A single mutex guards the queue, the flags and the results, and the worker
 * releases it while it builds and writes the text. One condition variable wakes the worker, the
 * other wakes callers waiting for idle.
 */
#include "model/save_writer.h"

#include <exception>
#include <utility>

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void SaveWriter::submit(GameState snapshot) {
    _queue(Job{std::move(snapshot), false});
}

void SaveWriter::submit_loaded(GameState snapshot) {
    _queue(Job{std::move(snapshot), true});
}

void SaveWriter::_queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        // With a loaded copy L waiting, A queues behind it and a later B takes A's place, leaving
        // L, B.
        if (!waiting_.empty() && !waiting_.back().loaded)
            waiting_.back() = std::move(job);
        else
            waiting_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { _run(); });
    }
    wake_.notify_one();
}

void SaveWriter::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && waiting_.empty(); });
}

std::vector<std::string> SaveWriter::take_results() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

std::vector<std::string> SaveWriter::take_errors() {
    std::vector<std::string> errors;
    for (std::string& r : take_results())
        if (!r.empty()) errors.push_back(std::move(r));
    return errors;
}

void SaveWriter::_run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        // A copy still waiting is written before the thread ends.
        if (waiting_.empty()) return;
        std::optional<Job> job(std::move(waiting_.front()));
        waiting_.pop_front();
        // Set under the same lock as the pop, so wait() cannot see an empty queue while this job
        // is still unwritten.
        busy_ = true;
        lock.unlock();

        std::string error;
        {
            std::string text;
            try {
                text = save_text(job->state);
            } catch (const std::exception& e) {
                error = e.what();
            }
            // The copy and the text are freed before the lock is taken again, so the game never
            // waits on that.
            job.reset();
            // When making the text threw, the save file is not touched.
            if (error.empty()) {
                try {
                    file_.write(text, error);
                } catch (const std::exception& e) {
                    error = e.what();
                }
            }
        }

        lock.lock();
        // Stored before busy_ clears, so a caller returning from wait() finds this result.
        results_.push_back(std::move(error));
        busy_ = false;
        if (waiting_.empty()) idle_.notify_all();
    }
}
