#pragma once
// One way for every window test to make the game and its main screen: a fixed seed, a fresh save
// folder that is removed afterwards, a wall clock the test moves by hand, and helpers that let Qt
// finish what it has queued (deferred rebuilds, discarded widgets, layouts) and run animations out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../model/game_fixture.h"
#include "app/main_screen.h"
#include "kit/label.h"
#include "kit/metrics.h"
#include "kit/motion.h"
#include "kit/palette.h"
#include "kit/panel.h"
#include "kit/row_button.h"
#include "model/db.h"
#include "model/game.h"
#include "ui_wait.h"

inline const DB& ui_db() {
    return shared_db();
}

// Saves a picture of a widget when FERROVANE_SHOTS names a folder.
inline void save_shot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("FERROVANE_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
}

// A window size, for tests that run at several.
struct WindowSize {
    int w, h;
};

inline void PrintTo(const WindowSize& s, std::ostream* os) {
    *os << s.w << " x " << s.h;
}

// The name of a picture of `state` taken at a window size: "market_city_buy_540x960".
inline QString shot_name(const char* state, WindowSize s) {
    return QStringLiteral("%1_%2x%3").arg(QString::fromLatin1(state)).arg(s.w).arg(s.h);
}

// The model tests' fixture (save folder, seed, movable clock) plus the window.
class UiFixture : public GameFixture {
  protected:
    UiFixture() {
        seed = 4242;
        // The scale is the window's; a test's widgets made without one are at the design size.
        Metrics::set_scale(1.0);
    }

    void TearDown() override {
        screen.reset();
        end_frame();
        Metrics::set_scale(1.0);
        // The next test's window chooses its own layout.
        Metrics::set_wide(false);
        // The player's view settings are the window's for the whole program: the next test
        // starts from the standard ones.
        Metrics::set_text_scale(1.0);
        Palette::use_contrast(false);
        Motion::set_reduced(false);
        GameFixture::TearDown();
    }

    Game& make_game() { return start_game(); }

    // The game and its window, shown at the given size. The start-up dialog (the welcome note of
    // a new game) is left open unless `keep_notes` is false.
    MainScreen& make_screen(QSize size = {720, 1280}, bool keep_notes = true) {
        if (!game) make_game();
        screen = std::make_unique<MainScreen>(*game);
        screen->quit = [this] { ++quits; };
        screen->resize(size);
        screen->show();
        end_frame();
        if (!keep_notes) {
            screen->close_modal();
            end_frame();
        }
        return *screen;
    }

    // Runs every animation to its end on the tests' animation clock.
    void settle() { ASSERT_TRUE(AnimationClock::get().run_out()) << "an animation never ends"; }

    // The rows of the open dialog (only those shown, if asked), in the order they were made.
    std::vector<RowButton*> modal_rows(bool shown_only = false) const {
        std::vector<RowButton*> out;
        if (!screen->modal()) return out;
        for (RowButton* r : screen->modal()->findChildren<RowButton*>())
            if (!shown_only || r->isVisible()) out.push_back(r);
        return out;
    }

    // The newest notice's words and the colour of its edge; empty when none shows.
    QString last_notice() const {
        auto n = screen->notices();
        if (n.empty()) return {};
        return n.back()->findChild<Label*>()->text();
    }
    QColor last_notice_colour() const {
        auto n = screen->notices();
        if (n.empty()) return {};
        return n.back()->box().border;
    }

    int quits = 0;
    std::unique_ptr<MainScreen> screen;
};
