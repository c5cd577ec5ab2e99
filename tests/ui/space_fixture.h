#pragma once
// A window with a starfighter equipped at the starport and one flight open in the space screen,
// flown frame by frame by the test.

#include <QKeyEvent>
#include <QMouseEvent>
#include <string>

#include "../model/space_sim_probe.h"
#include "kit/ui.h"
#include "model/game.h"
#include "screens/space/space_screen.h"
#include "screens/space/space_view.h"
#include "ui_fixture.h"

class SpaceFixture : public UiFixture {
  protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void equip_ship() {
        Item ship = game->items.add_item(game->market.make_basic_gear("starfighter"));
        game->gear.equip(ship.uid);
    }
    Item add_torpedoes(int count) {
        Item it = game->market.make_basic_gear("torpedo");
        it.count = count;
        return game->items.add_item(it);
    }

    // Opens a flight of the mission on a fixed seed, in a window of the given size.
    SpaceScreen& fly(const std::string& mission = "patrol", QSize size = {720, 1280},
                     int64_t seed = 7) {
        if (!screen) {
            make_screen(size, false);
            equip_ship();
        }
        screen->open_view(new SpaceScreen(*game, *screen, mission, seed));
        end_frame();
        ss = qobject_cast<SpaceScreen*>(screen->modal());
        EXPECT_NE(ss, nullptr);
        return *ss;
    }
    SpaceSim& sim() { return *ss->sim(); }
    SpaceView& view() { return *ss->view(); }

    // Frames of the screen, as the window's loop hands them on.
    void run(double seconds, double dt = FRAME) {
        for (double t = 0; t < seconds - 1e-9; t += dt) ss->frame(dt);
    }
    // Past the banner, with the flight running.
    void take_off() { run(SpaceScreen::BANNER_TIME + 0.05); }

    void key(int k, bool down = true) {
        QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, k, Qt::NoModifier);
        QApplication::sendEvent(ss, &e);
    }
    // The window's own key handling, as the back key and Escape reach it.
    void window_key(int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(screen.get(), &e);
    }
    void mouse(QWidget* w, QEvent::Type type, QPointF at) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    template <class W>
    W* find(const char* name) {
        return ss->findChild<W*>(QString::fromLatin1(name));
    }

    SpaceScreen* ss = nullptr;
};
