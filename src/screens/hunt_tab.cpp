#include "screens/hunt_tab.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/game_look.h"
#include "kit/shell.h"
#include "model/formats.h"
#include "model/game.h"
#include "screens/arena.h"
#include "screens/creature_art.h"
#include "screens/space/mission_list.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QString qsf(const char* fmt, auto... args) {
    char buf[320];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return QString::fromUtf8(buf);
}

int whole(double v) {
    return static_cast<int>(std::trunc(v));
}

const QString DOT = QString::fromUtf8("  \xC2\xB7  ");

QString capitalised(const std::string& s) {
    QString q = qs(s);
    if (!q.isEmpty()) q[0] = q[0].toUpper();
    return q;
}

// A fight button with a caption of two lines (the action over its cost or its cooldown); every
// line is cut to the face on its own, and the button keeps the height of two lines whatever it
// says, so the rows never jump.
class ActionButton : public Button {
  public:
    explicit ActionButton(const QString& text) : Button(text) {}

    QSize sizeHint() const override {
        const BoxStyle& f = _faces[Normal];
        const QFontMetrics fm(font());
        int w = 0;
        for (const QString& line : text().split(u'\n'))
            w = std::max(w, Fonts::text_width(font(), line));
        const int h =
            2 * fm.height() + f.margin_top + f.margin_bottom + f.border_top + f.border_bottom;
        return {w / 2 + f.margin_left + f.margin_right, std::max(h, _min_height)};
    }
    QSize minimumSizeHint() const override { return {UI::px(60), sizeHint().height()}; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const State st = state();
        _cache.paint(p, this, st, text(), [this, st](QPainter& pp) {
            paint_face(pp);
            const QRect r = content_rect();
            QStringList lines = text().split(u'\n');
            for (QString& line : lines) line = Fonts::fit(font(), line, r.width());
            pp.setFont(font());
            pp.setPen(_text[st]);
            pp.drawText(r, Qt::AlignCenter, lines.join(u'\n'));
        });
    }
};

Button* action_button(const QString& text, const QColor& colour, std::function<void()> action) {
    auto* b = new ActionButton(text);
    b->setFont(UI::bold_font(UI::SMALL));
    b->set_min_height(UI::px(72));
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { action(); });
    UI::accent(b, colour);
    return b;
}

// A row of widgets sharing the width equally.
QWidget* even_row(QWidget* parent, std::initializer_list<QWidget*> items) {
    QWidget* row = UI::hbox(parent, 8);
    for (QWidget* w : items) UI::add(row, UI::expand(w), 1);
    return row;
}

Label* right_aligned(Label* l) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

HuntTab::HuntTab(Game& g, Shell& shell) : TabBase(g, shell, QStringLiteral("Hunt")) {
    watch = {Change::creatures, Change::planet,   Change::equip, Change::items,
             Change::xp,        Change::location, Change::space};
    _generation = game.generation();
}

HuntTab::~HuntTab() {
    _fight_event.disconnect();
    _fight_finished.disconnect();
}

QColor HuntTab::gap_color(int d) {
    if (d <= -2) return UI::DIM;
    if (d <= 0) return UI::GREEN;
    if (d <= 2) return UI::ACCENT;
    return UI::RED;
}

QColor HuntTab::_stun_color() const {
    if (auto it = game.db.DAMAGE_TYPES.find("stun"); it != game.db.DAMAGE_TYPES.end())
        return QColor(qs(it->second.color));
    return UI::VIOLET;
}

QColor HuntTab::_tone_color(CombatTone tone, std::string_view dtype) const {
    switch (tone) {
        case CombatTone::dim:
            return UI::DIM;
        case CombatTone::accent:
            return UI::ACCENT;
        case CombatTone::red:
            return UI::RED;
        case CombatTone::green:
            return UI::GREEN;
        case CombatTone::dtype:
            if (auto it = game.db.DAMAGE_TYPES.find(std::string(dtype));
                it != game.db.DAMAGE_TYPES.end())
                return QColor(qs(it->second.color));
            return UI::TEXT;
        case CombatTone::text:
            break;
    }
    return UI::TEXT;
}

QString HuntTab::_weapon_type_text(const Item& w) const {
    return qs(game.db.weapon_type_text(game.gear.weapon_dtype(w), game.gear.weapon_quals(w)));
}

QString HuntTab::_armor_summary() const {
    QStringList parts;
    parts << qsf("Blocks %d%%", int(std::lround(game.gear.armor_reduction() * 100)));
    parts << qsf("Mobility %d%%", int(std::lround(game.gear.armor_mobility() * 100)));
    if (const double b = game.gear.gear_bonus("hit"); b > 0) parts << qsf("Hit +%.1f%%", b * 100);
    if (const double b = game.gear.gear_bonus("dmg"); b > 0) parts << qsf("Dmg +%.1f%%", b * 100);
    if (const double b = game.gear.gear_bonus("hp"); b > 0) parts << qsf("Health +%d", whole(b));
    if (const double b = game.gear.gear_bonus("stride"); b > 0)
        parts << qsf("Stride +%d%%", int(std::lround(b * 100)));
    return parts.join(QStringLiteral("  "));
}

