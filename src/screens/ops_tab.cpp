/*
 * Shows harvesters and factories as cards and runs the player's actions on them through pickers
 * and dialogs. build() lays out the list: harvester cards come from a column that makes them near
 * the view, factory cards from slots that deferred passes fill. Each finished card leaves pointers
 * to its changing labels and bars in _live or _factory_live, and tick() normally rewrites just
 * those. Two signatures taken at build time tell when that is not enough and the cards or chips
 * themselves must be built anew. Actions report through a toast and then call tick(), so the
 * figures follow at once.
 */
#include "screens/ops_tab.h"

#include <QBoxLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "kit/game_look.h"
#include "kit/lazy_column.h"
#include "kit/shell.h"
#include "model/formats.h"
#include "model/game.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Colours for the filter chips, by flag. The status line on a card does not use them but picks its
// own in _fill(). A key that is not listed comes out dim.
QColor status_color(const std::string& key) {
    if (key == "operating") return UI::GREEN;
    if (key == "maint") return UI::ORANGE;
    if (key == "power") return QColor(0xe3, 0xd0, 0x46);
    if (key == "full") return UI::TEAL;
    if (key == "depleted") return UI::RED;
    return UI::DIM;
}

bool has_flag(const std::vector<std::string>& flags, const std::string& key) {
    return std::find(flags.begin(), flags.end(), key) != flags.end();
}

}  // namespace

// One text for three uses: measuring the button rows, reserving room on the Empty button, and the
// caption itself. If they differed, the caption could outgrow the room kept for it.
const QString OpsTab::EMPTY_PICKUP = QStringLiteral("Empty + Pick up");

// The choices of the service dialog, in game hours. The first is a marker and not a length of
// time; open_service() recognises such an entry by its being negative. The list is made on the
// first call and the same one is returned from then on.
const std::vector<double>& OpsTab::SERVICE_SPANS() {
    static const std::vector<double> spans{Harvesting::UNTIL_DEPLETED, 6, 24, 72, 168};
    return spans;
}

OpsTab::OpsTab(Game& g, Shell& shell) : TabBase(g, shell, QStringLiteral("Ops")) {
    // Planet is among these because the order of the cards depends on it: harvesters on the
    // player's planet are listed first.
    watch = {Change::harvesters, Change::factories, Change::blueprints,
             Change::planet,     Change::location,  Change::settings};
}

// ---------------------------------------------------------------- filters and figures

bool OpsTab::_passes(const Harvester& h, const std::string& tool, const std::string& status) const {
    // Both filters must agree, and "all" switches one off. A harvester can carry several flags and
    // passes if the wanted one is among them, so one with both "maint" and "power" is counted
    // under both chips, and the status counts can add up to more than the count of "All".
    if (tool != "all" && h.tool != tool) return false;
    return status == "all" || has_flag(game.harvesting.harvester_flags(h), status);
}

// Puts the flags of all harvesters into one string, in the order of the state: commas within a
// harvester, a bar between two. One with "maint" and "power" followed by one with "full" gives
// "maint,power|full". tick() compares it with the string of the last build to see whether any chip
// count or filter result may have changed.
std::string OpsTab::flag_signature() const {
    std::string sig;
    // Needed because the string can still be empty after the first harvester. If that one has no
    // flags and the second is "full", the result must be "|full"; a test for an empty string would
    // leave the bar out.
    bool first = true;
    for (const Harvester& h : game.state().harvesters) {
        if (!first) sig += '|';
        first = false;
        bool inner = false;
        for (const std::string& f : game.harvesting.harvester_flags(h)) {
            if (inner) sig += ',';
            inner = true;
            sig += f;
        }
    }
    return sig;
}

// Game hours become game seconds first, since that is what real_seconds() is given, and the text
// shows the time that passes for the player.
QString OpsTab::real_time(double game_hours) const {
    return qs(Game::fmt_time(game.real_seconds(game_hours * 3600.0)));
}

// Names what a factory card fixes when it is built: the factory, its blueprint id and the
// blueprint's name. _fill_factory() does not rewrite the name on the card, so a change of any of
// these needs a rebuild, and on_changed() finds it by comparing this string.
std::string OpsTab::factory_signature() const {
    std::string sig;
    for (const Factory& f : game.state().factories) {
        // An empty string is a good enough test for the first factory here, because each one adds
        // its two separators whatever its fields hold.
        if (!sig.empty()) sig += '|';
        sig += f.uid;
        sig += '\x1f';
        sig += f.bp;
        sig += '\x1f';
        // An id that finds no blueprint adds nothing, so the signature also changes when that
        // blueprint appears or goes.
        if (const Blueprint* bp = f.bp.empty() ? nullptr : game.crafting.find_blueprint(f.bp))
            sig += bp->name;
    }
    return sig;
}

void OpsTab::on_changed(Change kind) {
    // A factory step announces "factories" whenever an item is made, and a new blueprint
    // announces "blueprints": while the cards stand for the same factories and blueprints, only
    // their figures are behind.
    if ((kind == Change::factories || kind == Change::blueprints) && !dirty &&
        factory_signature() == _factory_signature) {
        // Reached only while the tab is not dirty and the signature still matches. Everything else
        // goes to the base class below, as a dirty tab is due for more than new figures.
        _update_factories();
        return;
    }
    TabBase::on_changed(kind);
}

// Sets both filters at once. A chip changes one of them by passing the other's current value
// along, and the values are stored before refresh() because the rebuild reads them.
void OpsTab::set_filters(const std::string& tool, const std::string& status) {
    _tool = tool;
    _status = status;
    refresh();
}

// ---------------------------------------------------------------- building

int OpsTab::_card_inner_width(bool tinted) const {
    // The list's width less room for its scroll bar, less the card's border and margins.
    const int list = width() - UI::px(12);
    // A tinted card gives up UI::px(5) + 1 to its borders, a plain one 2. Where UI::px() leaves
    // numbers unchanged and the tab is 400 wide, the list has 388, which leaves 350 inside a
    // tinted card and 354 inside a plain one.
    return list - 2 * UI::px(16) - (tinted ? UI::px(5) + 1 : 2);
}

