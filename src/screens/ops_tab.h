#pragma once
// The Ops tab: everything that works on its own. Every deployed harvester, on any planet, is a card
// with live gauges and its buttons; filters by tool and status narrow the list, and one dialog
// tops up every harvester at once. Factories follow in their own section, a card each with its
// blueprint, status, progress and runs, and the controls that load, queue, start and stop it.
//
// Live figures change every tick without a rebuild. What a harvester's flags say (low on power,
// full, depleted...) decides the filter counts and which cards show, so a change of any
// harvester's flags rebuilds the tab instead.

#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <string>
#include <vector>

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
    int cards() const { return static_cast<int>(_slots.size()); }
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
    // How many factory cards the last build made.
    int factory_cards() const { return static_cast<int>(_factory_live.size()); }

    // The spans the service dialog offers, in game hours; UNTIL_DEPLETED first.
    static const std::vector<double>& SERVICE_SPANS();

  private:
    struct Live {
        std::string uid;
        QPointer<Label> status;
        QPointer<Label> hopper;
        QPointer<StatBar> bar;
        QPointer<Label> supplies;
        QPointer<Button> empty;
    };

    // A factory card's live figures.
    struct FactoryLive {
        std::string uid;
        QPointer<Label> status;
        QPointer<StatBar> bar;
        QPointer<Label> runs;
    };

    // Room for one harvester's card: its content is built when it first comes near the screen,
    // since hundreds of full cards cost far more than a frame to make. Every harvester card has
    // the same height, so an empty slot takes exactly the room of its card.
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
    void _fill_slot(Slot& slot);
    void _build_factories(QWidget* parent);
    void _build_factory_card(QWidget* parent, const Factory& f);
    void _fill_factory(FactoryLive& e, const Factory& f);
    void _update();
    void _fill(Live& e, const Harvester& h);
    // Runs a card's action and brings the live figures up to date at once.
    void _after_action(const std::string& message);

    std::string _tool = "all";
    std::string _status = "all";
    std::string _scope = "both";
    std::string _signature;
    std::vector<Live> _live;
    std::vector<FactoryLive> _factory_live;
    std::vector<Slot> _slots;
    int _card_h = 0;
    int _button_rows = 1;
    int _chips_per_row = 4;
    bool _fill_queued = false;
};