// ---------------------------------------------------------------- change notices and frames

void HuntTab::on_changed(Change kind) {
    // A new game or a load: the fight and the corpse belong to a state that is gone.
    if (game.generation() != _generation) {
        _generation = game.generation();
        if (_mode != Mode::LIST) {
            _drop_fight();
            _corpse.reset();
            _mode = Mode::LIST;
        }
        TabBase::on_changed(Change::all);
        return;
    }
    if (_mode == Mode::LIST) {
        TabBase::on_changed(kind);
        return;
    }
    // Outside the list only a move away from the fight matters: the player is no longer there.
    // The medevac after a loss moves the player too, but by then the fight is over.
    if (_mode == Mode::FIGHT && _fight && _fight->on() &&
        (kind == Change::planet || kind == Change::location)) {
        _fight->abort();
        _drop_fight();
        _mode = Mode::LIST;
        dirty = true;
        QTimer::singleShot(0, this, [this] { refresh(); });
    }
}

bool HuntTab::fight_live() const {
    return _mode == Mode::FIGHT && _fight && _fight->on() && isVisible() && !shell().modal();
}

void HuntTab::frame(double delta) {
    if (_mode != Mode::FIGHT || !_fight || !isVisible() || shell().modal()) return;
    if (!(delta > 0.0)) return;
    // A frame this long was a stall or a pause of the program: no one could answer the fight.
    if (delta > MAX_FRAME) delta = MAX_STEP;
    if (_arena) _arena->advance(delta);
    if (!_fight->on()) return;
    double left = delta;
    while (left > 1e-9 && _fight && _fight->on()) {
        const double dt = std::min(left, MAX_STEP);
        _fight->step(dt);
        left -= dt;
    }
    _since_update += delta;
    if (_since_update >= UPDATE_EVERY) {
        _since_update = 0.0;
        _update_fight();
    }
}

bool HuntTab::go_back() {
    if (_mode == Mode::FIGHT) {
        toast(QStringLiteral("Use Flee to escape the fight."));
        return true;
    }
    if (_mode == Mode::LOOT) {
        leave_corpse();
        return true;
    }
    return false;
}

void HuntTab::tick() {
    if (_mode == Mode::LIST) _fill_pools();
}

// ---------------------------------------------------------------- building

void HuntTab::build() {
    _hp_text = _ap_text = nullptr;
    _hp_bar = _ap_bar = nullptr;
    _arena = nullptr;
    _c_hp_text = _log = _swing_text = nullptr;
    _c_hp_bar = _stun_bar = _swing_bar = nullptr;
    _b_power = _b_aimed = _b_stim = _b_eat = _b_flee = nullptr;
    if (_mode == Mode::FIGHT && _fight) {
        _build_fight();
        return;
    }
    if (_mode == Mode::LOOT && _corpse) {
        _build_loot(make_scroll(this));
        return;
    }
    _mode = Mode::LIST;
    _build_list(make_scroll(this));
}

void HuntTab::choose_space(bool space) {
    _space = space;
    refresh();
}

void HuntTab::_build_list(QWidget* list) {
    Button* ground = UI::btn(
        QStringLiteral("Ground"), [this] { choose_space(false); }, UI::SMALL, 56);
    Button* space = UI::btn(
        QStringLiteral("Space"), [this] { choose_space(true); }, UI::SMALL, 56);
    ground->setObjectName(QStringLiteral("side_ground"));
    space->setObjectName(QStringLiteral("side_space"));
    UI::selected(_space ? space : ground, true);
    even_row(list, {ground, space});
    if (_space) {
        _build_space(list);
        return;
    }

    _build_status(list);
    if (game.world.settlement_here()) {
        _build_town(list);
    } else {
        const World::NearestSettlement near =
            game.world.nearest_settlement(game.world.planet(), game.world.pos());
        QWidget* head = UI::hbox(list, 10);
        QWidget* words = UI::vbox(head, 2);
        UI::add(words, UI::lbl(QStringLiteral("Creatures nearby"), 28, UI::ACCENT));
        if (near.st) {
            UI::add(words, UI::lbl(qs(near.st->name) + QStringLiteral(" grounds") + DOT +
                                       qs(game.world.band_text(*near.st)) + DOT +
                                       QStringLiteral("deeper = tougher"),
                                   UI::TINY, UI::DIM, true));
        }
        UI::expand(words);
        Button* deeper =
            UI::add(head, UI::btn(
                              QStringLiteral("Go deeper"),
                              [this] { toast(game.hunting.move_on()); }, UI::SMALL, 56));
        deeper->setObjectName(QStringLiteral("go_deeper"));
        UI::accent(deeper, UI::ACCENT);
        for (const Creature& c : game.hunting.creatures_here()) _build_creature(list, c);
        Button* map = UI::add(list, UI::btn(
                                        QStringLiteral("Map / return to town"),
                                        [this] { shell().open_map(); }, UI::SMALL, 56));
        map->setObjectName(QStringLiteral("open_map"));
    }
    UI::add(list, UI::lbl(QStringLiteral("Kill a creature, then harvest ONE of meat, hide or bone "
                                         "from its corpse. Yield grows with creature level and "
                                         "your Hunter level. Creature resources rotate like any "
                                         "other spawn."),
                          UI::TINY, UI::DIM, true));
    _fill_pools();
}

