#pragma once
// The planetary map, a full-screen view over the main screen: the planet's name, the drawn map
// (planet_map.h) and under it a column with one card for what is selected (where the player is,
// a settlement, or a spot in the wilds) and the list of the planet's settlements. From here the
// player treks to any point, takes a shuttle between settlements or heads for the starport.
//
// A trek is the screen's own animation: the marker walks along the line in real time and the
// player arrives through the world's `arrive_at` at the end, or where the marker stands when the
// player stops. Closing the screen, a new game or a change of planet abandons a trek: the player
// stays where it began.

#include <QPointF>
#include <QPointer>
#include <QString>
#include <optional>
#include <string>

#include "kit/modal_view.h"
#include "model/game_state.h"
#include "model/signal.h"

class Button;
class Game;
class Label;
class PlanetMap;
class Shell;
class StatBar;
enum class Change : uint8_t;
struct Settlement;

class MapScreen : public ModalView {
    Q_OBJECT
  public:
    MapScreen(Game& game, Shell& shell, QWidget* parent = nullptr);
    ~MapScreen() override;

    // The back action stops a trek (the player arrives where the marker stands); with no trek it
    // is not used, and the window closes the screen.
    bool go_back() override;
    void frame(double delta) override;
    // The lower half of the map square, above its scale bar: terrain, never the header, the
    // "N" or the cards and buttons under the map.
    QRect notice_area() const override;
    // On a wide window the map stands beside its column.
    bool lays_out_wide() const override { return true; }

    PlanetMap* map() const { return _map; }
    // The stack of the information column, for the tests.
    QWidget* column() const { return _column; }
    bool trekking() const { return _trekking; }

    // Sets off toward v; nothing happens while a trek runs.
    void start_trek(Vec2 v);
    // Ends the trek where the marker stands; `stopped` when the player cut it short.
    void finish_trek(bool stopped);
    // Forgets the trek without moving the player.
    void abandon_trek();
    // Closes the screen; a trek under way is abandoned.
    void close();
    // Makes the information column again from the state and the selection.
    void rebuild();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

  private:
    void _build();
    // The header and the column, whose sizes follow the scale.
    void _build_sized();
    void _set_title();
    void _fit_map();
    void _on_change(Change kind);
    void _rebuild_later();
    void _select_settlement(const Settlement& st);
    void _here_card(QWidget* col);
    void _settlement_card(QWidget* col, const Settlement& st);
    void _wilds_card(QWidget* col, Vec2 w);
    void _settlement_list(QWidget* col);
    void _trek_card(QWidget* col, double metres);
    // "Deposits at %d%% strength  ·  creatures around L%d" for a point of this planet.
    QString _wilds_line(Vec2 w);
    QString _vendors_line(const Settlement& st) const;

    Game& _game;
    Shell& _shell;
    QWidget* _head = nullptr;
    Label* _title = nullptr;
    PlanetMap* _map = nullptr;
    QWidget* _holder = nullptr;
    // The row of the map and its column on a wide window; null on a portrait one.
    QWidget* _row = nullptr;
    QWidget* _column = nullptr;
    QPointer<StatBar> _trek_bar;

    bool _trekking = false;
    double _trek_seconds = 0.0;
    double _trek_elapsed = 0.0;
    double _trek_metres = 0.0;
    // The state the trek belongs to: a new game or another planet makes it void.
    int _trek_generation = 0;
    std::string _trek_planet;
    bool _rebuild_queued = false;

    Connection _on_changed;
};