int OpsTab::_card_button_rows() const {
    // The fullest card: a powered harvester whose hopper would also pack it up.
    std::vector<int> widths;
    for (const QString& caption : {EMPTY_PICKUP, QStringLiteral("Power"), QStringLiteral("Maint"),
                                   QStringLiteral("On/Off"), QStringLiteral("More")}) {
        // A button that is never shown, there only to be asked for its size. It needs the same
        // font as the real ones, or the widths would not match theirs.
        Button probe(caption);
        probe.setFont(UI::bold_font(UI::TINY));
        widths.push_back(probe.sizeHint().width());
    }
    // The spacing of 6 and the false must equal what _build_card() passes to UI::button_rows();
    // otherwise the rows counted here would not be the rows laid out there.
    return UI::rows_needed(widths, _card_inner_width(true), 6, false);
}

void OpsTab::build() {
    // The entries point at the cards of the build before. They go first, because every card adds
    // its own entry when it is made, and the column makes cards long after this method has
    // returned.
    _live.clear();
    _harvester_rows = nullptr;
    _button_rows = _card_button_rows();
    // Taken from the same state that the chips below are counted from, so that tick() notices the
    // first change after this build.
    _signature = flag_signature();
    const auto& hs = game.state().harvesters;
    // The cards are put together off screen and shown at once: every widget added to a shown
    // stack would post its own events and relayout its parents, which with hundreds of cards
    // costs many frames.
    QWidget* list = UI::vbox(nullptr, 10);

    QWidget* harvesters_head = UI::header(list, QStringLiteral("Harvesters"),
                                          QStringLiteral("%1 deployed").arg(hs.size()));
    UI::header_action(harvesters_head, QStringLiteral("Statistics"), [this] {
        shell().open_statistics();
    })->setObjectName(QStringLiteral("ops_statistics"));
    if (hs.empty()) {
        UI::add(list, UI::lbl(QStringLiteral("No harvesters deployed. Survey a resource, walk to a "
                                             "hotspot and tap Place Harvester."),
                              UI::SMALL, UI::DIM, true));
    } else {
        Button* svc = UI::btn(
            QString::fromUtf8("Service all  \xC2\xB7  power + maintenance"),
            [this] { open_service(_scope); }, UI::SMALL, UI::BUTTON_PAGE);
        svc->setObjectName(QStringLiteral("service_all"));
        UI::add(list, UI::accent(svc, UI::TEAL));
    }
    // One harvester leaves nothing to narrow down. tick() uses the same limit when it decides
    // whether changed flags call for a rebuild.
    if (hs.size() > 1) _build_filters(list);

    // Harvesters where the player stands come first; each group keeps deployment order.
    std::vector<const Harvester*> shown;
    // These pointers lead into the state's own list and are good only during this build. They
    // serve to filter and order; nothing that runs later keeps one.
    for (const Harvester& h : hs)
        if (_passes(h, _tool, _status)) shown.push_back(&h);
    std::stable_partition(shown.begin(), shown.end(),
                          [&](const Harvester* h) { return h->planet == game.world.planet(); });
    if (!shown.empty()) {
        // Every harvester card has one height: the first is made at once and gives the others
        // theirs, and a card is made only when it comes near the screen.
        _harvester_rows = new LazyColumn(UI::px(10));
        for (const Harvester* h : shown) {
            // Copied for the builder, which runs when the card comes near the view and looks the
            // harvester up again by this id.
            const std::string uid = h->uid;
            _harvester_rows->add(0, [this, uid] { return _make_card(uid); });
        }
        UI::add(list, _harvester_rows.data());
    }

    // A filter can outlast the harvesters it matched, and with one harvester left there is no
    // filter card to change it on. This button gives the player a way back to the full list.
    if (!hs.empty() && shown.empty()) {
        Label* none = UI::add(list, UI::lbl(QStringLiteral("No harvesters match these filters."),
                                            UI::SMALL, UI::DIM, true));
        none->setObjectName(QStringLiteral("no_match"));
        Button* clear = UI::btn(
            QStringLiteral("Clear filters"), [this] { set_filters("all", "all"); }, UI::SMALL,
            UI::BUTTON_CARD);
        clear->setObjectName(QStringLiteral("clear_filters"));
        UI::add(list, clear);
    }

    UI::spacer(list, 18);
    _build_factories(list);
    _update();
    UI::add(make_scroll(this), list);
    // Set before the event filter is installed, as eventFilter() recognises the list by this
    // pointer.
    _list = list;
    // The list is resized when it is laid out and whenever a filled card changes its height:
    // then the factory slots have their places.
    list->installEventFilter(this);
    // Scrolling brings new slots into view, and a changed range means that the list has grown or
    // shrunk. One pass is also queued directly, because a list short enough to fit may cause
    // neither signal.
    if (QScrollArea* area = scroll_area()) {
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &OpsTab::_queue_fill);
        connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &OpsTab::_queue_fill);
        _queue_fill();
        if (_harvester_rows) _harvester_rows->follow(area, [this] { return pending_offset(); });
    }
}

// Gathers any number of requests into one pass on the next turn of the event loop, when pending
// layout work has had its chance. The timer is tied to this tab, so the call is dropped if the tab
// is destroyed before it fires.
void OpsTab::_queue_fill() {
    if (_fill_queued) return;
    _fill_queued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the pass and not after it, because _fill_pass() may ask for another one,
        // and that request would be lost while the flag was still up.
        _fill_queued = false;
        _fill_pass();
    });
}

bool OpsTab::eventFilter(QObject* watched, QEvent* event) {
    // Only listens: the event goes on to the base class, whose answer is returned, so the list
    // still handles its own resize.
    if (watched == _list && event->type() == QEvent::Resize) _queue_fill();
    return TabBase::eventFilter(watched, event);
}

