// Experience levels shared by surveying, hunting and piloting, and the formatters every screen
// uses for durations, credits, directions and distances.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/formats.h"
#include "model/game.h"

const std::array<int, 10> Game::LEVEL_XP = {0, 150, 400, 800, 1400, 2200, 3300, 4700, 6500, 9000};

int Game::level_for(int64_t xp) {
    int n = 0;
    for (int t : LEVEL_XP)
        if (t <= xp) ++n;
    return n < 1 ? 1 : n;
}

int Game::next_level_xp(int64_t xp) {
    const int l = level_for(xp);
    return l >= 10 ? -1 : LEVEL_XP[static_cast<size_t>(l)];
}

int Game::survey_level() const {
    return level_for(s_.survey_xp);
}
int Game::hunt_level() const {
    return level_for(s_.hunt_xp);
}
int Game::pilot_level() const {
    return level_for(s_.space.pilot_xp);
}
int Game::craft_level() const {
    return static_cast<int>(s_.skills.size());
}

std::string Game::add_xp(const std::string& key, int64_t amount) {
    int* counter = nullptr;
    const char* name = nullptr;
    if (key == "survey_xp") {
        counter = &s_.survey_xp;
        name = "Surveying";
    } else if (key == "hunt_xp") {
        counter = &s_.hunt_xp;
        name = "Hunter";
    } else {
        return "";
    }
    const int before = level_for(*counter);
    const int64_t gain = round_int(static_cast<double>(amount) * dev_f(DevKey::xp_mult));
    *counter = static_cast<int>(std::clamp<int64_t>(sat_add<int64_t>(*counter, gain), 0, MAX_XP));
    announce(Change::xp);
    const int after = level_for(*counter);
    if (after <= before) return "";
    std::string msg = strf("%s level %d reached!", name, after);
    notify.emit(msg);
    raise(GameEvent::level_up);
    return msg;
}

std::string Game::fmt_time(double seconds) {
    if (std::isnan(seconds) || std::isinf(seconds) || seconds > 8553600.0) return "--";
    if (seconds < 0.0) seconds = 0.0;
    const int64_t total = cut(seconds);
    const int64_t h = total / 3600;
    const int64_t m = (total / 60) % 60;
    const int64_t sec = total % 60;
    if (h >= 24)
        return strf("%lldd %lldh", static_cast<long long>(h / 24), static_cast<long long>(h % 24));
    if (h >= 1) return strf("%lldh %02lldm", static_cast<long long>(h), static_cast<long long>(m));
    return strf("%lldm %02llds", static_cast<long long>(m), static_cast<long long>(sec));
}

std::string Game::fmt_num(int64_t n) {
    // Plain byte work, no locale: the same text everywhere.
    const bool neg = n < 0;
    const uint64_t mag = neg ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    std::string digits = std::to_string(mag);
    std::string out;
    const size_t len = digits.size();
    for (size_t i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return neg ? "-" + out : out;
}

std::string Game::compass(Vec2 d) {
    static const char* POINTS[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
    if (d.x == 0.0 && d.y == 0.0) return "N";
    double angle = std::atan2(d.x, d.y) * 180.0 / M_PI;
    if (angle < 0.0) angle += 360.0;
    if (angle >= 360.0) angle -= 360.0;
    const int64_t idx = round_int(angle / 45.0) % 8;
    return POINTS[idx];
}

std::string Game::fmt_dist(double metres) {
    if (metres >= 1000.0) return strf("%.1f km", metres / 1000.0);
    return strf("%lld m", static_cast<long long>(cut(metres)));
}
