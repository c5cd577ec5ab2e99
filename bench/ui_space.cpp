// One frame of a flight as the player sees it: the flight's step and the view's paint, at the
// busiest moment of the dreadnought fight (turrets, launched fighters, bolts and explosions), at
// the design size and on a 1080 x 1920 phone; and what a flight on screen costs the processor.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "../tests/model/space_pilot.h"
#include "app/frame_loop.h"
#include "app/main_screen.h"
#include "bench_fixture.h"
#include "model/space_sim.h"
#include "screens/space/space_screen.h"
#include "screens/space/space_view.h"
#include "ui_bench.h"

namespace {

// Flies the scripted pilot into the dreadnought's fight with a hull that lasts, until the sky is
// at its fullest.
SpaceSim busiest_flight() {
    const DB& db = bench_db();
    Item ship;
    ship.kind = ItemKind::ship;
    SpaceSim sim(*db.mission("dreadnought"), ship, {}, 7);
    sim.set_hull(99999);
    ScriptedPilot pilot;
    std::size_t most = 0;
    SpaceSim best = sim;
    while (sim.t() < 200.0 && !sim.over()) {
        const FlightInput in = pilot.next(sim, 1.0 / 60);
        if (in.roll) sim.barrel_roll();
        sim.step(in.dt, in.mx, in.my, in.firing);
        const std::size_t n = sim.enemies().size() + sim.ebolts().size() + sim.pbolts().size() +
                              sim.fx().size() + sim.torps().size();
        if (sim.state() == FlightState::boss && n > most) {
            most = n;
            best = sim;
        }
    }
    return best;
}

void BM_SpaceFrame(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    SpaceSim start = busiest_flight();
    SpaceView view;
    view.resize(size);
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    SpaceSim sim = start;
    view.set_sim(&sim);
    view.render(&img);  // the still sky is made once, as on screen
    int frames = 0;
    for (auto _ : state) {
        // Keep the sky at its busiest: start again from the same moment now and then.
        if (++frames % 60 == 0) {
            state.PauseTiming();
            sim = start;
            state.ResumeTiming();
        }
        view.frame(1.0 / 60);
        view.render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["objects"] = double(start.enemies().size() + start.ebolts().size() +
                                       start.pbolts().size() + start.fx().size());
}
BENCHMARK(BM_SpaceFrame)->Args({720, 1280})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

// The CPU a flight costs on screen: the window at 720 x 1280 with the space screen open over the
// tabs and its frame loop running (the flight stepped, drawn and flushed every frame, the HUD kept
// up), over the span, the hunter's hull lasting. Its limit: a bare window of the same size
// animating all of it at the same rate.
void BM_SpaceFlightCpu(benchmark::State& state) {
    BenchGame bench("flight", 7, true);
    Game& g = bench.g();
    g.dev_set(DevKey::god_mode, true);
    g.dev_set(DevKey::free_travel, true);
    Item ship = g.items.add_item(g.market.make_basic_gear("starfighter"));
    g.gear.equip(ship.uid);
    auto screen = std::make_unique<MainScreen>(g);
    screen->resize(720, 1280);
    screen->show();
    drain();
    screen->close_modal();
    drain();
    screen->open_space("patrol");
    drain();
    auto* flight = qobject_cast<SpaceScreen*>(screen->modal());
    SpaceView* view = flight ? flight->findChild<SpaceView*>() : nullptr;
    if (!view) {
        state.SkipWithError("no flight opened");
        return;
    }
    PaintTally tally;
    screen->start_frame_loop();
    view->installEventFilter(&tally);
    double paints_per_s = 0.0;
    cpu_beside_limit(
        state,
        [&](double seconds, bool warm_up) {
            if (!view->sim() || view->sim()->over()) return std::string("the flight ended");
            if (warm_up && tally.paints < 40) return std::string("the flight did not animate");
            paints_per_s = tally.paints / seconds;
            tally.reset();
            return std::string();
        },
        [&] {
            view->removeEventFilter(&tally);
            screen->findChild<FrameLoop*>()->stop();
            screen->close_modal();
            screen->hide();
        },
        [&] {
            return std::make_unique<BareAnimation>(QSize(720, 1280), QRect(0, 0, 720, 1280), 16);
        });
    state.counters["flight_paints_per_s"] = paints_per_s;
    state.SetLabel("limit: a bare 720 x 1280 window animating all of it at 60 fps");
    screen.reset();
    drain();
}
BENCHMARK(BM_SpaceFlightCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