// Builds the two groups of chips. The number on each chip says how many cards would be shown if it
// were pressed, with the other filter left as it is: while the status is "full", the type chips
// count full harvesters only.
void OpsTab::_build_filters(QWidget* parent) {
    const DB& db = game.db;
    const auto& hs = game.state().harvesters;
    Panel* card = UI::card(parent);
    card->setObjectName(QStringLiteral("filter_card"));

    // A chosen chip wears its colour as a face; the others show it in their caption.
    auto chip = [&](std::vector<Button*>& group, const QString& label, int count, bool chosen,
                    const QColor& c, const QString& name, std::function<void()> action) {
        Button* b = UI::btn(QStringLiteral("%1 %2").arg(label).arg(count), std::move(action),
                            UI::TINY, UI::BUTTON_CHIP);
        b->setObjectName(name);
        if (chosen) {
            UI::accent(b, c);
        } else {
            b->set_text_color(Button::normal, c);
            b->set_text_color(Button::hover, UI::lightened(c, 0.2));
        }
        // A chip that would show nothing is disabled, except the chosen one, which stays alive
        // even when its count has dropped to 0.
        b->setEnabled(chosen || count > 0);
        group.push_back(b);
    };

    std::vector<Button*> tool_chips, status_chips;
    std::vector<std::string> tools{"all"};
    // Only types that are deployed get a chip, in the fixed order of the table, so the chips do
    // not change places as harvesters come and go.
    for (const std::string& t : db.TOOL_ORDER)
        if (std::any_of(hs.begin(), hs.end(), [&](const Harvester& h) { return h.tool == t; }))
            tools.push_back(t);
    for (const std::string& t : tools) {
        int n = 0;
        for (const Harvester& h : hs) n += _passes(h, t, _status) ? 1 : 0;
        // "all" is not a tool, so it is tested before the result of the search is used. A tool
        // without a row falls back to its raw key.
        auto ti = db.TOOLS.find(t);
        const QString label = t == "all"             ? QStringLiteral("All")
                              : ti == db.TOOLS.end() ? qs(t)
                                                     : qs(ti->second.short_name);
        const QColor c = t == "all" ? UI::TEAL : GameLook::tool_color(db, t);
        chip(tool_chips, label, n, t == _tool, c, QStringLiteral("chip_tool_") + qs(t),
             [this, t] { set_filters(t, _status); });
    }
    std::vector<std::pair<std::string, QString>> keys{{"all", QStringLiteral("All")}};
    for (const auto& f : Harvesting::HARVESTER_FILTERS)
        keys.emplace_back(f.key, QString::fromUtf8(f.label));
    for (const auto& [key_, label] : keys) {
        const std::string key = key_;
        int n = 0;
        // Counted with the chosen type but with this chip's own status, the counterpart of the
        // count for the type chips above.
        for (const Harvester& h : hs) n += _passes(h, _tool, key) ? 1 : 0;
        chip(status_chips, label, n, key == _status, key == "all" ? UI::TEAL : status_color(key),
             QStringLiteral("chip_status_") + qs(key), [this, key] { set_filters(_tool, key); });
    }

    // Chips stand in a grid, no more to a row than keep the widest caption whole (four on a wide
    // screen, fewer on a narrow one); each group spreads evenly over the rows it needs.
    const int inner = _card_inner_width(false);
    std::vector<int> widths;
    for (Button* b : tool_chips) widths.push_back(b->sizeHint().width());
    for (Button* b : status_chips) widths.push_back(b->sizeHint().width());
    const int widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    // Starts at four and drops until the widest chip fits that many times with the gaps between.
    // With a widest of 90, a gap of 6 and 354 to fill, four need 378 and are too many, while three
    // need 282. The count never falls below 1, so the division below is sound even on a very
    // narrow screen.
    int per_row = 4;
    while (per_row > 1 && per_row * widest + (per_row - 1) * UI::px(6) > inner) --per_row;
    // Division rounded up: at three to a row, 5 chips make (5 + 2) / 3 = 2 rows, and 6 chips make
    // 2 as well.
    auto rows_for = [per_row](std::size_t n) {
        return static_cast<int>((n + std::size_t(per_row) - 1) / std::size_t(per_row));
    };
    UI::add(card, UI::kicker(QStringLiteral("Type")));
    UI::button_rows(card, tool_chips, inner, 6, true, rows_for(tool_chips.size()));
    UI::add(card, UI::kicker(QStringLiteral("Status")));
    UI::button_rows(card, status_chips, inner, 6, true, rows_for(status_chips.size()));
    _chips_per_row = per_row;

    UI::add(card, UI::lbl(QStringLiteral("Needs maint./power = under %1 game hours left.")
                              .arg(static_cast<int>(Harvesting::LOW_SUPPLY_HOURS)),
                          UI::TINY, UI::DIM, true));
}

