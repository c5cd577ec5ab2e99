// One frame of a flight as the player sees it: the flight's step and the view's paint, at the
// busiest moment of the dreadnought fight (turrets, launched fighters, bolts and explosions), at
// the design size and on a 1080 x 1920 phone; and what a whole flight costs the processor.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "../tests/model/space_pilot.h"
#include "bench_fixture.h"
#include "model/space_sim.h"
#include "screens/space/space_view.h"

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

// A whole flight at 60 frames a second, step and paint, reported as processor time per second of
// flight: the share of one core the flight takes.
void BM_SpaceFlightCpu(benchmark::State& state) {
    const DB& db = bench_db();
    SpaceView view;
    view.resize(720, 1280);
    QImage img(view.size(), QImage::Format_ARGB32_Premultiplied);
    double flown = 0.0;
    for (auto _ : state) {
        Item ship;
        ship.kind = ItemKind::ship;
        SpaceSim sim(*db.mission("patrol"), ship, {}, 7);
        view.set_sim(&sim);
        ScriptedPilot pilot;
        const QPointF centre(360, 800);
        view.drag_start(centre);
        while (!(sim.over() && sim.end_t() > 1.6) && sim.t() < 120.0) {
            const FlightInput in = pilot.next(sim, 1.0 / 60);
            if (in.roll) sim.barrel_roll();
            view.drag_move(centre + QPointF(in.mx, -in.my) * SpaceView::STICK_REACH);
            view.frame(1.0 / 60);
            view.render(&img);
            flown += 1.0 / 60;
        }
    }
    state.counters["cpu_share"] =
        benchmark::Counter(flown, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpaceFlightCpu)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