void HuntTab::_build_status(QWidget* parent) {
    Panel* card = UI::card(parent, UI::darkened(UI::TEAL, 0.3));
    card->setObjectName(QStringLiteral("status_card"));
    QWidget* top = UI::hbox(card, 10);
    UI::add(top, UI::lbl(qsf("Hunter L%d", game.hunt_level()), 26, UI::TEAL));
    const int64_t xp = game.state().hunt_xp;
    const int next = Game::next_level_xp(xp);
    UI::add(top,
            UI::expand(right_aligned(
                UI::lbl(next < 0 ? QStringLiteral("MAX") : qsf("%lld / %d xp", (long long)xp, next),
                        UI::SMALL, UI::DIM))),
            1);

    _hp_text = UI::add(card, UI::lbl({}, UI::SMALL));
    _hp_bar = UI::add(card, UI::stat_bar(0, -1, UI::RED, 14));
    _ap_text = UI::add(card, UI::lbl({}, UI::SMALL));
    _ap_bar = UI::add(card, UI::stat_bar(0, -1, UI::ACCENT, 14));

    // One gear line: its title and stats on the left, its button on the right.
    auto gear_line = [&](const QString& title, const QString& stats, const QString& button,
                         const QString& name, std::function<void()> action) {
        QWidget* row = UI::hbox(card, 10);
        QWidget* words = UI::vbox(row, 2);
        UI::add(words, UI::lbl(title, UI::SMALL, UI::TEXT, true));
        if (!stats.isEmpty()) UI::add(words, UI::lbl(stats, UI::TINY, UI::DIM, true));
        UI::expand(words);
        Button* b = UI::add(row, UI::btn(button, std::move(action), UI::TINY, 48));
        b->setObjectName(name);
    };

    const Item w = game.gear.weapon();
    gear_line(QStringLiteral("Weapon: ") + qs(w.name),
              w.uid.empty() ? QStringLiteral("Dmg 5-10 (find a weapon!)")
                            : qs(game.crafting.item_stats_text(w)),
              QStringLiteral("Change"), QStringLiteral("change_weapon"),
              [this] { open_gear_picker("weapon"); });
    gear_line(qsf("Armor: %d/6 pieces", int(game.gear.worn_armor().size())), _armor_summary(),
              QStringLiteral("Armor"), QStringLiteral("open_armor"), [this] { open_armor(); });
    for (const char* slot : {"scanner", "vehicle"}) {
        const Item it = slot == std::string("scanner") ? game.gear.scanner() : game.gear.vehicle();
        const QString word = capitalised(slot);
        gear_line(word + QStringLiteral(": ") + (it.empty() ? QStringLiteral("none") : qs(it.name)),
                  it.empty() ? QString() : qs(game.crafting.item_stats_text(it)),
                  QStringLiteral("Change"), QStringLiteral("change_") + QString::fromLatin1(slot),
                  [this, s = std::string(slot)] { open_gear_picker(s); });
    }
    Label* counts = UI::add(
        card,
        UI::lbl(qsf("Stimpacks x%d   Food x%d   Kills %d", game.gear.consumable_count("medicine"),
                    game.gear.consumable_count("food"), game.state().kills),
                UI::TINY, UI::DIM));
    counts->setObjectName(QStringLiteral("status_counts"));
}

void HuntTab::_fill_pools() {
    const double max_hp = game.gear.max_hp(), max_ap = game.gear.max_action();
    const PlayerVitals& v = game.state().player;
    if (_hp_text) _hp_text->setText(qsf("Health %d / %d", std::max(0, whole(v.hp)), whole(max_hp)));
    if (_hp_bar) _hp_bar->set_value(max_hp > 0 ? v.hp / max_hp : 0.0);
    if (_ap_text) _ap_text->setText(qsf("Action %d / %d", whole(v.action), whole(max_ap)));
    if (_ap_bar) _ap_bar->set_value(max_ap > 0 ? v.action / max_ap : 0.0);
}