// Makes one harvester card and its Live entry. The harvester passed in is read only while the card
// is made; the buttons keep the id and go back to the game with it.
void OpsTab::_build_card(QWidget* parent, const Harvester& h) {
    const DB& db = game.db;
    const QColor tint = GameLook::tool_color(db, h.tool);
    const QString uid = qs(h.uid);
    // Made whole before it joins the list, so the list lays itself out once for it.
    Panel* card = UI::card(nullptr, tint);
    card->setObjectName(QStringLiteral("card_") + uid);

    QWidget* title = UI::hbox(card, 10);
    UI::add(title, UI::lbl(qs(h.name), UI::FONT, tint));
    auto pl = db.PLANETS.find(h.planet);
    // There may be no settlement to name, in which case the pointer is null and a question mark
    // stands in.
    const World::NearestSettlement near = game.world.nearest_settlement(h.planet, {h.x, h.y});
    const QString where = QString::fromUtf8("%1 \xC2\xB7 near %2")
                              .arg(pl == db.PLANETS.end() ? qs(h.planet) : qs(pl->second.name),
                                   near.st ? qs(near.st->name) : QStringLiteral("?"));
    Label* wl =
        UI::lbl(where, UI::TINY, pl == db.PLANETS.end() ? UI::DIM : QColor(qs(pl->second.tint)));
    wl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UI::add(title, UI::expand(wl), 1);

    const ResourceSpawn* sp = game.world.find_spawn(h.spawn);
    // snprintf() is told the size of the buffer, so a long name shortens the line to what fits
    // instead of writing past its end. No pointer to this label goes into the Live entry, so
    // tick() leaves the line as it was built.
    char line[256];
    std::snprintf(line, sizeof line, "%s [%s]  -  %.1f%% conc  -  BER %d  -  %.0f u/hr",
                  sp ? sp->name.c_str() : "?", sp ? db.class_name_of(sp->cls).c_str() : "?", h.conc,
                  h.ber, game.harvesting.harvester_rate(h));
    UI::add(card, UI::lbl(QString::fromUtf8(line), UI::TINY, UI::DIM));

    // Collects the widgets whose content changes. They are created empty here, and _fill() gives
    // them their first content below, the same way it later refreshes them.
    Live e;
    e.uid = h.uid;
    e.status = UI::add(card, UI::lbl({}, UI::SMALL));
    e.status->setObjectName(QStringLiteral("status_") + uid);
    QWidget* hop = UI::hbox(card, 10);
    e.hopper = UI::add(hop, UI::lbl({}, UI::TINY));
    e.hopper->setObjectName(QStringLiteral("hopper_") + uid);
    // The same minimum width as the label of the last day's units below, so the hopper bar and the
    // sparkline start at the same place as long as both texts fit.
    e.hopper->setMinimumWidth(UI::px(170));
    e.bar = UI::add(hop, UI::stat_bar(0, -1, UI::TEAL, 14), 1);
    e.supplies = UI::add(card, UI::lbl({}, UI::TINY));
    e.supplies->setObjectName(QStringLiteral("supplies_") + uid);
    QWidget* out = UI::hbox(card, 10);
    e.made = UI::add(out, UI::lbl({}, UI::TINY, UI::DIM));
    e.made->setMinimumWidth(UI::px(170));
    e.output =
        UI::add(out, new Sparkline(QStringLiteral("Units by the hour over the last day")), 1);
    e.output->setObjectName(QStringLiteral("output_") + uid);

    const std::string id = h.uid;
    std::vector<Button*> buttons;
    auto add_btn = [&](const QString& text, const QString& name, std::function<void()> action) {
        Button* b = UI::btn(text, std::move(action), UI::TINY, UI::BUTTON_SLIM);
        b->setObjectName(name + uid);
        buttons.push_back(b);
        return b;
    };
    e.empty = add_btn(QStringLiteral("Empty"), QStringLiteral("empty_"),
                      [this, id] { _after_action(game.harvesting.empty_hopper(id)); });
    // The caption grows when emptying would also pack the harvester up.
    e.empty->set_reserve({EMPTY_PICKUP});
    // Only a harvester that runs on power gets this button. The card then has one button fewer,
    // but still takes the number of rows measured for the full set.
    if (game.harvesting.needs_power(h))
        add_btn(QStringLiteral("Power"), QStringLiteral("power_"), [this, id] { open_power(id); });
    add_btn(QStringLiteral("Maint"), QStringLiteral("maint_"), [this, id] { open_maint(id); });
    // The toggle's own outcome is not passed on. An empty Result goes to _after_action() for the
    // sake of its tick(), which brings the status line up to date.
    add_btn(QStringLiteral("On/Off"), QStringLiteral("toggle_"), [this, id] {
        game.harvesting.toggle_harvester(id);
        _after_action({});
    });
    add_btn(QStringLiteral("More"), QStringLiteral("more_"), [this, id] { open_details(id); });
    // Every card takes the rows its fullest set of buttons needs, so all cards keep one height.
    UI::button_rows(card, buttons, _card_inner_width(true), 6, false, _button_rows);
    // Filled before the entry is moved into the list, as e must not be used after that, and before
    // the card joins its parent, so the card arrives with its texts in place.
    _fill(e, h);
    _live.push_back(std::move(e));
    UI::add(parent, card);
}

// The column calls this when a place comes near the view. The harvester is looked up afresh, and
// an empty one means that it has gone since the list was built; null then says there is no card to
// show.
QWidget* OpsTab::_make_card(const std::string& uid) {
    const Harvester h = game.harvesting.find_harvester(uid);
    if (h.empty()) return nullptr;
    auto* row = new QWidget;
    auto* l = new QVBoxLayout(row);
    // No margins and no spacing, so the row is exactly as high as its card.
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    _build_card(row, h);
    return row;
}

// Fills the surroundings of the view in one go, without a limit on the number of cards.
// _fill_pass() covers the same range in portions, so as not to hold up the screen.
void OpsTab::fill_visible() {
    QScrollArea* area = scroll_area();
    if (!area || !area->widget()) return;
    const int top = area->verticalScrollBar()->value();
    const int h = area->viewport()->height();
    // A screen's worth above and below is ready before it scrolls into view.
    _fill_between(top - h, top + 2 * h, INT_MAX);
    if (_harvester_rows) _harvester_rows->fill_visible();
}

// Works in two steps. Slots on the screen itself are filled at once, however many there are; those
// within a screen above or below are made three to a pass, and another pass is queued while some
// are left. With 8 empty slots nearby this takes three passes, making 3, 3 and 2.
void OpsTab::_fill_pass() {
    QScrollArea* area = scroll_area();
    if (!area || !area->widget()) return;
    // Right after a rebuild the list still stands at the top, and the reader's place comes back
    // only once it is laid out.
    const int top = pending_offset() >= 0 ? pending_offset() : area->verticalScrollBar()->value();
    const int h = area->viewport()->height();
    _fill_between(top, top + h, INT_MAX);
    if (_fill_between(top - h, top + 2 * h, 3) > 0) _queue_fill();
}

