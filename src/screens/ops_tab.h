#pragma once
// The Ops tab: everything that works on its own. Every deployed harvester, on any planet, is a card
// with live gauges and its buttons; filters by tool and status narrow the list, and one dialog
// tops up every harvester at once. Factories follow in their own section, a card each with its
// blueprint, status, progress and runs, and the controls that load, queue, start and stop it.
//
// Live figures change every tick without a rebuild. What a harvester's flags say (low on power,
// full, depleted...) decides the filter counts and which cards show, so a change of any
// harvester's flags rebuilds the tab instead. A factory that makes an item or stops announces
// "factories", but only its figures changed: the cards are updated in place, and the tab rebuilds
// only when the factories or the blueprints they carry are others than at the last build.

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <string>
#include <vector>

#include "kit/chart.h"
#include "kit/lazy_column.h"
#include "kit/stat_bar.h"
#include "kit/ui.h"
#include "screens/tab_base.h"

struct Factory;
struct Harvester;

class OpsTab : public TabBase {
    Q_OBJECT
  public:
    OpsTab(Game& game, Shell& shell);

    void build() override;
    void tick() override;

    // Filters: "all" or a tool id; "all" or a key of HARVESTER_FILTERS. Both survive rebuilds.
    void set_filters(const std::string& tool, const std::string& status);
    const std::string& tool_filter() const { return _tool; }
    const std::string& status_filter() const { return _status; }
    // The service dialog's scope: "both", "power" or "maint".
    const std::string& scope() const { return _scope; }

    // The dialogs a card and the service button open.
    void open_service(const std::string& scope);
    void open_power(const std::string& uid);
    void open_maint(const std::string& uid);
    void open_details(const std::string& uid);

    // Each harvester's flags joined by ",", the harvesters joined by "|".
    std::string flag_signature() const;
    // Game hours as the real time they take at the current time scale.
    QString real_time(double game_hours) const;
    // How many harvester cards the last build made room for, and how many of them are filled in
    // so far (those on or near the screen).
    int cards() const { return _harvester_rows ? _harvester_rows->count() : 0; }
    int filled_cards() const { return static_cast<int>(_live.size()); }
    // Fills in every card that is on screen or within a screen of it.
    void fill_visible();

    // How many chips stand in a row of the filters, and how many rows of buttons a card has, at
    // the width of the last build.
    int chips_per_row() const { return _chips_per_row; }
    int card_button_rows() const { return _button_rows; }
    static const QString EMPTY_PICKUP;

    // The "Load" picker of a factory card.
    void open_load(const std::string& uid);
    // How many factory cards the last build made room for, and how many of them are filled in so
    // far.
    int factory_cards() const { return static_cast<int>(_fslots.size()); }
    int filled_factories() const { return static_cast<int>(_factory_live.size()); }
    // Each factory's uid, blueprint id and the blueprint's name, the factories joined by "|":
    // what the factory cards show beyond their live figures.
    std::string factory_signature() const;

    // The spans the service dialog offers, in game hours; UNTIL_DEPLETED first.
    static const std::vector<double>& SERVICE_SPANS();

  protected:
    void on_changed(Change kind) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Live {
        std::string uid;
        QPointer<Label> status;
        QPointer<Label> hopper;
        QPointer<StatBar> bar;
        QPointer<Label> supplies;
        QPointer<Button> empty;
        QPointer<Sparkline> output;  // what it extracted hour by hour over the last day
        QPointer<Label> made;
    };

    // A factory card's live figures.
    struct FactoryLive {
        std::string uid;
        QPointer<Label> status;
        QPointer<StatBar> bar;
        QPointer<Label> runs;
    };

    // Room for one factory's card: its content is built when it first comes near the screen,
    // since many full cards cost far more than a frame to make. A factory card takes the height
    // of the first card with or without a blueprint, as it has, and grows with a long shortage.
    struct Slot {
        QPointer<QWidget> w;
        std::string uid;
        bool filled = false;
    };

    // Width inside a card of the list (a harvester card has a thicker tinted left edge).
    int _card_inner_width(bool tinted) const;
    int _card_button_rows() const;
    bool _passes(const Harvester& h, const std::string& tool, const std::string& status) const;
    void _build_filters(QWidget* parent);
    void _build_card(QWidget* parent, const Harvester& h);
    // A harvester's card, made as it nears the screen; null when the harvester is gone.
    QWidget* _make_card(const std::string& uid);
    void _build_factories(QWidget* parent);
    void _build_factory_card(QWidget* parent, const Factory& f);
    void _fill_factory_slot(Slot& slot);
    void _fill_factory(FactoryLive& e, const Factory& f);
    void _queue_fill();
    // Fills the factory cards that lie (in part) between lo and hi, at most `budget` of them;
    // returns how many it left empty there. The harvester cards follow the view by themselves.
    int _fill_between(int lo, int hi, int budget);
    // The queued fill of the factory cards: every card on screen at once, the screen above and
    // below a few cards at a time, so that no frame waits for a screenful of cards it does not
    // show.
    void _fill_pass();
    void _update();
    void _update_factories();
    void _fill(Live& e, const Harvester& h);
    // Runs a card's action and brings the live figures up to date at once.
    void _after_action(const Result& result);

    std::string _tool = "all";
    std::string _status = "all";
    std::string _scope = "both";
    std::string _signature;
    std::string _factory_signature;
    std::vector<Live> _live;
    std::vector<FactoryLive> _factory_live;
    QPointer<LazyColumn> _harvester_rows;
    std::vector<Slot> _fslots;
    // The list of every section, which tells when its cards have their places.
    QPointer<QWidget> _list;
    // The height of a factory card without and with a blueprint, and the width and scale they
    // were measured at: kept from build to build, as buying or loading a factory rebuilds.
    int _fcard_h[2] = {0, 0};
    int _fcard_w = 0;
    double _fcard_scale = 0.0;
    int _button_rows = 1;
    int _chips_per_row = 4;
    bool _fill_queued = false;
};