void HuntTab::_build_town(QWidget* parent) {
    const Settlement* here = game.world.settlement_here();
    Panel* town = UI::card(parent, UI::TEAL);
    town->setObjectName(QStringLiteral("town_card"));
    UI::add(town, UI::kicker(QStringLiteral("In town"), UI::TEAL));
    UI::add(town, UI::lbl(qs(here->name), 28));
    UI::add(town, UI::lbl(qsf("Wild creatures keep clear of settlements. The grounds around %s "
                              "hold %s creatures, tougher the farther you roam.",
                              here->name.c_str(), game.world.band_text(*here).c_str()),
                          UI::TINY, UI::DIM, true));
    Button* out = UI::add(town, UI::btn(
                                    QStringLiteral("Head out to the hunting grounds"),
                                    [this] { toast(game.hunting.head_out()); }, UI::SMALL, 60));
    out->setObjectName(QStringLiteral("head_out"));
    UI::accent(out, UI::GREEN);

    Panel* grounds = UI::card(parent);
    grounds->setObjectName(QStringLiteral("grounds_card"));
    std::string planet_name = game.world.planet();
    if (auto it = game.db.PLANETS.find(planet_name); it != game.db.PLANETS.end())
        planet_name = it->second.name;
    UI::add(grounds,
            UI::kicker(QStringLiteral("Hunting grounds on ") + qs(planet_name), UI::ACCENT));
    if (auto it = game.db.SETTLEMENTS.find(game.world.planet()); it != game.db.SETTLEMENTS.end()) {
        for (const Settlement& st : it->second) {
            QWidget* row = UI::hbox(grounds, 10);
            UI::add(row, UI::expand(UI::lbl(qs(st.name), UI::SMALL)), 1);
            Label* band =
                UI::add(row, right_aligned(UI::lbl(qs(game.world.band_text(st)), UI::SMALL,
                                                   gap_color(st.band[0] - game.hunt_level()))));
            band->setObjectName(QStringLiteral("band_") + qs(st.id));
            band->setText(band->text() + QStringLiteral("  ") +
                          GameLook::gap_word(st.band[0] - game.hunt_level()));
        }
    }
    UI::add(grounds,
            UI::btn(
                QStringLiteral("Open map"), [this] { shell().open_map(); }, UI::SMALL, 52));
}

void HuntTab::_build_creature(QWidget* parent, const Creature& c) {
    const CreatureStats st = game.hunting.creature_stats(c);
    const auto sp_it = game.db.SPECIES.find(c.species);
    const Species* sp = sp_it == game.db.SPECIES.end() ? nullptr : &sp_it->second;
    const QColor colour = gap_color(c.lvl + (st.elite ? 3 : 0) - game.hunt_level());

    Panel* card = UI::card(parent, UI::darkened(colour, 0.45));
    card->setObjectName(QStringLiteral("creature_") + qs(c.id));
    QWidget* row = UI::hbox(card, 12);
    auto* art = UI::add(row, new CreatureArt(game.db));
    art->setObjectName(QStringLiteral("art_") + qs(c.id));
    art->set_species(c.species);
    static_cast<QBoxLayout*>(row->layout())->setAlignment(art, Qt::AlignTop);
    QWidget* col = UI::vbox(row, 4);
    UI::expand(col);

    Label* title = UI::add(col, UI::lbl(qsf("%s  L%d", st.name.c_str(), c.lvl), 26, colour));
    title->setObjectName(QStringLiteral("title_") + qs(c.id));
    QStringList tags;
    if (st.elite) tags << QStringLiteral("ELITE");
    tags << (st.aggro ? QStringLiteral("Aggressive") : QStringLiteral("Passive"));
    // The danger in words beside the colour the card is drawn in.
    tags.prepend(GameLook::gap_word(c.lvl + (st.elite ? 3 : 0) - game.hunt_level()));
    const Vec2 me = game.world.pos();
    const Vec2 d{c.x - me.x, c.y - me.y};
    tags << qsf("%dm %s", whole(std::hypot(d.x, d.y)), Game::compass(d).c_str());
    UI::add(col,
            UI::lbl(tags.join(QStringLiteral("  ")), UI::TINY, st.aggro ? UI::RED : UI::DIM, true));
    if (sp) {
        QStringList drops;
        for (const SpeciesDrop& dr : sp->drops) drops << qs(game.db.class_name_of(dr.cls));
        UI::add(col, UI::lbl(drops.join(QStringLiteral(", ")), UI::TINY, UI::DIM, true));
    }

    QStringList weak, resist;
    if (auto it = game.db.SPECIES_RESIST.find(c.species); it != game.db.SPECIES_RESIST.end()) {
        for (const auto& [dtype, mult] : it->second) {
            auto dt = game.db.DAMAGE_TYPES.find(dtype);
            const QString name = dt == game.db.DAMAGE_TYPES.end() ? qs(dtype) : qs(dt->second.name);
            (mult > 1.0 ? weak : resist) << name;
        }
    }
    const Item w = game.gear.weapon();
    const std::string my_type = game.gear.weapon_dtype(w);
    const double mine = game.db.resist(c.species, my_type);
    QStringList parts;
    if (!weak.isEmpty()) parts << QStringLiteral("Weak: ") + weak.join(QStringLiteral(", "));
    if (!resist.isEmpty()) parts << QStringLiteral("Resists: ") + resist.join(QStringLiteral(", "));
    auto dt = game.db.DAMAGE_TYPES.find(my_type);
    parts << qsf("Your %s x%.2f",
                 dt == game.db.DAMAGE_TYPES.end() ? "Blunt" : dt->second.name.c_str(), mine);
    Label* res = UI::add(col, UI::lbl(parts.join(DOT), UI::TINY,
                                      mine > 1.0   ? UI::GREEN
                                      : mine < 1.0 ? UI::ACCENT
                                                   : UI::TEXT,
                                      true));
    res->setObjectName(QStringLiteral("resist_") + qs(c.id));

    const std::string id = c.id;
    Button* eng = UI::add(
        col, UI::btn(
                 qsf("Engage  (HP %d)", whole(st.hp)), [this, id] { engage(id); }, UI::SMALL, 52));
    eng->setObjectName(QStringLiteral("engage_") + qs(c.id));
    UI::accent(eng, colour);
}