// Fills the empty factory slots that touch the stretch from lo to hi, measured from the top of the
// list, and makes at most budget of them. The return value is how many more there were, which is
// how _fill_pass() knows whether to go on.
int OpsTab::_fill_between(int lo, int hi, int budget) {
    QScrollArea* area = scroll_area();
    int left = 0;
    // Factory slots lie below the harvesters and the factory header, so a slot still at the top
    // of the list has not been laid out yet: until then no place is known and none is filled.
    // Places are read from the slots themselves, as factory cards differ in height.
    if (!_fslots.empty() && _fslots.front().w && _fslots.front().w->y() > 0) {
        for (Slot& slot : _fslots) {
            if (slot.filled || !slot.w) continue;
            // Mapped to the scrolled widget, the position is on the same scale as the scroll bar's
            // value, from which lo and hi were worked out.
            const int y = slot.w->mapTo(area->widget(), QPoint(0, 0)).y();
            // Skips slots that end above the stretch or begin below it. For a stretch from 400 to
            // 2200, a slot 100 high at 350 reaches down to 450 and is filled; one at 250 ends at
            // 350 and is left out.
            if (y + slot.w->height() < lo || y > hi) continue;
            if (budget > 0) {
                _fill_factory_slot(slot);
                --budget;
            } else {
                // Past the budget the loop goes on only to count.
                ++left;
            }
        }
    }
    return left;
}

// Gives each factory a slot in the list, most of them empty at first but already of the right
// height, so the scroll range and the positions below hold before the cards exist.
void OpsTab::_build_factories(QWidget* parent) {
    _factory_live.clear();
    _fslots.clear();
    // Taken from the same state as the slots, so on_changed() can tell whether these cards still
    // stand for the same factories and blueprints.
    _factory_signature = factory_signature();
    const auto& fs = game.state().factories;
    UI::header(parent, QStringLiteral("Factories"), QStringLiteral("%1 owned").arg(fs.size()));
    if (fs.empty())
        UI::add(parent, UI::lbl(QStringLiteral("Buy a factory in the Market to mass-produce from "
                                               "blueprints."),
                                UI::SMALL, UI::DIM, true));
    _factory_live.reserve(fs.size());
    _fslots.reserve(fs.size());
    // A card with a blueprint has a line of materials more than one without. The first card of
    // each is made at once and gives the empty slots like it their height, unless a build at
    // this width and scale has measured it already.
    const int list_w = width() - UI::px(12);
    // The height depends on how the texts wrap and on the size of the font, so measured heights
    // hold only for one width and one scale. Zero marks a height as not measured.
    if (_fcard_w != list_w || _fcard_scale != UI::scale()) {
        _fcard_h[0] = _fcard_h[1] = 0;
        _fcard_w = list_w;
        _fcard_scale = UI::scale();
    }
    for (const Factory& f : fs) {
        // A local slot, copied into the list at the end of the round. Filling it has to come
        // before that copy, or the stored slot would still count as unfilled and get a second card
        // later.
        Slot slot{new QWidget, f.uid, false};
        // A blueprint id that finds nothing counts as no blueprint, just as it does in
        // _build_factory_card(), where the height comes from.
        const bool loaded = !f.bp.empty() && game.crafting.find_blueprint(f.bp);
        int& h = _fcard_h[loaded ? 1 : 0];
        // With five factories, three of them loaded, the first loaded and the first unloaded one
        // are made here and the other three only get a height. A later build at the same width and
        // scale knows both heights and starts with all five empty.
        if (h == 0) {
            _fill_factory_slot(slot);
            // The slot is not laid out yet, so it has no height of its own to read. Wrapped texts
            // need the width to know how many lines they take; without such texts the size hint
            // will do.
            h = slot.w->hasHeightForWidth() ? slot.w->heightForWidth(list_w)
                                            : slot.w->sizeHint().height();
        } else {
            slot.w->setFixedHeight(h);
        }
        UI::add(parent, slot.w.data());
        _fslots.push_back(slot);
    }
}

