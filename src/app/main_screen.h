#pragma once
// The one permanent screen and the Shell every tab and view talks to: top bar (where the player
// is, credits, levels, the menu), the area of the current tab and the navigation bar, and the
// frame loop that drives the game. Over it the modal place (modal_host.h: the menu, a picker, a
// dialog, the map or the space screen), and above everything the notices (notices.h).

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sound_director.h"
#include "kit/shell.h"
#include "model/signal.h"

class Backdrop;
class Button;
class DB;
class FrameLoop;
class Game;
class Icon;
class Label;
class ModalHost;
class ModalView;
class NavButton;
class Notices;
class Panel;
class QParallelAnimationGroup;
class QVBoxLayout;
class TabBase;

class MainScreen : public QWidget, public Shell {
    Q_OBJECT
  public:
    struct TabDef {
        const char* id;
        const char* caption;
    };
    // The tabs in the order of the navigation bar.
    static const std::array<TabDef, 6> TABS;
    static constexpr const char* HOME = "survey";

    explicit MainScreen(Game& game, QWidget* parent = nullptr);
    ~MainScreen() override;
    // The faces the top bar and the navigation bar are drawn in, at the current scale, each with
    // a line of what it shows there: what the start can set up before the window is made.
    static std::vector<std::pair<QFont, QString>> bar_faces();
    // The colour a planet tints the sky and the planet's name with; nothing for an unknown one.
    static std::optional<QColor> planet_tint(const DB& db, const std::string& planet);

    Game& game;
    std::map<std::string, TabBase*> tab_nodes;
    std::map<std::string, NavButton*> tab_buttons;
    // The tab on screen; empty before the first show_tab.
    std::string current;

    void show_tab(const std::string& id);

    // The Shell: what the tabs and views ask of the window.
    QWidget* open_modal(const QString& title) override;
    void open_view(ModalView* view) override;
    void open_map() override;
    void open_space(const std::string& mission_id) override;
    void pick_planet() override { _on_planet(); }
    void open_statistics() override;
    void close_modal() override;
    void return_to(std::function<void()> opener) override;
    QWidget* modal() const override;
    void pick(const QString& title, const std::vector<PickOption>& options,
              std::function<void(const QVariant&)> action,
              const QString& empty_text = QStringLiteral("Nothing available.")) override;
    QWidget* dialog(const QString& title, const QString& body,
                    const std::vector<DialogButton>& buttons = {}) override;
    using Shell::toast;
    void toast(const QString& message) override;
    void toast(const Result& result) override;

    // The back action (the phone's back key, Escape on desktop). Steps back through the modal, the
    // tab's own levels and the tabs; on the home tab it saves, and quits when may_quit is set.
    void step_back(bool may_quit);
    // Called on quitting through the back action; the program's quit by default.
    std::function<void()> quit;

    // The application went to the background, lost focus or came back (the platform's state
    // signal, or a test standing in for it): leaving saves, coming back simulates the absence.
    void app_state_changed(Qt::ApplicationState state);

    // Starts the display's frame loop; every frame advances the game and the open view.

    void start_frame_loop();
    void frame(double delta);
    void refresh_top();

    // Plays the game's sounds through `sink` (none: silent); the sink outlives the window.
    void set_sound(SoundSink* sink) { _sound.set_sink(sink); }

    // For the tests and the benchmarks.
    Backdrop* backdrop() const { return _backdrop; }
    std::vector<Panel*> notices() const;
    Label* planet_label() const { return _planet_name; }
    Label* location_label() const { return _location; }
    Label* credits_label() const { return _credits; }
    Label* level_label() const { return _levels; }
    Icon* planet_icon() const { return _planet_icon; }
    Button* planet_button() const { return _planet_btn; }
    Button* menu_button() const { return _menu_btn; }
    QWidget* notice_column() const;
    // Where notices go now, in window coordinates: a strip that covers no heading, button or
    // gauge of what is open.
    QRect notice_strip() const;
    QWidget* tab_area() const { return _tab_area; }
    QMargins safe_margins() const { return _margins(); }
    // The portrait column the game is shown in: the whole window, or on a landscape window a
    // column as wide as its height allows, centred over the sky.
    QRect column() const;
    // How many times a new window width changed the scale, for the tests.
    int scale_changes() const { return _scale_changes; }
    // Top and bottom margins that clear a phone's notch and system bars, from the display's safe
    // rectangle and size in device pixels and the height of the interface in pixels.
    static QMargins safe_area_margins(const QRect& safe, const QSize& screen, int ui_height);

    // Shows the game as the player's view settings ask (text size, motion, colours): what was
    // made at another text size or in other colours is made again.
    void apply_view();
    // The controls Tab walks, in the order the screen shows them: top to bottom, then left to
    // right, inside the open modal while there is one (a modal holds the focus until it closes).
    std::vector<QWidget*> focus_order() const;

  protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Watches the sky for the first frame the window paints.
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void _on_planet();
    // Shares the top bar's width between the location and the levels line, for the column's
    // width now.
    void _fit_top_bar();
    void _on_menu();
    void _on_dev_menu();
    void _build_layers();
    // Shows the tab in the tab area, fading it in when it is new there.
    void _put_tab(const std::string& id, bool fade);
    // The first frame has been painted: the tab chosen so far and the notes of the start appear.
    void _after_first_frame();
    // The top bar and the navigation bar around the tab area, made (again) at the current scale.
    void _build_chrome();
    void _apply_scale(double k);
    // Makes the bars, the theme and the open modal again after a change of scale or text size.
    void _remake_chrome();
    QMargins _margins() const;
    QWidget* _build_top_bar();
    QWidget* _build_nav_bar();
    TabBase* _make_tab(const std::string& id, const QString& caption);

    Backdrop* _backdrop = nullptr;
    QWidget* _frame = nullptr;
    QVBoxLayout* _column = nullptr;
    QWidget* _top_bar = nullptr;
    QWidget* _nav_bar = nullptr;
    int _scale_changes = 0;
    bool _safe_from_screen = false;
    QWidget* _tab_area = nullptr;
    Notices* _notices = nullptr;
    std::unique_ptr<ModalHost> _modals;
    QPointer<QParallelAnimationGroup> _tab_anim;
    // A tab and a dialog fade in from nothing, so the first frame shows neither the first tab nor
    // the notes the start left: they are made once that frame is on the screen, and fade in from
    // then on.
    bool _first_frame_painted = false;
    // Set while a full-screen view covers the whole window, sky and all.
    bool _sky_hidden = false;
    void _rest_behind_view();

    Button* _planet_btn = nullptr;
    Icon* _planet_icon = nullptr;
    Label* _planet_name = nullptr;
    Label* _location = nullptr;
    Label* _credits = nullptr;
    Label* _levels = nullptr;
    Button* _menu_btn = nullptr;

    QMargins _safe{12, 14, 12, 10};
    FrameLoop* _loop = nullptr;
    Qt::ApplicationState _app_state = Qt::ApplicationActive;
    bool _was_away = false;

    Connection _on_changed;
    Connection _on_ticked;
    Connection _on_notify;
    SoundDirector _sound{game};
};