void HuntTab::_build_space(QWidget* parent) {
    UI::add(parent, new MissionList(game, shell(), [this] { open_gear_picker("ship"); }));
}

// ---------------------------------------------------------------- engaging

void HuntTab::engage(const std::string& creature_id) {
    const Creature* c = game.hunting.find_creature(creature_id);
    if (!c) return;
    const double hp = game.state().player.hp, max_hp = game.gear.max_hp();
    if (hp < 0.25 * max_hp) {
        const std::string id = creature_id;
        shell().dialog(QStringLiteral("You're badly hurt"),
                       qsf("Health is low (%d / %d). Rest a bit (Health regenerates over time) "
                           "or use a stimpack first.",
                           whole(hp), whole(max_hp)),
                       {{QStringLiteral("Fight anyway"), [this, id] { _start_fight(id); }}});
        return;
    }
    _start_fight(creature_id);
}

void HuntTab::_start_fight(const std::string& creature_id) {
    // The list may have been rolled anew while the question stood open: ask again.
    const Creature* c = game.hunting.find_creature(creature_id);
    if (!c) {
        toast(QStringLiteral("That creature has moved on."));
        return;
    }
    _species = c->species;
    std::unique_ptr<Combat> f = game.hunting.start_fight(creature_id);
    if (!f) {
        toast(QStringLiteral("That creature has moved on."));
        return;
    }
    _drop_fight();
    _fight = std::move(f);
    ++_serial;
    _since_update = 0.0;
    _fight_event = _fight->event.connect([this](const CombatEvent& e) { _on_event(e); });
    _fight_finished = _fight->finished.connect([this](CombatState r) { _on_finished(r); });
    _mode = Mode::FIGHT;
    refresh();
}

void HuntTab::_drop_fight() {
    _fight_event.disconnect();
    _fight_finished.disconnect();
    _fight.reset();
}

// ---------------------------------------------------------------- the fight view

