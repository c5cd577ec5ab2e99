// One paint of the survey map at the size it has on a large phone, holding a survey of the
// widest range with the player's harvesters on it: the map redraws every frame while it shows a
// survey, so this is a per-frame cost.

#include <benchmark/benchmark.h>

#include <QImage>
#include <filesystem>
#include <memory>

#include "bench_fixture.h"
#include "screens/survey_map.h"

namespace {

struct SurveyScene : BenchGame {
    SurveyScene() : BenchGame("survey", 11, true) {
        const auto live = game->world.active_spawns(game->world.planet(), "mineral");
        const ResourceSpawn& sp = live.front();
        game->world.set_pos({sp.blobs.front()[0], sp.blobs.front()[1]});
        map.resize(700, 700);
        map.set_survey(game->world.survey(sp.id, 1024));
        map.set_player(game->world.pos());
        map.set_tool_color(QColor(0xb8, 0x73, 0x33));
        std::vector<SurveyMap::Marker> marks;
        for (int i = 0; i < 12; ++i)
            marks.push_back(
                {{game->world.pos().x + (i - 6) * 150.0, game->world.pos().y + (i % 3) * 200.0},
                 QColor(0xb8, 0x73, 0x33),
                 QStringLiteral("Extractor")});
        map.set_markers(std::move(marks));
    }
    SurveyMap map;
};

void BM_SurveyMapPaint(benchmark::State& state) {
    SurveyScene scene;
    QImage img(700, 700, QImage::Format_ARGB32_Premultiplied);
    double t = 0.0;
    scene.map.render(&img);  // fonts load on the first paint
    for (auto _ : state) {
        // A new frame of the sweep and the pulses each time.
        t += 1.0 / 60.0;
        scene.map.set_clock(t);
        scene.map.render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel("700 x 700, 1024 m survey, 12 markers");
}
BENCHMARK(BM_SurveyMapPaint)->Unit(benchmark::kMillisecond);

}  // namespace
