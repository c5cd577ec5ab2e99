// What the player feels of the Hunt tab: one paint of the fight scene in the middle of a fight at
// the design size (it redraws every frame), one paint of a creature card's picture, and the CPU
// the open window uses while a fight runs on screen.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/frame_loop.h"
#include "app/main_screen.h"
#include "bench_fixture.h"
#include "kit/ui.h"
#include "screens/arena.h"
#include "screens/creature_art.h"
#include "screens/hunt_tab.h"
#include "ui_bench.h"

namespace {

// The window at 720 x 1280 in a fight with a creature far above the player, who cannot be hurt,
// so the fight goes on for as long as it is measured.
struct FightOnScreen {
    FightOnScreen() : bench("hunt") {
        bench.g().dev_set(DevKey::god_mode, true);
        screen = std::make_unique<MainScreen>(bench.g());
        screen->resize(720, 1280);
        screen->show();
        drain();
        screen->close_modal();
        screen->show_tab("hunt");
        drain();
        tab = dynamic_cast<HuntTab*>(screen->tab_nodes.at("hunt"));
        bench.g().hunting.head_out();
        const std::string planet = bench.g().world.planet();
        bench.g().hunting.creatures_here();
        Creature& c = bench.state().creatures[planet].front();
        c.lvl = 12;
        tab->list().engage(c.id);
        drain();
        // A few seconds in: blows traded, numbers in the air.
        for (int i = 0; i < 240; ++i) screen->frame(1.0 / 60.0);
        drain();
    }
    ~FightOnScreen() {
        screen.reset();
        drain();
    }
    BenchGame bench;
    std::unique_ptr<MainScreen> screen;
    HuntTab* tab = nullptr;
};

void BM_ArenaPaint(benchmark::State& state) {
    FightOnScreen f;
    Arena* arena = f.tab->fight_page().arena();
    QImage img(arena->size(), QImage::Format_ARGB32_Premultiplied);
    arena->render(&img);
    int n = 0;
    for (auto _ : state) {
        // A frame of the scene, with a hit landing now and then as in a fight.
        arena->advance(1.0 / 60.0);
        if (++n % 20 == 0) arena->hit(Arena::creature, QStringLiteral("23"), UI::TEXT);
        if (n % 45 == 0) arena->hit(Arena::player, QStringLiteral("-0"), UI::RED);
        arena->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel(QStringLiteral("%1 x %2 in the 720 x 1280 window, %3 floating texts")
                       .arg(arena->width())
                       .arg(arena->height())
                       .arg(arena->floating().size())
                       .toStdString());
}
BENCHMARK(BM_ArenaPaint)->Unit(benchmark::kMillisecond);

// Arg 0: the picture drawn anew (a new card); 1: a repaint that finds its picture cached.
void BM_CreatureCardPaint(benchmark::State& state) {
    CreatureArt art(bench_db());
    art.resize(UI::px(150), UI::px(104));
    art.set_species("behemoth");
    QImage img(art.size(), QImage::Format_ARGB32_Premultiplied);
    art.render(&img);
    bool dead = false;
    for (auto _ : state) {
        if (state.range(0) == 0) art.set_dead(dead = !dead);
        art.render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel(state.range(0) == 0 ? "150 x 104, drawn" : "150 x 104, cached");
}
BENCHMARK(BM_CreatureCardPaint)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// CPU time over the span with the fight on screen, the frame loop running: the fight stepped,
// the scene animated every frame and the live figures refreshed ten times a second. Its limit: a
// bare window of the same size animating a region of the arena's size at the same rate.
void BM_FightOnScreenCpu(benchmark::State& state) {
    FightOnScreen f;
    Arena* arena = f.tab->fight_page().arena();
    PaintTally tally;
    f.screen->start_frame_loop();
    arena->installEventFilter(&tally);
    const QRect region(arena->mapTo(f.screen.get(), QPoint(0, 0)), arena->size());
    double paints_per_s = 0.0, pixels_per_paint = 0.0;
    cpu_beside_limit(
        state,
        [&](double seconds, bool warm_up) {
            const bool on = f.tab->fight() && f.tab->fight()->on();
            if (!on) return std::string("the fight ended");
            if (warm_up && tally.paints < 40) return std::string("the scene did not animate");
            paints_per_s = tally.paints / seconds;
            pixels_per_paint = tally.paints > 0 ? tally.pixels / tally.paints : 0.0;
            tally.reset();
            return std::string();
        },
        [&] {
            arena->removeEventFilter(&tally);
            f.screen->findChild<FrameLoop*>()->stop();
            f.screen->hide();
        },
        [&] { return std::make_unique<BareAnimation>(f.screen->size(), region, 16); });
    state.counters["scene_paints_per_s"] = paints_per_s;
    state.counters["scene_share_painted"] =
        pixels_per_paint / std::max(1.0, double(region.width()) * region.height());
    state.SetLabel(QStringLiteral("limit: a bare 720 x 1280 window animating %1 x %2 at 60 fps")
                       .arg(region.width())
                       .arg(region.height())
                       .toStdString());
}
BENCHMARK(BM_FightOnScreenCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