void HuntTab::_build_fight() {
    const Combat& f = *_fight;
    QWidget* head = UI::hbox(this, 10);
    Label* title = UI::add(head, UI::lbl(qsf("%s  L%d%s", f.stats().name.c_str(), f.creature().lvl,
                                             f.stats().elite ? "  ELITE" : ""),
                                         28, UI::ACCENT));
    title->setObjectName(QStringLiteral("fight_title"));
    UI::expand(title);
    _c_hp_text = UI::add(head, right_aligned(UI::lbl({}, UI::SMALL)));
    _c_hp_text->setObjectName(QStringLiteral("creature_hp"));
    _c_hp_bar = UI::add(this, UI::stat_bar(1, -1, UI::RED, 16));

    const Item w = game.gear.weapon();
    if (game.gear.weapon_dtype(w) == "stun") {
        _stun_bar = UI::add(this, UI::stat_bar(0, -1, _stun_color(), 10));
        _stun_bar->setObjectName(QStringLiteral("stun_bar"));
    }
    const double mult = f.resist_mult(game.gear.weapon_dtype(w));
    Label* wl = UI::add(this, UI::lbl(QStringLiteral("Your weapon: ") + _weapon_type_text(w) + DOT +
                                          qsf("x%.2f vs this creature", mult),
                                      UI::TINY,
                                      mult > 1.0   ? UI::GREEN
                                      : mult < 1.0 ? UI::ACCENT
                                                   : UI::DIM));
    wl->setObjectName(QStringLiteral("weapon_line"));

    _arena = UI::add(this, new Arena(game.db), 1);
    _arena->setMinimumHeight(UI::px(420));
    _arena->set_species(_species);
    _arena->set_weapon_speed(f.fighter().weapon.speed);
    if (auto it = game.db.PLANETS.find(game.world.planet()); it != game.db.PLANETS.end())
        _arena->set_tint(QColor(qs(it->second.tint)));
    _arena->set_dead(!f.on() && f.state() == CombatState::won && !f.subdued());

    Panel* log_card = UI::card(this);
    log_card->setMinimumHeight(UI::px(150));
    _log = UI::add(log_card, UI::lbl({}, UI::TINY, UI::TEXT, true));
    _log->setObjectName(QStringLiteral("fight_log"));
    _log->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    static_cast<QBoxLayout*>(log_card->layout())->addStretch(1);

    QWidget* pools = UI::hbox(this, 14);
    QWidget* hp = UI::vbox(pools, 4);
    _hp_text = UI::add(hp, UI::lbl({}, UI::TINY));
    _hp_bar = UI::add(hp, UI::stat_bar(0, -1, UI::RED, 12));
    QWidget* ap = UI::vbox(pools, 4);
    _ap_text = UI::add(ap, UI::lbl({}, UI::TINY));
    _ap_bar = UI::add(ap, UI::stat_bar(0, -1, UI::ACCENT, 12));
    UI::expand(hp);
    UI::expand(ap);
    _swing_bar = UI::add(this, UI::stat_bar(0, -1, UI::TEAL, 5));
    _swing_bar->setObjectName(QStringLiteral("swing_bar"));

    _b_power =
        action_button(qsf("Power Strike\n%d AP", int(Combat::POWER_COST)), UI::ACCENT, [this] {
            if (_fight) _fight->power_shot();
            _update_fight();
        });
    _b_aimed = action_button(qsf("Aimed Shot\n%d AP", int(Combat::AIMED_COST)), UI::TEAL, [this] {
        if (_fight) _fight->aimed_shot();
        _update_fight();
    });
    _b_stim = action_button(QStringLiteral("Stimpack"), UI::GREEN, [this] {
        if (_fight) _fight->use_stim();
        _update_fight();
    });
    _b_eat = action_button(QStringLiteral("Eat"), GameLook::FOOD_ORANGE, [this] {
        if (_fight) _fight->eat();
        _update_fight();
    });
    _b_flee = action_button(QStringLiteral("Flee"), UI::RED, [this] {
        if (_fight) _fight->flee();
        _update_fight();
    });
    _b_power->setObjectName(QStringLiteral("power"));
    _b_aimed->setObjectName(QStringLiteral("aimed"));
    _b_stim->setObjectName(QStringLiteral("stim"));
    _b_eat->setObjectName(QStringLiteral("eat"));
    _b_flee->setObjectName(QStringLiteral("flee"));
    even_row(this, {_b_power, _b_aimed});
    even_row(this, {_b_stim, _b_eat, _b_flee});

    _fill_log();
    _update_fight();
}

void HuntTab::_update_fight() {
    if (!_fight || !_c_hp_bar) return;
    const Combat& f = *_fight;
    const double full = f.stats().hp;
    QString text = qsf("%d / %d", whole(f.hp()), whole(full));
    _c_hp_bar->set_value(full > 0 ? f.hp() / full : 0.0);
    if (_stun_bar) {
        const double frac = f.stun_max() > 0 ? f.stun() / f.stun_max() : 0.0;
        _stun_bar->set_value(frac);
        text += qsf("  stun %d%%", whole(100 * frac));
    }
    _c_hp_text->setText(text);

    _fill_pools();
    const double speed = f.fighter().weapon.speed;
    _swing_bar->set_value(1.0 - std::clamp(speed > 0 ? f.swing_t() / speed : 1.0, 0.0, 1.0));

    _b_power->setEnabled(f.can_power());
    _b_aimed->setEnabled(f.can_aimed());
    auto cooling = [](double cd) { return cd > 0 ? qsf("\n%ds", int(std::ceil(cd))) : QString(); };
    _b_stim->setText(qsf("Stimpack x%d", game.gear.consumable_count("medicine")) +
                     cooling(f.cooldown(Combat::cd_stim)));
    _b_stim->setEnabled(f.can_stim());
    _b_eat->setText(qsf("Eat x%d", game.gear.consumable_count("food")) +
                    cooling(f.cooldown(Combat::cd_eat)));
    _b_eat->setEnabled(f.can_eat());
    _b_flee->setText(qsf("Flee\n%d%%", int(std::lround(f.flee_chance() * 100))));
    _b_flee->setEnabled(f.can_flee());
}

void HuntTab::_fill_log() {
    if (!_log || !_fight) return;
    QStringList lines;
    for (const std::string& l : _fight->log_lines()) lines << qs(l);
    _log->setText(lines.join(u'\n'));
}

void HuntTab::_on_event(const CombatEvent& e) {
    if (e.who == CombatWho::log) {
        _fill_log();
        return;
    }
    if (_arena)
        _arena->hit(e.who == CombatWho::player ? Arena::PLAYER : Arena::CREATURE,
                    QString::fromUtf8(e.text.data(), static_cast<qsizetype>(e.text.size())),
                    _tone_color(e.tone, e.dtype));
}

