// The planetary map: making one planet's terrain (done once per planet per run, the first time
// its map opens), one paint of the whole map screen at the design size with harvesters on the
// map and the pulses at some point of their cycle, and the repaint a frame asks for while nothing
// but the pulses moves.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include "bench_fixture.h"
#include "model/formats.h"
#include "screens/map_screen.h"
#include "screens/planet_map.h"
#include "screens/terrain_noise.h"
#include "ui_bench.h"

namespace {

struct MapScene : BenchGame {
    MapScene() : BenchGame("map", 13, true) {
        // Forty harvesters spread over the dune world, and the player in the wilds with a
        // settlement selected.
        for (int i = 0; i < 40; ++i) {
            Harvester h;
            h.uid = strf("h%d", 9000 + i);
            h.planet = "kessra";
            h.tool = i % 2 ? "mineral" : "energy";
            h.x = -5000.0 + 250.0 * i;
            h.y = 4000.0 - 200.0 * i;
            state().harvesters.push_back(h);
        }
        game->world.set_pos({1800, -900});
        screen = std::make_unique<MapScreen>(*game, shell);
        screen->resize(720, 1280);
        screen->show();
        drain();
        screen->map()->set_target(Vec2{-3500, 2500}, "dustwell");
        screen->rebuild();
        // Lets the fade-in run out, as it has by the time the player looks at the map.
        QElapsedTimer since;
        since.start();
        while (since.elapsed() < 250) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        drain();
    }
    QuietShell shell;
    std::unique_ptr<MapScreen> screen;
};

void BM_TerrainImage(benchmark::State& state) {
    const QColor tint(0xd9, 0xa0, 0x66);
    for (auto _ : state) {
        QImage img = TerrainImage::make("kessra", tint);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel("192 x 192, two noise fields");
}
BENCHMARK(BM_TerrainImage)->Unit(benchmark::kMillisecond);

void BM_MapScreenPaint(benchmark::State& state) {
    MapScene scene;
    QImage img(720, 1280, QImage::Format_ARGB32_Premultiplied);
    scene.screen->render(&img);  // fonts, terrain and the still layers are made once
    for (auto _ : state) {
        scene.screen->frame(1.0 / 60.0);
        scene.screen->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel("720 x 1280, 40 harvesters, a town selected");
}
BENCHMARK(BM_MapScreenPaint)->Unit(benchmark::kMillisecond);

void BM_MapPulseFrame(benchmark::State& state) {
    MapScene scene;
    PlanetMap* map = scene.screen->map();
    QImage img(map->size(), QImage::Format_ARGB32_Premultiplied);
    map->render(&img);
    for (auto _ : state) {
        // What a frame without a trek repaints: the rings about the player and the target.
        map->set_clock(map->clock() + 1.0 / 60.0);
        const QRegion pulses =
            QRegion(QRect(map->to_view(map->player()).toPoint() - QPoint(40, 40), QSize(80, 80))) +
            QRegion(QRect(map->to_view(*map->target()).toPoint() - QPoint(20, 20), QSize(40, 40)));
        map->render(&img, QPoint(), pulses);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel("the rings of one frame");
}
BENCHMARK(BM_MapPulseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
