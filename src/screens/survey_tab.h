#pragma once
// The Survey tab, shown first: pick a harvesting tool and one of its live spawns on this planet,
// survey it on the 9 x 9 map, walk to a cell by tapping it, sample by hand every few seconds and
// place harvesters.
//
// Sampling runs on a timer that belongs to the tab rather than to its content, so it survives
// rebuilds and goes on while another tab is shown, until the player stops it.

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantAnimation>
#include <string>
#include <vector>

#include "kit/ui.h"
#include "model/game_state.h"
#include "screens/guide_card.h"
#include "screens/survey_map.h"
#include "screens/tab_base.h"

class SurveyTab : public TabBase {
    Q_OBJECT
  public:
    SurveyTab(Game& game, Shell& shell);
    ~SurveyTab() override;

    void build() override;
    void tick() override;
    bool go_back() override;

    // Player actions, as the buttons and the map call them.
    void select_tool(const std::string& tool);
    void select_range(int range);
    void select_spawn(const std::string& id);
    // Starts a walk to a world point; ignored while a walk is under way or without a survey.
    void walk_to(Vec2 target);
    void toggle_sampling();
    void stop_sampling();
    void place_harvester();

    // Real seconds a walk over this many metres takes.
    static double walk_seconds_for(double metres);
    static constexpr double SAMPLE_SECONDS = 3.0;
    // A new spawn is marked for its first game hour.
    static constexpr double NEW_SPAWN_SECONDS = 3600.0;
    // The list's times left are refreshed every this many ticks.
    static constexpr int REFILL_TICKS = 30;

    // View state, for the tests.
    const std::string& tool() const { return _tool; }
    const std::string& selected() const { return _selected; }
    int range() const { return _range; }
    bool sampling() const { return _sampling; }
    bool walking() const { return _walk.state() == QAbstractAnimation::Running; }
    // Length of the walk under way (or of the last one), in real seconds.
    double walk_seconds() const { return _walk_seconds; }
    Vec2 walk_target() const { return _walk_to; }
    // The last two sampling messages, newest first.
    const std::vector<QString>& log() const { return _log; }
    QTimer* sample_timer() { return &_timer; }
    SurveyMap* map() const { return _map; }
    Label* position_line() const { return _position; }
    Label* selection_line() const { return _selection; }
    Button* sample_button() const { return _sample_btn; }
    Button* place_button() const { return _place_btn; }
    QWidget* spawn_list() const { return _list; }
    // "Deposits  ·  16 live" over the list.
    Label* deposit_count() const { return _count; }
    // The first-hour guide's card, while it shows.
    GuideCard* guide_card() const { return _guide; }
    // Height of this many spawn rows in the list, in pixels at the current scale.
    int list_rows_height(int rows) const;
    // Texts of the position line as it reads now.
    QString position_text() const;

  protected:
    void on_changed(Change kind) override;

  private:
    void _fill_rows();
    // Shares the tab's height between the spawn list and the map: whatever the other parts leave.
    void _share_height();
    void _refill_list();
    void _fill_selection();
    void _fill_position();
    QStringList _position_reserve() const;
    // Brings the selected deposit's row into the list's view once the list is laid out.
    void _show_selected_row();
    void _fill_buttons();
    void _fill_log();
    void _fill_markers();
    void _resurvey();
    void _start_sampling();
    void _beat();
    void _sample_once();
    void _push_log(const QString& line);
    void _end_walk();
    void _cancel_walk();

    std::string _tool = "mineral";
    std::string _selected;
    int _generation = 0;
    int _range = 512;
    bool _sampling = false;
    std::vector<QString> _log;
    QTimer _timer;
    std::size_t _ranges_seen = 0;
    int _ticks = 0;
    // When the first of the listed deposits ends: the list drops it at that tick.
    double _next_end = 0.0;

    QVariantAnimation _walk;
    Vec2 _walk_from, _walk_to;
    double _walk_seconds = 0.0;
    // Set while the tab announces its own walk, which it has already drawn.
    bool _own_location = false;

    QPointer<SurveyMap> _map;
    QPointer<QWidget> _list;
    QPointer<Label> _count;
    QPointer<GuideCard> _guide;
    QPointer<Label> _selection;
    QPointer<Label> _position;
    QPointer<Button> _sample_btn;
    QPointer<Button> _place_btn;
    QPointer<Label> _log_lines[2];
};