void HuntTab::_on_finished(CombatState result) {
    if (!_fight) return;
    if (_arena) _arena->set_dead(result == CombatState::won && !_fight->subdued());
    const int serial = _serial;
    QTimer::singleShot(END_DELAY_MS, this, [this, serial] {
        if (serial != _serial || !_fight || _mode != Mode::FIGHT) return;
        if (_fight->state() == CombatState::won && _fight->corpse()) {
            _corpse = *_fight->corpse();
            _drop_fight();
            _mode = Mode::LOOT;
        } else {
            const std::string text = _fight->end_text();
            _drop_fight();
            _mode = Mode::LIST;
            toast(text);
        }
        refresh();
    });
    // The buttons go dim at once, not at the next update.
    QTimer::singleShot(0, this, [this] { _update_fight(); });
}

// ---------------------------------------------------------------- loot

void HuntTab::_build_loot(QWidget* list) {
    const Corpse& c = *_corpse;
    const auto sp_it = game.db.SPECIES.find(c.species);
    const Species* sp = sp_it == game.db.SPECIES.end() ? nullptr : &sp_it->second;
    const QColor colour = c.subdued ? _stun_color() : UI::GREEN;
    Panel* card = UI::card(list, UI::darkened(colour, 0.4));
    card->setObjectName(QStringLiteral("loot_card"));
    UI::add(card, UI::lbl(c.subdued ? QStringLiteral("Subdued!") : QStringLiteral("Victory!"), 30,
                          colour));
    Label* sum =
        UI::add(card, UI::lbl(qsf("%s L%d %s.  +%d Hunter XP   +%lld cr%s",
                                  sp ? sp->name.c_str() : c.species.c_str(), c.lvl,
                                  c.subdued ? "stunned, alive" : "defeated", c.xp,
                                  (long long)c.credits, c.subdued ? "  (capture bounty)" : ""),
                              UI::SMALL, UI::TEXT, true));
    sum->setObjectName(QStringLiteral("loot_summary"));
    if (!c.levelup.empty()) UI::add(card, UI::lbl(qs(c.levelup), UI::SMALL, UI::ACCENT, true));
    auto* art = UI::add(card, new CreatureArt(game.db));
    art->setObjectName(QStringLiteral("loot_art"));
    art->setMinimumSize(UI::px(290), UI::px(200));
    art->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    art->setFixedHeight(UI::px(200));
    art->set_species(c.species);
    art->set_dead(!c.subdued);

    if (c.harvested) {
        UI::add(card, UI::lbl(QStringLiteral("Harvested."), UI::SMALL, UI::DIM));
    } else {
        UI::add(card, UI::lbl(c.subdued ? QStringLiteral("Gently take one resource before it wakes "
                                                         "(half yield):")
                                        : QStringLiteral("Harvest one resource from the corpse:"),
                              UI::SMALL, UI::ACCENT, true));
        static const std::pair<const char*, QColor> kinds[] = {{"meat", UI::RED},
                                                               {"hide", QColor(0xc8, 0xa0, 0x6e)},
                                                               {"bone", QColor(0xcf, 0xd4, 0xda)}};
        for (const auto& [kind, stripe] : kinds) {
            const SpeciesDrop* drop = nullptr;
            if (sp)
                for (const SpeciesDrop& d : sp->drops)
                    if (d.kind == kind) drop = &d;
            if (!drop) continue;
            QString text =
                capitalised(kind) + qsf("  ~%d units", game.hunting.harvest_yield(c, kind));
            if (const ResourceSpawn* spawn = game.hunting.creature_spawn_for(drop->cls)) {
                text += QStringLiteral("\n") + qs(spawn->name) + QStringLiteral(" [") +
                        qs(game.db.class_name_of(drop->cls)) + QStringLiteral("]");
                text += QStringLiteral("\n") + qs(game.world.attr_line(*spawn));
            }
            const std::string k = kind;
            RowButton* row = UI::add(card, UI::row_btn(
                                               text, [this, k] { harvest(k); }, UI::SMALL, stripe));
            row->setObjectName(QStringLiteral("harvest_") + QString::fromLatin1(kind));
        }
    }
    Button* leave = UI::add(list, UI::btn(
                                      c.harvested ? QStringLiteral("Continue")
                                      : c.subdued ? QStringLiteral("Let it go")
                                                  : QStringLiteral("Leave corpse"),
                                      [this] { leave_corpse(); }, UI::SMALL, 56));
    leave->setObjectName(QStringLiteral("leave_corpse"));
}

void HuntTab::harvest(const std::string& kind) {
    if (!_corpse) return;
    toast(game.hunting.harvest_corpse(*_corpse, kind));
    // A refused harvest (nothing of that class to take it into) keeps the corpse for another try.
    if (_corpse && _corpse->harvested) leave_corpse();
}

