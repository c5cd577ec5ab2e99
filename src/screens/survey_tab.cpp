#include "screens/survey_tab.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kit/game_look.h"
#include "kit/shell.h"
#include "kit/ui.h"
#include "model/formats.h"
#include "model/game.h"
#include "screens/guide_card.h"
#include "screens/survey_map.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// The position line under the map while a spawn is selected: the reading here and the way to the
// peak, then what the surroundings do to deposits.
QString reading_text(double conc) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Here: %.1f%%", conc);
    return QString::fromLatin1(buf);
}

QString peak_text(int best, int metres, const QString& direction) {
    return QStringLiteral("  |  Peak %1% %2m %3").arg(best).arg(metres).arg(direction);
}

QString in_town_text(const QString& town) {
    return QStringLiteral(
               "Inside %1 - no harvesters in town. Deposits here are a fraction of the wilds.")
        .arg(town);
}

QString near_town_text(const QString& town, int strength) {
    return QStringLiteral("Near %1: deposits at %2% strength. Head farther out for richer ground.")
        .arg(town)
        .arg(strength);
}

QString wilds_text(const QString& where) {
    return where + QStringLiteral(" - untouched wilds, full-strength deposits.");
}

}  // namespace

SurveyTab::SurveyTab(Game& g, Shell& shell)
    : TabBase(g, shell, QStringLiteral("Survey")), _generation(g.generation()) {
    watch = {Change::spawns,   Change::planet, Change::harvesters,
             Change::location, Change::equip,  Change::settings};
    _timer.setInterval(static_cast<int>(SAMPLE_SECONDS * 1000));
    connect(&_timer, &QTimer::timeout, this, [this] { _beat(); });
    connect(&_walk, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (_map) {
            const QPointF p = v.toPointF();
            _map->set_player({p.x(), p.y()});
        }
    });
    connect(&_walk, &QVariantAnimation::finished, this, [this] { _end_walk(); });
}

SurveyTab::~SurveyTab() {
    // The walk's finish must not reach a tab that is going away.
    _walk.disconnect(this);
    _walk.stop();
}

// ---------------------------------------------------------------- notices

void SurveyTab::on_changed(Change kind) {
    if (kind == Change::xp) {
        // Experience comes with every sample; only a level that opens a range changes the tab.
        if (game.world.survey_ranges().size() != _ranges_seen) TabBase::on_changed(Change::all);
        return;
    }
    if (kind == Change::all && game.generation() != _generation) {
        // A new game: the selected id may now name some other deposit, or none.
        _generation = game.generation();
        stop_sampling();
        _cancel_walk();
        _selected.clear();
        _log.clear();
    }
    if (kind == Change::planet) {
        // Whether or not the tab is on screen: nothing selected here exists on the new planet.
        stop_sampling();
        _cancel_walk();
        _selected.clear();
    }
    if (kind == Change::location) {
        if (_own_location) return;
        // Moved by other means (a shuttle, a trek): a walk under way would land on stale ground.
        _cancel_walk();
    }
    TabBase::on_changed(kind);
}

// ---------------------------------------------------------------- building