void OpsTab::_fill_factory_slot(Slot& slot) {
    if (slot.filled || !slot.w) return;
    const Factory* f = game.factories.find_factory(slot.uid);
    // A factory that can no longer be found leaves the slot unfilled, with the height it was
    // given.
    if (!f) return;
    slot.filled = true;
    // A filled card takes the height its texts need, which a long shortage may grow.
    slot.w->setMinimumHeight(0);
    // setFixedHeight() set the lower and the upper bound alike, so both have to be lifted.
    slot.w->setMaximumHeight(QWIDGETSIZE_MAX);
    auto* l = new QVBoxLayout(slot.w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    _build_factory_card(slot.w, *f);
}

// Makes one factory card and its FactoryLive entry. It runs during the build for cards that are
// measured and later from a fill pass for the rest, so everything it needs is read from the game
// when it runs.
void OpsTab::_build_factory_card(QWidget* parent, const Factory& f) {
    const QString uid = qs(f.uid);
    Panel* card = UI::card(nullptr, UI::ACCENT);
    card->setObjectName(QStringLiteral("factory_") + uid);
    // Numbered in list order, so that cards that look alike can be told apart and named.
    const auto& all = game.state().factories;
    // The position in the state's list, counted from 1. The number is not stored with the factory,
    // so it shifts if an earlier one leaves the list.
    const auto at =
        std::find_if(all.begin(), all.end(), [&f](const Factory& o) { return o.uid == f.uid; });
    UI::add(card, UI::lbl(QStringLiteral("Factory %1").arg(int(at - all.begin()) + 1), UI::FONT,
                          UI::ACCENT))
        ->setObjectName(QStringLiteral("factory_title"));
    // The name is written once, when the card is made. The entry for tick() does not hold this
    // label, which is why a different blueprint has to lead to a rebuild.
    const Blueprint* bp = f.bp.empty() ? nullptr : game.crafting.find_blueprint(f.bp);
    Label* name = UI::add(card, UI::lbl(bp ? QStringLiteral("Blueprint: ") + qs(bp->name)
                                           : QStringLiteral("No blueprint loaded"),
                                        UI::SMALL, bp ? UI::TEXT : UI::DIM, true));
    name->setObjectName(QStringLiteral("fblueprint_") + uid);

    FactoryLive e;
    e.uid = f.uid;
    e.status = UI::add(card, UI::lbl({}, UI::SMALL, UI::DIM, true));
    e.status->setObjectName(QStringLiteral("fstatus_") + uid);
    e.bar = UI::add(card, UI::stat_bar(0, -1, UI::ACCENT, 14));
    e.bar->setObjectName(QStringLiteral("fbar_") + uid);
    e.runs = UI::add(card, UI::lbl({}, UI::TINY, UI::DIM, true));
    e.runs->setObjectName(QStringLiteral("fruns_") + uid);

    // The buttons outlive the factory reference, so they carry the id and let the game find the
    // factory on each press.
    const std::string id = f.uid;
    std::vector<Button*> buttons;
    auto add_btn = [&](const QString& text, const QString& key, std::function<void()> action) {
        Button* b = UI::btn(text, std::move(action), UI::TINY, UI::BUTTON_SLIM);
        b->setObjectName(key + uid);
        buttons.push_back(b);
    };
    add_btn(QStringLiteral("Load"), QStringLiteral("fload_"), [this, id] { open_load(id); });
    add_btn(QStringLiteral("+5 runs"), QStringLiteral("fruns5_"),
            [this, id] { _after_action(game.factories.add_runs(id, 5)); });
    add_btn(QStringLiteral("+20"), QStringLiteral("fruns20_"),
            [this, id] { _after_action(game.factories.add_runs(id, 20)); });
    add_btn(QStringLiteral("Start/Stop"), QStringLiteral("ftoggle_"),
            [this, id] { _after_action(game.factories.toggle_factory(id)); });
    UI::button_rows(card, buttons, _card_inner_width(true), 6);

    // Gives the labels their first texts before the entry is moved into the list and the card
    // joins its slot.
    _fill_factory(e, f);
    _factory_live.push_back(std::move(e));
    UI::add(parent, card);
}

// Writes the current figures into a card that already exists. It serves the first fill, tick() and
// the shortcut in on_changed(), and it creates no widgets.
void OpsTab::_fill_factory(FactoryLive& e, const Factory& f) {
    const Blueprint* bp = f.bp.empty() ? nullptr : game.crafting.find_blueprint(f.bp);
    if (e.status) {
        e.status->setText(qs(f.status));
        e.status->set_color(f.active ? UI::GREEN : UI::DIM);
    }
    // Without a blueprint there is no build time, and the test for need > 0 keeps the bar at zero
    // instead of dividing by it. A progress of 30 with a need of 120 sets the bar to 0.25.
    const double need = bp ? game.factories.item_build_time(bp->schem) : 0.0;
    if (e.bar) e.bar->set_value(need > 0.0 ? f.progress / need : 0.0);
    if (e.runs) {
        QString text = QStringLiteral("Runs queued: %1").arg(f.runs);
        if (bp) {
            // An empty text means that nothing is missing for the next item. Otherwise the text
            // names the shortage and may run over several lines, so a filled card is not held to a
            // fixed height.
            const std::string missing = game.crafting.blueprint_missing(*bp);
            text +=
                QStringLiteral("   Each item: %1").arg(qs(Game::fmt_time(game.real_seconds(need))));
            text += QStringLiteral("\nMaterials: ") +
                    (missing.empty() ? QStringLiteral("OK for next item") : qs(missing));
        }
        e.runs->setText(text);
    }
}

// Offers every known blueprint with the ingredients it was made for, so that two of the same name
// can be told apart by what they use up.
void OpsTab::open_load(const std::string& uid) {
    const DB& db = game.db;
    std::vector<PickOption> options;
    for (const Blueprint& bp : game.state().blueprints) {
        QStringList uses;
        for (const BlueprintChoice& c : bp.choices) {
            QString what;
            // A choice is either a raw resource, named by its spawn, or a component, named by its
            // schematic. A spawn that cannot be found shows as a question mark, and the rest of
            // the line still appears.
            if (c.type == "res") {
                const ResourceSpawn* sp = game.world.find_spawn(c.spawn);
                what = sp ? qs(sp->name) : QStringLiteral("?");
            } else {
                what = qs(db.schem(c.schem).name);
            }
            uses << QStringLiteral("%1 %2").arg(c.qty).arg(what);
        }
        options.push_back(
            {qs(bp.name) + QStringLiteral("\nUses: ") + uses.join(QStringLiteral(", ")),
             QVariant(qs(bp.id))});
    }
    // The blueprint's id travels through the picker as a QString inside the QVariant and is turned
    // back into a std::string on the way out. The factory's id is held by the callback, as the
    // choice is made after this method has returned.
    shell().pick(
        QStringLiteral("Load blueprint"), options,
        [this, uid](const QVariant& v) {
            _after_action(game.factories.load_blueprint(uid, v.toString().toStdString()));
        },
        QStringLiteral("No blueprints yet. When finishing a craft, choose 'Finish + Blueprint'."));
}

// ---------------------------------------------------------------- live figures

void OpsTab::tick() {
    // Changed flags can alter the chip counts and the set of cards that pass the filter, which new
    // texts alone cannot show, so the list is rebuilt. With fewer than two harvesters there are no
    // chips, and the cards are just brought up to date.
    if (game.state().harvesters.size() > 1 && flag_signature() != _signature) {
        refresh();
        return;
    }
    _update();
}

// Goes over the cards that exist so far; one the column makes later is filled on being made. A
// harvester that is no longer found is skipped, and its card keeps its last texts until a rebuild
// removes it.
void OpsTab::_update() {
    for (Live& e : _live) {
        const Harvester h = game.harvesting.find_harvester(e.uid);
        if (h.empty()) continue;
        _fill(e, h);
    }
    _update_factories();
}

void OpsTab::_update_factories() {
    for (FactoryLive& e : _factory_live)
        if (const Factory* f = game.factories.find_factory(e.uid)) _fill_factory(e, *f);
}

void OpsTab::_fill(Live& e, const Harvester& h) {
    if (e.status) {
        e.status->setText(qs(std::string(h.status.name())));
        // Running is green and switched off is dim; every other status means that the harvester
        // has stopped for a reason of its own or needs the player, and is red.
        e.status->set_color(h.status == HarvesterStatus::operating ? UI::GREEN
                            : h.status == HarvesterStatus::off     ? UI::DIM
                                                                   : UI::RED);
    }
    const bool full = Harvesting::hopper_full(h);
    if (e.hopper)
        e.hopper->setText(QStringLiteral("Hopper %1 / %2").arg(cut(h.hopper)).arg(h.hopper_cap));
    if (e.bar) {
        // The bar takes a fraction from 0 to 1, so 150 of 600 units is 0.25. A capacity of zero
        // gives an empty bar and not a division by zero.
        e.bar->set_value(h.hopper_cap > 0 ? h.hopper / h.hopper_cap : 0.0);
        e.bar->set_color(full ? UI::ACCENT : UI::TEAL);
    }
    if (e.supplies) {
        const Harvesting::HoursLeft left = game.harvesting.harvester_hours_left(h);
        QString text;
        // A generator uses no power, so it has no amount and no hours left to show. The same test
        // decides whether the card gets a Power button.
        if (!game.harvesting.needs_power(h)) {
            text = QStringLiteral("Power: n/a (generator)");
        } else {
            char buf[64];
            std::snprintf(buf, sizeof buf, "Power %.0f", h.power);
            text = QString::fromLatin1(buf) + QStringLiteral(" (%1)").arg(real_time(left.power));
        }
        text += QStringLiteral("   Maint %1 cr (%2)").arg(cut(h.maint)).arg(real_time(left.maint));
        e.supplies->setText(text);
    }
    if (e.output && e.made) {
        // The sum has to be taken before the values are moved into the sparkline, as the vector
        // must not be relied on afterwards.
        std::vector<double> day = game.stats.values(h.output);
        double total = 0.0;
        for (double v : day) total += v;
        e.made->setText(QStringLiteral("Last day: %1 units").arg(cut(total)));
        e.output->set_values(std::move(day), GameLook::tool_color(game.db, h.tool));
    }
    if (e.empty)
        e.empty->setText(game.harvesting.auto_pickup_due(h) ? EMPTY_PICKUP
                                                            : QStringLiteral("Empty"));
}

// The common end of the actions on a card: the message first, then tick(), so the player sees the
// effect without waiting for the next regular one. If the action changed any flags, that same
// tick() rebuilds the list.
void OpsTab::_after_action(const Result& result) {
    toast(result);
    tick();
}

// ---------------------------------------------------------------- dialogs

void OpsTab::open_service(const std::string& scope) {
    // Remembered, so that the button on the tab opens the dialog again with the scope used last.
    _scope = scope;
    QWidget* stack = shell().open_modal(QStringLiteral("Service all harvesters"));

    QWidget* scopes = UI::hbox(stack, 8);
    const std::pair<const char*, const char*> kinds[] = {
        {"both", "Both"}, {"power", "Power only"}, {"maint", "Credits only"}};
    for (const auto& [key, label] : kinds) {
        // A copy for the press. Choosing a scope opens the whole dialog anew, which is what
        // recalculates every row and moves the mark to the chosen button.
        const std::string k = key;
        Button* b = UI::btn(
            QString::fromLatin1(label), [this, k] { open_service(k); }, UI::SMALL, UI::BUTTON_CARD);
        b->setObjectName(QStringLiteral("scope_") + qs(k));
        UI::selected(b, k == _scope);
        UI::add(scopes, UI::expand(b), 1);
    }
    const QString desc =
        _scope == "power" ? QStringLiteral(
                                "Tops up energy only, from your Energy resources. No "
                                "credits spent.")
        : _scope == "maint" ? QStringLiteral(
                                  "Tops up maintenance only, paid in credits. No energy "
                                  "used.")
                            : QStringLiteral(
                                  "Tops up energy (from your Energy resources) and "
                                  "maintenance (credits).");
    UI::add(stack, UI::lbl(desc, UI::SMALL, UI::DIM, true));

    QWidget* list = UI::scroll(stack);
    for (double span : SERVICE_SPANS()) {
        // One plan for each span, worked out when the dialog opens. It supplies the costs, the
        // shortages and the number of harvesters that would get anything.
        const Harvesting::ServicePlan plan = game.harvesting.service_plan(span, _scope);
        QString first;
        // The marker has no fixed length, so service_span() is asked for the hours it comes to,
        // and the row gives them as the longest.
        if (span < 0) {
            first = QStringLiteral("Top up until each deposit runs out (longest %1)")
                        .arg(qs(Game::fmt_time(game.harvesting.service_span(span) * 3600.0)));
        } else {
            first = QStringLiteral("Top up to ") + qs(Game::fmt_time(span * 3600.0));
            // At a scale of 1 real time and game time are the same, so the second figure would
            // only repeat the first.
            if (game.state().time_scale > 1)
                first += QStringLiteral(" (%1 real time)")
                             .arg(qs(Game::fmt_time(game.real_seconds(span * 3600.0))));
        }
        QStringList needs;
        if (plan.credits > 0)
            needs << qs(Game::fmt_num(plan.credits)) + QStringLiteral(" cr maintenance");
        // The amount is rounded up, so the row never names less than is needed: 12.1 reads as 13.
        if (plan.power > 0)
            needs << QStringLiteral("%1 power (you have %2)")
                         .arg(qs(Game::fmt_num(static_cast<int64_t>(std::ceil(plan.power)))),
                              qs(Game::fmt_num(cut(plan.power_have))));
        QString text = first + u'\n' +
                       (plan.harvesters == 0 ? QStringLiteral("Already covered")
                                             : needs.join(QStringLiteral("  +  ")));
        // A shortage is only written into the row and does not disable it; that depends on the
        // number of harvesters alone.
        QStringList short_of;
        if (!plan.credits_ok) short_of << QStringLiteral("Not Enough Credits");
        if (!plan.power_ok) short_of << QStringLiteral("Not Enough Energy");
        if (!short_of.isEmpty()) text += u'\n' + short_of.join(QStringLiteral(", "));

        // Held by the row itself, so a press services the scope whose costs the row shows,
        // whatever _scope says by then.
        const std::string scope_now = _scope;
        RowButton* b = UI::row_btn(text, [this, span, scope_now] {
            shell().close_modal();
            toast(game.harvesting.service_all(span, scope_now));
            tick();
        });
        b->setObjectName(span < 0 ? QStringLiteral("span_until")
                                  : QStringLiteral("span_%1").arg(static_cast<int>(span)));
        // With no harvester to top up, the row says so and cannot be pressed. The accent marks the
        // until-depleted choice only while it has something to do.
        const bool enabled = plan.harvesters > 0;
        b->setEnabled(enabled);
        if (span < 0 && enabled) UI::accent(b, UI::TEAL);
        UI::add(list, b);
    }
}

// Asks two questions in turn, which energy and then how much, and passes both answers on with the
// harvester's id.
void OpsTab::open_power(const std::string& uid) {
    std::vector<PickOption> options;
    for (const std::string& id : game.world.sorted_stacks("energy")) {
        const ResourceSpawn* sp = game.world.find_spawn(id);
        if (!sp) continue;
        auto pe = sp->attrs.find("PE");
        // A resource without a PE entry is listed with 0 and not left out.
        const int pe_v = pe == sp->attrs.end() ? 0 : pe->second;
        char sub[64];
        std::snprintf(sub, sizeof sub, "PE %d  ->  %.2f power/unit", pe_v,
                      game.harvesting.unit_power(id));
        options.push_back({QStringLiteral("%1 [%2]  %3 units\n%4")
                               .arg(qs(sp->name), qs(game.db.class_name_of(sp->cls)))
                               .arg(game.world.units_of(id))
                               .arg(QString::fromLatin1(sub)),
                           QVariant(qs(id))});
    }
    shell().pick(
        QStringLiteral("Choose energy to deposit"), options,
        [this, uid](const QVariant& v) {
            const std::string stack = v.toString().toStdString();
            // Read when the stack is chosen, not when the first list was made, so the amounts
            // offered fit what is held at that moment.
            const int held = game.world.units_of(stack);
            std::vector<PickOption> amounts;
            // Fixed amounts are offered only when they are below the stock, since the last option
            // covers the rest. With 180 units that gives 25, 100 and all (180); with exactly 100
            // it gives 25 and all (100), without a double.
            for (int n : {25, 100, 250, 1000})
                if (n < held) amounts.push_back({QStringLiteral("Deposit %1 units").arg(n), n});
            amounts.push_back({QStringLiteral("Deposit all (%1)").arg(held), held});
            shell().pick(QStringLiteral("How much?"), amounts,
                         [this, uid, stack](const QVariant& n) {
                             _after_action(game.harvesting.power_harvester(uid, stack, n.toInt()));
                         });
            // Comes after the second picker has been opened, and gives the shell a call that asks
            // the first question again.
            shell().return_to([this, uid] { open_power(uid); });
        },
        QStringLiteral("No energy resources in stores. Harvest Solar/Wind with a Power Generator, "
                       "or sample them in Survey (NRG)."));
}

void OpsTab::open_maint(const std::string& uid) {
    std::vector<PickOption> options;
    // The third field is set for an amount the player cannot pay: with 600 credits it is false for
    // 100 and 500 and true for 2000. The credits are those held when the picker opens.
    for (int n : {100, 500, 2000})
        options.push_back({QStringLiteral("Deposit %1 cr").arg(n), n, game.state().credits < n});
    shell().pick(
        QStringLiteral("Maintenance (you have %1 cr)").arg(qs(Game::fmt_num(game.state().credits))),
        options, [this, uid](const QVariant& n) {
            _after_action(game.harvesting.maintain_harvester(uid, n.toInt()));
        });
}

// Works on the state at the moment of the press, so nothing opens for a harvester that has gone in
// the meantime.
void OpsTab::open_details(const std::string& uid) {
    const Harvester h = game.harvesting.find_harvester(uid);
    if (h.empty()) return;
    auto pl = game.db.PLANETS.find(h.planet);
    const QString body =
        QStringLiteral(
            "Deployed at %1, %2 on %3.\n\nPicking up returns it to your stores. Contents "
            "are emptied into your stores; deposited power and maintenance are lost."
            "\n\nA harvester stops when its resource leaves spawn - pick it up and "
            "redeploy on a fresh spawn.")
            .arg(cut(h.x))
            .arg(cut(h.y))
            .arg(pl == game.db.PLANETS.end() ? qs(h.planet) : qs(pl->second.name));
    // The text above warns of what is lost, and nothing happens until this button is pressed. It
    // keeps only the id, as the dialog stays open after this method has returned.
    shell().dialog(qs(h.name), body, {{QStringLiteral("Pick up harvester"), [this, uid] {
                                           _after_action(game.harvesting.pickup_harvester(uid));
                                       }}});
}
