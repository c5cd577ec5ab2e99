#pragma once
// A small synchronous notice: listeners run in the order they connected, inside emit. A listener
// may disconnect itself (or others) while a notice is being delivered.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Disconnects its listener when it goes out of scope.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::function<void()> off) : off_(std::move(off)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept : off_(std::move(o.off_)) { o.off_ = nullptr; }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            off_ = std::move(o.off_);
            o.off_ = nullptr;
        }
        return *this;
    }
    ~Connection() { disconnect(); }
    void disconnect() {
        if (off_) {
            auto f = std::move(off_);
            off_ = nullptr;
            f();
        }
    }

  private:
    std::function<void()> off_;
};

template <class... Args>
class Signal {
    struct Slot {
        int id;
        std::shared_ptr<std::function<void(Args...)>> fn;
    };
    struct Core {
        std::vector<Slot> slots;
        int next = 1;
    };

  public:
    Signal() : core_(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(std::function<void(Args...)> fn) {
        const int id = core_->next++;
        core_->slots.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(fn))});
        std::weak_ptr<Core> weak = core_;
        return Connection([weak, id] {
            if (auto c = weak.lock()) {
                auto& s = c->slots;
                s.erase(
                    std::remove_if(s.begin(), s.end(), [id](const Slot& x) { return x.id == id; }),
                    s.end());
            }
        });
    }

    void emit(Args... args) const {
        if (core_->slots.empty()) return;
        // Deliver to a snapshot so listeners may connect or disconnect while we deliver; a
        // listener removed during this emit is skipped.
        const auto snapshot = core_->slots;
        for (const Slot& s : snapshot) {
            const auto& live = core_->slots;
            const bool still =
                std::any_of(live.begin(), live.end(), [&](const Slot& x) { return x.id == s.id; });
            if (still) (*s.fn)(args...);
        }
    }

    size_t listener_count() const { return core_->slots.size(); }

  private:
    std::shared_ptr<Core> core_;
};