void SurveyTab::build() {
    const DB& db = game.db;
    // A selection the map can no longer show (its deposit ended) goes; one it can (a trek has
    // only moved the player, and forgotten the grid of the old place) is surveyed again below.
    if (const ResourceSpawn* sel = _selected.empty() ? nullptr : game.world.find_spawn(_selected);
        !_selected.empty() &&
        (!sel || !game.world.is_active(*sel) || sel->planet != game.world.planet())) {
        _selected.clear();
        stop_sampling();
    }
    const std::vector<int> ranges = game.world.survey_ranges();
    _ranges_seen = ranges.size();
    if (!ranges.empty() && std::find(ranges.begin(), ranges.end(), _range) == ranges.end())
        _range = ranges.back();

    // On a short or narrow phone the controls give up a little height and width to the map. The
    // tab's size is read in design units, so the choice is the same at every scale.
    const double units_w = width() / UI::scale(), units_h = height() / UI::scale();
    const bool narrow = width() > 0 && units_w < 560;
    const bool compact = height() > 0 && units_h < 760;
    const int row_h = compact ? UI::BUTTON_SLIM : UI::BUTTON_PAGE;

    // A wide window puts the list, the range and the actions beside the map, which takes the
    // tab's height; a portrait one stacks them, sharing the height (_share_height).
    const bool wide = UI::wide();
    QWidget* left = this;
    QWidget* right = this;
    if (wide) {
        QWidget* row = UI::hbox(this, 24);
        static_cast<QBoxLayout*>(layout())->setStretchFactor(row, 1);
        left = UI::expand(UI::vbox(row, 10));
        right = UI::vbox(row, 10);
        static_cast<QBoxLayout*>(row->layout())->setStretchFactor(left, 1);
    }

    _guide = nullptr;
    if (GuideCard::wanted(game)) _guide = UI::add(left, new GuideCard(game, shell()));

    QWidget* tools = UI::hbox(left, narrow ? 4 : 6);
    for (const std::string& t : db.TOOL_ORDER) {
        auto it = db.TOOLS.find(t);
        if (it == db.TOOLS.end()) continue;
        Button* b = UI::btn(
            qs(it->second.short_name), [this, t] { select_tool(t); }, narrow ? UI::TINY : UI::SMALL,
            row_h);
        b->setObjectName(QStringLiteral("tool_") + qs(t));
        if (t == _tool) UI::accent(b, GameLook::tool_color(db, t));
        // Six buttons share a phone's width: narrow side margins keep "FLORA" whole.
        for (int st = 0; st < Button::state_count; ++st) {
            BoxStyle f = b->face(Button::State(st));
            f.margin_left = f.margin_right = UI::px(4);
            b->set_face(Button::State(st), f);
        }
        UI::add(tools, UI::expand(b), 1);
    }

    _count = UI::add(left, UI::kicker({}));
    _count->setObjectName(QStringLiteral("deposit_count"));
    _list = make_scroll(left);
    if (QScrollArea* area = scroll_area()) {
        // The list and the map share what the other parts leave (_share_height); beside the
        // map the list takes what the column leaves.
        static_cast<QBoxLayout*>(left->layout())->setStretchFactor(area, wide ? 1 : 0);
        // A list that holds more than it shows says so with a bar that can be seen.
        area->verticalScrollBar()->setStyleSheet(
            QStringLiteral(
                "QScrollBar:vertical { background: rgba(36,54,76,90); width: %1px; margin: 0; "
                "border-radius: %2px; }"
                "QScrollBar::handle:vertical { background: rgba(129,145,167,230); "
                "border-radius: %2px; min-height: %3px; }"
                "QScrollBar::handle:vertical:pressed { background: #f0a63a; }"
                "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: "
                "transparent; }")
                .arg(UI::px(8))
                .arg(UI::px(4))
                .arg(UI::px(40)));
    }
    _fill_rows();

    _selection = UI::add(left, UI::lbl({}, UI::SMALL, UI::TEXT, true));
    _selection->setObjectName(QStringLiteral("selection_line"));
    _fill_selection();

    QWidget* rrow = UI::hbox(left, 8);
    UI::add(rrow, UI::lbl(QStringLiteral("Range"), UI::SMALL, UI::DIM));
    for (int r : ranges) {
        Button* b = UI::btn(
            QStringLiteral("%1m").arg(r), [this, r] { select_range(r); }, UI::SMALL, row_h);
        b->setObjectName(QStringLiteral("range_%1").arg(r));
        UI::selected(b, r == _range);
        UI::add(rrow, UI::expand(b), 1);
    }

    const Item scanner = game.gear.scanner();
    if (!scanner.empty()) {
        QString line = QStringLiteral("Scanner: ") + qs(scanner.name);
        const std::string stats = game.crafting.item_stats_text(scanner);
        if (!stats.empty()) line += QString::fromUtf8("  \xC2\xB7  ") + qs(stats);
        Label* l = UI::add(left, UI::lbl(line, UI::TINY, UI::CYAN, true));
        l->setObjectName(QStringLiteral("scanner_line"));
    }

    _map = UI::add(right, new SurveyMap, 0);
    _map->setObjectName(QStringLiteral("survey_map"));
    _map->set_tool_color(GameLook::tool_color(db, _tool));
    connect(_map, &SurveyMap::cell_tapped, this, [this](QPointF w) { walk_to({w.x(), w.y()}); });
    if (!_selected.empty())
        _resurvey();
    else
        _map->set_player(game.world.pos());
    if (walking()) {
        const QPointF p = _walk.currentValue().toPointF();
        _map->set_player({p.x(), p.y()});
    }
    _fill_markers();

    _position = UI::add(right, UI::lbl({}, UI::SMALL, UI::TEXT, true));
    _position->setObjectName(QStringLiteral("position_line"));
    // The line keeps the room of its tallest reading, so its first line stays put.
    _position->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _fill_position();

    QWidget* actions = UI::hbox(left, 10);
    _sample_btn = UI::add(
        actions,
        UI::btn(
            {}, [this] { toggle_sampling(); }, UI::FONT, compact ? UI::BUTTON_SWITCH : UI::BUTTON),
        1);
    _sample_btn->setObjectName(QStringLiteral("sample_button"));
    _place_btn = UI::add(actions,
                         UI::accent(UI::btn(
                             QStringLiteral("Place Harvester"), [this] { place_harvester(); },
                             UI::FONT, compact ? UI::BUTTON_SWITCH : UI::BUTTON)),
                         1);
    _place_btn->setObjectName(QStringLiteral("place_button"));
    UI::expand(_sample_btn);
    UI::expand(_place_btn);
    _fill_buttons();

    QWidget* log = UI::vbox(left, 2);
    for (auto& l : _log_lines) {
        l = UI::add(log, UI::lbl({}, UI::TINY, UI::DIM));
        l->setMinimumHeight(UI::px(22));
    }
    _fill_log();
    _share_height();
}