void HuntTab::leave_corpse() {
    _corpse.reset();
    _drop_fight();
    _mode = Mode::LIST;
    refresh();
}

// ---------------------------------------------------------------- pickers

void HuntTab::open_gear_picker(const std::string& slot) {
    const QString word = qs(slot);
    const std::string worn = [&] {
        auto it = game.state().equip.find(slot);
        return it == game.state().equip.end() ? std::string() : it->second;
    }();
    std::vector<PickOption> options;
    bool wearing = false;
    for (const Item& it : game.state().items) {
        if (it.kind != slot) continue;
        const bool on = it.uid == worn;
        wearing = wearing || on;
        options.push_back({qsf("%s%s  Q%d\n", it.name.c_str(), on ? "  (equipped)" : "",
                               int(std::lround(it.quality * 100))) +
                               qs(game.crafting.item_stats_text(it)),
                           qs(it.uid), on});
    }
    if (slot != "weapon" && wearing)
        options.push_back({QStringLiteral("Unequip ") + word, QString()});
    shell().pick(
        QStringLiteral("Equip ") + word, options,
        [this, slot](const QVariant& v) {
            const std::string uid = v.toString().toStdString();
            if (uid.empty()) {
                game.gear.unequip(slot);
            } else {
                toast(game.gear.equip(uid));
            }
        },
        qsf("No %s in stores. Craft one (Craft tab) or buy one in Market.", slot.c_str()));
}

void HuntTab::open_armor() {
    QWidget* stack = shell().open_modal(QStringLiteral("Armor"));
    if (!stack) return;
    Panel* summary = UI::card(stack, GameLook::ARMOR_BLUE);
    UI::add(summary, UI::lbl(_armor_summary(), UI::SMALL, UI::ACCENT, true));
    UI::add(summary, UI::lbl(QStringLiteral("Pieces stack: each one blocks a share of what gets "
                                            "past the others (max 85%). Helmets add hit chance, "
                                            "gloves damage, pants Health, boots trek speed and "
                                            "flee chance."),
                             UI::TINY, UI::DIM, true));
    QWidget* list = UI::scroll(stack);
    for (const std::string& slot : game.db.ARMOR_SLOTS) {
        const auto info = game.db.ARMOR_SLOT_INFO.find(slot);
        const QString kind_name =
            info == game.db.ARMOR_SLOT_INFO.end() ? qs(slot) : qs(info->second.kind_name);
        const Item piece = game.gear.armor_piece(slot);
        const bool worn = !piece.empty();
        Panel* card = UI::card(list, worn ? GameLook::ARMOR_BLUE : UI::LINE);
        card->setObjectName(QStringLiteral("armor_") + qs(slot));
        QWidget* row = UI::hbox(card, 10);
        QWidget* words = UI::vbox(row, 2);
        UI::add(words, UI::kicker(kind_name));
        if (worn) {
            UI::add(words, UI::lbl(qsf("%s  Q%d", piece.name.c_str(),
                                       int(std::lround(piece.quality * 100))),
                                   UI::SMALL));
            UI::add(words,
                    UI::lbl(qs(game.crafting.item_stats_text(piece)), UI::TINY, UI::DIM, true));
        } else {
            UI::add(words, UI::lbl(QStringLiteral("Empty"), UI::SMALL, UI::DIM));
        }
        UI::expand(words);
        UI::add(row, UI::btn(
                         QStringLiteral("Change"), [this, slot] { open_armor_picker(slot); },
                         UI::TINY, 48));
    }
}

void HuntTab::open_armor_picker(const std::string& slot) {
    const auto info = game.db.ARMOR_SLOT_INFO.find(slot);
    const std::string kind_name =
        info == game.db.ARMOR_SLOT_INFO.end() ? slot : info->second.kind_name;
    const Item worn = game.gear.armor_piece(slot);
    std::vector<PickOption> options;
    for (const Item& it : game.state().items) {
        if (it.kind != "armor" || (it.slot.empty() ? std::string("chest") : it.slot) != slot)
            continue;
        const bool on = !worn.empty() && it.uid == worn.uid;
        options.push_back({qsf("%s%s  Q%d\n", it.name.c_str(), on ? "  (equipped)" : "",
                               int(std::lround(it.quality * 100))) +
                               qs(game.crafting.item_stats_text(it)),
                           qs(it.uid), on});
    }
    if (!worn.empty()) options.push_back({QStringLiteral("Unequip"), QString()});
    QString lower = qs(kind_name).toLower();
    shell().pick(
        qs(kind_name), options,
        [this, slot](const QVariant& v) {
            const std::string uid = v.toString().toStdString();
            if (uid.empty())
                game.gear.unequip(game.gear.armor_key(slot));
            else
                toast(game.gear.equip(uid));
            open_armor();
        },
        QStringLiteral("No %1 in stores. Craft some in Craft > Armor.").arg(lower));
}
