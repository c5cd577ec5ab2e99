/*
 * Connects the game's signals and the window's calls to one SoundSink. Events and results are
 * looked up in the two sound_for tables and go out through _play; the levels and the background
 * bed go out together through _follow, which reads them afresh from the game each time. The sink
 * is borrowed and may be null, and each path to it checks for that, so the director can exist
 * before there is any output.
 */
#include "app/sound_director.h"

#include "audio/mixer.h"
#include "model/game.h"

using audio::Sound;

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// newly added event. A value without a case drops to the nullopt at the end and stays silent.
std::optional<Sound> sound_for(GameEvent e) {
    switch (e) {
        case GameEvent::survey_scan:
            return Sound::survey_scan;
        case GameEvent::sample_taken:
            return Sound::sample_tick;
        case GameEvent::harvester_placed:
            return Sound::harvester_placed;
        case GameEvent::harvester_picked_up:
            return Sound::harvester_picked_up;
        case GameEvent::hopper_emptied:
            return Sound::hopper_emptied;
        case GameEvent::stack_deposited:
            return Sound::stack_deposited;
        case GameEvent::sale:
            return Sound::coins_sale;
        case GameEvent::purchase:
            return Sound::coins_purchase;
        case GameEvent::level_up:
            return Sound::level_up;
        case GameEvent::news:
            return Sound::news;
        case GameEvent::away_report:
            return Sound::away_report;
        case GameEvent::travelled:
            return Sound::travel;
        case GameEvent::box_trained:
            return Sound::box_trained;
        case GameEvent::assembly_great:
            return Sound::assembly_great;
        case GameEvent::assembly_success:
            return Sound::assembly_success;
        case GameEvent::assembly_poor:
            return Sound::assembly_failure;
        case GameEvent::assembly_critical:
            return Sound::assembly_critical;
        case GameEvent::experiment_up:
            return Sound::experiment_up;
        case GameEvent::experiment_down:
            return Sound::experiment_down;
        case GameEvent::craft_finished:
            return Sound::craft_finished;
        case GameEvent::factory_item:
            return Sound::factory_item;
        case GameEvent::fight_swing:
            return Sound::swing;
        case GameEvent::fight_hit:
            return Sound::hit;
        case GameEvent::fight_critical:
            return Sound::critical;
        case GameEvent::fight_miss:
            return Sound::miss;
        case GameEvent::fight_bitten:
            return Sound::bite;
        case GameEvent::fight_stun:
            return Sound::stun;
        case GameEvent::fight_capture:
            return Sound::capture;
        case GameEvent::fight_kill:
            return Sound::kill;
        case GameEvent::fight_fled:
            return Sound::flee;
        case GameEvent::fight_lost:
            return Sound::fight_lost;
        case GameEvent::flight_cannon:
            return Sound::cannon;
        case GameEvent::flight_torpedo:
            return Sound::torpedo;
        case GameEvent::flight_shield_hit:
            return Sound::shield_hit;
        case GameEvent::flight_hull_hit:
            return Sound::hull_hit;
        case GameEvent::flight_explosion:
            return Sound::explosion;
        case GameEvent::flight_ring:
            return Sound::ring;
        case GameEvent::flight_boss:
            return Sound::boss_arrives;
        case GameEvent::flight_won:
            return Sound::flight_won;
        case GameEvent::flight_lost:
            return Sound::flight_lost;
    }
    return std::nullopt;
}

// Victory borrows the kill sound, while news and level_up give the same sounds as the events of
// those names. A result shown alongside its event therefore asks the sink for that sound twice.
std::optional<Sound> sound_for(ResultKind k) {
    switch (k) {
        case ResultKind::refused:
            return Sound::refusal;
        case ResultKind::failed:
            return Sound::failure;
        case ResultKind::news:
            return Sound::news;
        case ResultKind::level_up:
            return Sound::level_up;
        case ResultKind::victory:
            return Sound::kill;
        case ResultKind::done:
            break;
    }
    // A plain "done" is heard through the event of what was done (a coin, a clunk).
    return std::nullopt;
}

namespace {

// Braces reject an implicit narrowing to float, hence the casts. The values are positional:
// master, effects, ambience, then mute.
audio::Levels levels_of(const SoundSettings& s) {
    return {static_cast<float>(s.master), static_cast<float>(s.effects),
            static_cast<float>(s.ambience), s.mute};
}

}  // namespace

// The slots capture `this`, so the connections are kept as members and the class cannot be copied:
// a copy's slots would still point at the original. Nothing is sent yet, because sink_ stays null
// until set_sink.
SoundDirector::SoundDirector(Game& game) : game_(game) {
    // A scan asks for two sounds at once, the second delayed by the length of the first: with a
    // sweep of 1.5 s, the ping is requested for 1.5 s from now.
    on_event_ = game.events.connect([this](GameEvent e) {
        if (auto s = sound_for(e)) _play(*s);
        // The result's ping lands as the scan's sweep ends.
        if (e == GameEvent::survey_scan)
            _play(Sound::survey_result, audio::recipe_of(Sound::survey_scan).dur);
    });
    // _follow depends on the game only through the planet and the sound settings, so other kinds
    // of change are ignored; `all` may include either.
    on_change_ = game.changed.connect([this](Change c) {
        if (c == Change::planet || c == Change::settings || c == Change::all) _follow();
    });
    // The game's tick doubles as the poll by which the sink can notice a lost device.
    on_tick_ = game.ticked.connect([this] {
        if (sink_) sink_->check();
    });
}

// The pointer is stored before _follow runs, so the new sink is the one brought up to date.
// Passing null is fine: _follow then returns at once.
void SoundDirector::set_sink(SoundSink* sink) {
    sink_ = sink;
    _follow();
}

void SoundDirector::_play(Sound s, float delay) {
    if (sink_) sink_->play(s, delay);
}

// Sends both levels and bed whichever of them changed, so callers need not say what happened.
void SoundDirector::_follow() {
    if (!sink_) return;
    sink_->set_levels(levels_of(game_.sound_settings()));
    // A flight overrides the planet's bed; once flying_ is false again, the next call restores the
    // bed of the current planet. The explicit std::optional gives both branches a common type.
    sink_->set_bed(flying_ ? std::optional(audio::Bed::flight)
                           : audio::bed_from_name(game_.state().planet));
}

void SoundDirector::result_shown(ResultKind k) {
    if (auto s = sound_for(k)) _play(*s);
}

void SoundDirector::note_shown() {
    _play(Sound::away_report);
}

void SoundDirector::tab_switched() {
    _play(Sound::tab_switch);
}

void SoundDirector::modal_opened() {
    _play(Sound::modal_open);
}

// A repeated call with the same state returns early, so the sink is not handed the same bed again.
void SoundDirector::flight_opened(bool open) {
    if (flying_ == open) return;
    flying_ = open;
    _follow();
}

void SoundDirector::window_shown() {
    if (sink_) sink_->start();
}

// The sink thinks in terms of paused, hence the negation. The state is not remembered here, only
// passed on.
void SoundDirector::set_active(bool active) {
    if (sink_) sink_->set_paused(!active);
}