int SurveyTab::list_rows_height(int rows) const {
    // One spawn row is a title over one line of attributes.
    const int row = UI::px(22 + (UI::SMALL + 9) + (UI::SMALL + 3));
    return rows * row + std::max(0, rows - 1) * UI::px(10);
}

void SurveyTab::_share_height() {
    QScrollArea* area = scroll_area();
    auto* box = static_cast<QBoxLayout*>(layout());
    const int w = width(), h = height();
    if (!_map || !area || w <= 0 || h <= 0) return;
    if (UI::wide()) {
        // Beside the list: the square map as tall as the tab leaves over the position line, and
        // never more than half the width.
        const int line = _position->heightForWidth(std::max(1, w / 2));
        const int side = std::clamp(h - line - UI::px(10), 0, w / 2);
        _map->setMinimumSize(0, 0);
        _map->setFixedSize(side, side);
        _position->setFixedWidth(side);
        area->setMinimumHeight(0);
        area->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    // Everything but the list and the map takes the height it needs at this width.
    int fixed = 0, parts = 0;
    for (int i = 0; i < box->count(); ++i) {
        QLayoutItem* item = box->itemAt(i);
        QWidget* part = item->widget();
        if (!part || part->isHidden()) continue;
        ++parts;
        if (part == area || part == _map) continue;
        fixed += item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
    }
    const int spare = std::max(0, h - fixed - box->spacing() * std::max(0, parts - 1));
    // Three spawn rows and the map as large as the rest allows (it is square, so never wider
    // than the tab); only when that leaves the map too small to read does the list give up rows.
    // The list shows as many of the live deposits as it can while the map keeps at least half
    // the room (and no less than it needs to be read); it never shows fewer than three rows
    // while the map stays readable.
    const int smallest_map = UI::px(220);
    const int live = std::max(3, int(game.world.active_spawns(game.world.planet(), _tool).size()));
    const int least_map = std::max(UI::px(300), spare / 2);
    int rows = live;
    int map = std::min(w, spare - list_rows_height(rows));
    while (map < least_map && rows > 3) {
        --rows;
        map = std::min(w, spare - list_rows_height(rows));
    }
    while (map < smallest_map && rows > 1) {
        --rows;
        map = std::min(w, spare - list_rows_height(rows));
    }
    map = std::clamp(map, 0, spare);
    // What the square map cannot use goes to the list, which shows more rows.
    const int list = spare - map;
    _map->setMinimumSize(0, 0);
    _map->setFixedHeight(map);
    area->setFixedHeight(list);
}

void SurveyTab::_fill_rows() {
    if (!_list) return;
    UI::clear(_list);
    const DB& db = game.db;
    const std::vector<ResourceSpawn> live = game.world.active_spawns(game.world.planet(), _tool);
    if (_count) _count->setText(QString::fromUtf8("Deposits  \xC2\xB7  %1 live").arg(live.size()));
    _next_end = std::numeric_limits<double>::infinity();
    for (const ResourceSpawn& sp : live) _next_end = std::min(_next_end, sp.end);
    if (live.empty()) {
        auto it = db.TOOLS.find(_tool);
        const QString name = it == db.TOOLS.end() ? qs(_tool) : qs(it->second.name).toLower();
        UI::add(
            _list,
            UI::lbl(QStringLiteral("No %1 resources in spawn on this planet right now.").arg(name),
                    UI::SMALL, UI::DIM, true));
        return;
    }
    const double now = game.gt();
    for (const ResourceSpawn& sp : live) {
        auto oq_it = sp.attrs.find("OQ");
        const int oq = oq_it == sp.attrs.end() ? 0 : oq_it->second;
        const bool fresh = now - sp.start < NEW_SPAWN_SECONDS;
        const QString text =
            QStringLiteral("%1  [%2]%3   %4 left\n%5")
                .arg(qs(sp.name), qs(db.class_name_of(sp.cls)),
                     fresh ? QStringLiteral("  NEW") : QString(), qs(Game::fmt_time(sp.end - now)),
                     qs(game.world.attr_line(sp)));
        const std::string id = sp.id;
        RowButton* row = UI::row_btn(
            text, [this, id] { select_spawn(id); }, UI::SMALL,
            GameLook::quality_color(oq / 1000.0));
        row->setObjectName(QStringLiteral("spawn_") + qs(sp.id));
        if (sp.id == _selected) {
            UI::accent(row, UI::TEAL);
        } else if (oq >= 800) {
            row->set_text_color(Button::normal, UI::ACCENT);
            row->set_text_color(Button::hover, UI::ACCENT);
        }
        UI::add(_list, row);
    }
    _show_selected_row();
}

void SurveyTab::_show_selected_row() {
    if (_selected.empty() || !_list) return;
    QPointer<QWidget> list = _list;
    const QString name = QStringLiteral("spawn_") + qs(_selected);
    // The new rows have no place until the list is laid out, at the end of the frame.
    QTimer::singleShot(0, this, [this, list, name] {
        QScrollArea* area = scroll_area();
        if (!list || !area) return;
        if (list->layout()) list->layout()->activate();
        if (QWidget* row = list->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
            area->ensureWidgetVisible(row, 0, UI::px(4));
    });
}

void SurveyTab::_refill_list() {
    const std::vector<ResourceSpawn> live = game.world.active_spawns(game.world.planet(), _tool);
    const bool still = std::any_of(live.begin(), live.end(),
                                   [&](const ResourceSpawn& sp) { return sp.id == _selected; });
    if (!_selected.empty() && !still) {
        // The selected spawn has ended: its grid, figures and buttons all go.
        _selected.clear();
        stop_sampling();
        refresh();
        return;
    }
    _fill_rows();
}

void SurveyTab::_fill_selection() {
    if (!_selection) return;
    // The line keeps the room of the longest deposit it may name, for the map's sake.
    QStringList reserve;
    for (const ResourceSpawn& live : game.world.active_spawns(game.world.planet(), _tool))
        reserve << qs(live.name) + QStringLiteral(" - ") + qs(game.db.class_path(live.cls));
    _selection->set_reserve(reserve);
    const ResourceSpawn* sp = _selected.empty() ? nullptr : game.world.find_spawn(_selected);
    if (!sp) {
        _selection->setText(QStringLiteral("Pick a resource above to survey it."));
        _selection->set_color(UI::DIM);
        return;
    }
    _selection->setText(qs(sp->name) + QStringLiteral(" - ") + qs(game.db.class_path(sp->cls)));
    _selection->set_color(UI::TEXT);
}

QString SurveyTab::position_text() const {
    return _position ? _position->text() : QString();
}

QStringList SurveyTab::_position_reserve() const {
    // While a spawn is selected the line reads "Here: ..." over the surroundings, or "Walking...":
    // it keeps the height of the longest reading it may show on this planet, so that the map
    // above it keeps its size through every walk.
    // The same with nothing selected, so choosing a deposit does not shrink the map.
    const QString head = reading_text(100.0) + peak_text(100, 9999, QStringLiteral("NW"));
    QStringList texts;
    const auto towns = game.db.SETTLEMENTS.find(game.world.planet());
    if (towns != game.db.SETTLEMENTS.end()) {
        // The wilds name the nearest town with a distance and bearing, as far as "99.9 km NW".
        const QString far = QString::fromUtf8("Wilds \xC2\xB7 ") + qs(Game::fmt_dist(99900.0)) +
                            QStringLiteral(" NW of ");
        for (const Settlement& st : towns->second) {
            const QString name = qs(st.name);
            texts << head + u'\n' + in_town_text(name) << head + u'\n' + near_town_text(name, 99)
                  << head + u'\n' + wilds_text(far + name);
        }
    }
    texts << head + u'\n' + wilds_text(qs(game.world.location_text()));
    return texts;
}

void SurveyTab::_fill_position() {
    if (!_position) return;
    _position->set_reserve(_position_reserve());
    if (walking()) {
        const double d = std::hypot(_walk_to.x - _walk_from.x, _walk_to.y - _walk_from.y);
        _position->setText(QStringLiteral("Walking %1m...").arg(static_cast<int>(cut(d))));
        _position->set_color(UI::TEXT);
        return;
    }
    const Vec2 here = game.world.pos();
    const std::string& planet = game.world.planet();
    const ResourceSpawn* sp = _selected.empty() ? nullptr : game.world.find_spawn(_selected);
    if (!sp) {
        auto pl = game.db.PLANETS.find(planet);
        const QString name = pl == game.db.PLANETS.end() ? qs(planet) : qs(pl->second.name);
        _position->setText(QStringLiteral("Position %1, %2 on %3")
                               .arg(static_cast<int>(cut(here.x)))
                               .arg(static_cast<int>(cut(here.y)))
                               .arg(name));
        _position->set_color(UI::TEXT);
        return;
    }

    const double conc = game.world.concentration(*sp, here.x, here.y);
    QString text = reading_text(conc);

    if (_map && _map->has_survey()) {
        const SurveyRecord& rec = _map->survey();
        const int peak = SurveyMap::peak_index(rec.grid);
        const double best = rec.grid[static_cast<std::size_t>(peak)];
        const Vec2 at = _map->cell_world(peak % SurveyMap::N, peak / SurveyMap::N);
        const double d = std::hypot(at.x - here.x, at.y - here.y);
        if (d < 1.0)
            text +=
                QStringLiteral("  |  You're on the peak (%1%)").arg(static_cast<int>(cut(best)));
        else
            text += peak_text(static_cast<int>(cut(best)), static_cast<int>(cut(d)),
                              qs(Game::compass({at.x - here.x, at.y - here.y})));
    }

    text += u'\n';
    if (const Settlement* town = game.world.settlement_here()) {
        text += in_town_text(qs(town->name));
    } else {
        const double civ = game.world.civ_factor(planet, here.x, here.y);
        const World::NearestSettlement near = game.world.nearest_settlement(planet, here);
        if (civ < 0.95 && near.st)
            text +=
                near_town_text(qs(near.st->name), static_cast<int>(round_half_away(civ * 100.0)));
        else
            text += wilds_text(qs(game.world.location_text()));
    }
    _position->setText(text);
    _position->set_color(conc > 15 ? UI::lightened(SurveyMap::heat(conc), 0.35) : UI::TEXT);
}

void SurveyTab::_fill_buttons() {
    const bool has = !_selected.empty();
    if (_sample_btn) {
        _sample_btn->setText(_sampling ? QStringLiteral("Stop Sampling")
                                       : QStringLiteral("Sample"));
        _sample_btn->reset_faces();
        if (_sampling) UI::accent(_sample_btn, UI::TEAL);
        _sample_btn->setEnabled(has);
    }
    if (_place_btn) _place_btn->setEnabled(has);
}

void SurveyTab::_fill_log() {
    for (std::size_t i = 0; i < 2; ++i) {
        if (!_log_lines[i]) continue;
        _log_lines[i]->setText(i < _log.size() ? _log[i] : QString());
        _log_lines[i]->set_color(i == 0 ? UI::lightened(UI::DIM, 0.25) : UI::DIM);
    }
}

void SurveyTab::_fill_markers() {
    if (!_map) return;
    std::vector<SurveyMap::Marker> marks;
    for (const Harvester& h : game.state().harvesters) {
        if (h.planet != game.world.planet()) continue;
        marks.push_back({{h.x, h.y}, GameLook::tool_color(game.db, h.tool), qs(h.name)});
    }
    _map->set_markers(std::move(marks));
}

void SurveyTab::_resurvey() {
    if (!_map) return;
    const SurveyRecord rec =
        _selected.empty() ? SurveyRecord{} : game.world.survey(_selected, _range);
    _map->set_survey(rec);
    _map->set_player(game.world.pos());
}

// ---------------------------------------------------------------- actions

void SurveyTab::select_tool(const std::string& tool) {
    _tool = tool;
    _selected.clear();
    stop_sampling();
    game.world.clear_survey();
    refresh();
}

void SurveyTab::select_range(int range) {
    _range = range;
    if (!_selected.empty()) game.world.survey(_selected, _range);
    refresh();
}

void SurveyTab::select_spawn(const std::string& id) {
    if (id != _selected) stop_sampling();
    _selected = id;
    _fill_rows();
    _fill_selection();
    _resurvey();
    _fill_position();
    _fill_buttons();
    // The selection and position lines may now take another number of lines.
    _share_height();
}

double SurveyTab::walk_seconds_for(double metres) {
    return std::clamp(metres / 1200.0, 0.35, 2.5);
}

void SurveyTab::walk_to(Vec2 target) {
    if (walking() || !_map || !_map->has_survey()) return;
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) return;
    _walk_from = game.world.pos();
    _walk_to = target;
    _walk_seconds = walk_seconds_for(std::hypot(target.x - _walk_from.x, target.y - _walk_from.y));
    _walk.setStartValue(QPointF(_walk_from.x, _walk_from.y));
    _walk.setEndValue(QPointF(target.x, target.y));
    _walk.setDuration(static_cast<int>(std::lround(_walk_seconds * 1000.0)));
    _walk.start();
    _fill_position();
}

void SurveyTab::_end_walk() {
    // A walk cut short (a new planet) stops without arriving.
    if (_walk.currentTime() < _walk.duration()) return;
    // The top bar and the tabs that show where the player stands follow the walk; this tab draws
    // it itself below.
    _own_location = true;
    game.world.walk_to(_walk_to);
    _own_location = false;
    if (!_selected.empty()) _resurvey();
    if (_map) _map->set_player(game.world.pos());
    _fill_position();
}

void SurveyTab::_cancel_walk() {
    if (!walking()) return;
    _walk.stop();
    if (_map) _map->set_player(game.world.pos());
    _fill_position();
}

void SurveyTab::toggle_sampling() {
    if (_sampling)
        stop_sampling();
    else
        _start_sampling();
}

void SurveyTab::_start_sampling() {
    if (_selected.empty()) return;
    _sampling = true;
    _push_log(QStringLiteral("Sampling... (repeats every 3s)"));
    _fill_buttons();
    _sample_once();
    if (_sampling) _timer.start();
}

void SurveyTab::stop_sampling() {
    _timer.stop();
    if (!_sampling) return;
    _sampling = false;
    _fill_buttons();
}

void SurveyTab::_beat() {
    if (!_sampling || _selected.empty() || walking()) return;
    _sample_once();
}

void SurveyTab::_sample_once() {
    const Result r = game.world.sample(_selected);
    _push_log(qs(r.text));
    // A failed try goes on; a refusal (gone, too thin here) would only repeat itself.
    if (r.refused()) stop_sampling();
}

void SurveyTab::_push_log(const QString& line) {
    _log.insert(_log.begin(), line);
    if (_log.size() > 2) _log.resize(2);
    _fill_log();
}

bool SurveyTab::go_back() {
    if (!_sampling) return false;
    stop_sampling();
    return true;
}

void SurveyTab::tick() {
    // A deposit that ends leaves the list (and the selection) at once; the times left are
    // brought up to date every so often.
    if (++_ticks % REFILL_TICKS == 0 || game.gt() >= _next_end) _refill_list();
    // The guide follows the state (a first sample, a harvester placed elsewhere): its next step
    // may take another number of lines, which the map gives or takes.
    if (_guide) {
        if (!GuideCard::wanted(game))
            refresh();
        else if (_guide->update_text())
            _share_height();
    }
}

void SurveyTab::place_harvester() {
    const ResourceSpawn* sp = _selected.empty() ? nullptr : game.world.find_spawn(_selected);
    if (!sp) return;
    const Vec2 here = game.world.pos();
    const double conc = game.world.concentration(*sp, here.x, here.y);
    const std::string tool = game.db.tool_of(sp->cls);
    const std::string spawn_id = sp->id;
    char title[160];
    std::snprintf(title, sizeof title, "Place on %s (%.1f%%)", sp->name.c_str(), conc);

    std::vector<PickOption> options;
    for (const Item& it : game.harvesting.harvester_items(tool)) {
        char line[160];
        std::snprintf(line, sizeof line, "BER %d  Hopper %d  ->  ~%.0f units/hr here", it.ber,
                      it.hopper_cap, Harvesting::extraction_rate(it.ber, conc));
        options.push_back({QStringLiteral("%1  x%2\n%3")
                               .arg(qs(it.name))
                               .arg(it.count)
                               .arg(QString::fromLatin1(line)),
                           QVariant(qs(it.uid))});
    }
    auto t = game.db.TOOLS.find(tool);
    const QString harvester =
        t == game.db.TOOLS.end() ? QStringLiteral("harvester") : qs(t->second.harvester);
    shell().pick(
        QString::fromUtf8(title), options,
        [this, spawn_id](const QVariant& uid) {
            toast(game.harvesting.deploy_harvester(uid.toString().toStdString(), spawn_id));
        },
        QStringLiteral("You have no %1. Buy one in Market or craft one (%2).")
            .arg(harvester, GameLook::taught_by(game.db, "harv_" + tool)));
}
