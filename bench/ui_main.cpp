// What the player feels of the window: one paint of the whole main screen at the design size, one
// paint of each drawn icon, and what the open window costs while nothing happens but the sky.
//
// Runs on Qt's offscreen platform unless another is asked for.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "app/frame_loop.h"
#include "app/main_screen.h"
#include "bench_fixture.h"
#include "kit/backdrop.h"
#include "kit/icon.h"
#include "kit/nav_button.h"
#include "kit/ui.h"
#include "screens/survey_tab.h"
#include "ui_bench.h"

namespace {

// A new game in a scratch folder, with its main screen open (at the design size unless another is
// asked for) and the welcome note closed.
struct OpenWindow : BenchGame {
    explicit OpenWindow(QSize size = {720, 1280}) : BenchGame("ui", 7, true) {
        screen = std::make_unique<MainScreen>(*game);
        screen->resize(size);
        screen->show();
        drain();
        screen->close_modal();
        // Let the tab switch and the modal animations finish.
        QEventLoop loop;
        QTimer::singleShot(400, &loop, &QEventLoop::quit);
        loop.exec();
        drain();
    }
    ~OpenWindow() {
        screen.reset();
        drain();
    }
    // Picks the first mineral spawn on the Survey tab, so that its map holds a survey and
    // redraws every frame.
    void survey_first_spawn() {
        auto* tab = dynamic_cast<SurveyTab*>(screen->tab_nodes.at("survey"));
        const auto live = game->world.active_spawns(game->world.planet(), "mineral");
        if (tab && !live.empty()) tab->select_spawn(live.front().id);
        drain();
    }
    std::unique_ptr<MainScreen> screen;
};

// Arg 0: the Survey tab on screen, as at start; 1: an empty tab, so the frame alone; 2: the
// Survey tab holding a survey. Arg 1: the window's width (its height is 16/9 of it), so the same
// screens are timed at the design size and on a large phone.
void BM_MainWindowPaint(benchmark::State& state) {
    const int width = static_cast<int>(state.range(1));
    const QSize size(width, width * 16 / 9);
    OpenWindow w(size);
    if (state.range(0) == 2) w.survey_first_spawn();
    if (state.range(0) == 1) {
        w.screen->show_tab("hunt");
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // The first paint builds the sky's still layers; every later one reuses them.
    w.screen->render(&img);
    for (auto _ : state) {
        w.screen->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    const char* labels[] = {"with the Survey tab", "sky, bars and an empty tab",
                            "with the Survey tab holding a survey"};
    state.SetLabel(QStringLiteral("%1 x %2 ").arg(size.width()).arg(size.height()).toStdString() +
                   labels[state.range(0)]);
}
BENCHMARK(BM_MainWindowPaint)->ArgsProduct({{0, 1, 2}, {720, 1080}})->Unit(benchmark::kMillisecond);

// One part of the window at a time: the sky, the top bar, the tab area (Survey), the navigation.
void BM_PartPaint(benchmark::State& state) {
    OpenWindow w;
    QWidget* parts[] = {w.screen->backdrop(), w.screen->planet_button()->parentWidget(),
                        w.screen->tab_area(),
                        w.screen->tab_buttons.at("survey")->parentWidget()->parentWidget()};
    const char* names[] = {"sky", "top bar", "tab area (Survey)", "navigation bar"};
    QWidget* part = parts[state.range(0)];
    QImage img(part->size(), QImage::Format_ARGB32_Premultiplied);
    part->render(&img);
    for (auto _ : state) {
        part->render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_PartPaint)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SkyLayers(benchmark::State& state) {
    // A new planet tint (travel) redraws the sky's still layers once.
    Backdrop sky;
    sky.resize(720, 1280);
    QImage img(720, 1280, QImage::Format_ARGB32_Premultiplied);
    int flip = 0;
    for (auto _ : state) {
        sky.set_tint(++flip % 2 ? QColor(0xd9, 0xa0, 0x66) : QColor(0x6f, 0xb0, 0xd0));
        sky.render(&img);
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_SkyLayers)->Unit(benchmark::kMillisecond);

void BM_IconPaint(benchmark::State& state, const QString& name) {
    QImage img(36, 36, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::transparent);
        QPainter p(&img);
        Icon::paint(p, name, QRectF(0, 0, 36, 36), QColor(0xf0, 0xa6, 0x3a));
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}

// Lets the tab switch (its fade and slide) finish, so that what follows sees the tab at rest.
void settle(int ms = 400) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    drain();
}

// CPU time the open window uses over the span with the frame loop running and nothing happening
// but what each screen animates by itself, beside its limit: a bare window of the same size with
// the same frame timer and nothing to draw, or, for the Survey map holding a survey, animating the
// map's whole area at the map's own rate.
// Arg 0..5: each tab on screen, as a new game shows it; 6: the Survey tab holding a survey, whose
// map turns its sweep and pulses its peak and the player. Arg 1: 1 with the player's reduced
// motion, under which the sky and the scope hold still.
void BM_IdleWindow(benchmark::State& state) {
    OpenWindow w;
    const bool calm = state.range(1) == 1;
    ViewSettings view = w.game->view_settings();
    view.reduced_motion = calm;
    w.game->set_view_settings(view);
    drain();
    const int which = static_cast<int>(state.range(0));
    const std::string tab = which < 6 ? MainScreen::TABS[std::size_t(which)].id : "survey";
    w.screen->show_tab(tab);
    settle();
    if (which == 6) w.survey_first_spawn();
    PaintTally map_paints;
    auto* survey = dynamic_cast<SurveyTab*>(w.screen->tab_nodes.at("survey"));
    QRect square;
    if (which == 6 && survey) {
        survey->map()->installEventFilter(&map_paints);
        square = QRect(survey->map()->mapTo(w.screen.get(), QPoint(0, 0)), survey->map()->size());
    }
    const int redraws0 = w.screen->backdrop()->redraws();
    double sky_per_s = 0.0, map_per_s = 0.0, measured = 0.0;
    w.screen->start_frame_loop();
    cpu_beside_limit(
        state,
        [&](double seconds, bool warm_up) {
            if (which == 6 && !calm && warm_up && map_paints.paints < 20)
                return std::string("the survey map did not animate");
            if (!warm_up) {
                measured = seconds;
                map_per_s = map_paints.paints / seconds;
            }
            map_paints.reset();
            return std::string();
        },
        [&] {
            sky_per_s = measured > 0
                            ? (w.screen->backdrop()->redraws() - redraws0) / (measured + 1.0)
                            : 0.0;
            if (survey) survey->map()->removeEventFilter(&map_paints);
            w.screen->findChild<FrameLoop*>()->stop();
            w.screen->hide();
        },
        [&] {
            return std::make_unique<BareAnimation>(w.screen->size(), calm ? QRect() : square, 16,
                                                   1000 / 16 / (1000 / SurveyMap::FRAME_MS));
        });
    state.counters["sky_redraws_per_s"] = sky_per_s;
    if (which == 6) state.counters["map_paints_per_s"] = map_per_s;
    state.SetLabel(
        std::string(which < 6 ? tab : "survey with a survey on the map") +
        (calm ? ", reduced motion" : "") +
        (square.isEmpty() || calm
             ? "; limit: a bare window, 16 ms timer"
             : QStringLiteral("; limit: a bare window animating %1 x %2 at the map's rate")
                   .arg(square.width())
                   .arg(square.height())
                   .toStdString()));
    // Leave the next window as a new game would start it.
    view.reduced_motion = false;
    w.game->set_view_settings(view);
}
BENCHMARK(BM_IdleWindow)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// One twinkle of the sky as the window paints it, on each tab at rest: the stars that changed and
// whatever of the tab lies over them. The idle window pays this about a dozen times a second.
void BM_SkyTwinkle(benchmark::State& state) {
    OpenWindow w;
    const std::string tab = MainScreen::TABS[std::size_t(state.range(0))].id;
    w.screen->show_tab(tab);
    settle();
    Backdrop* sky = w.screen->backdrop();
    double boxes = 0;
    for (auto _ : state) {
        sky->advance(0.07);
        boxes += sky->stars_redrawn();
        QCoreApplication::sendPostedEvents(w.screen.get(), QEvent::UpdateRequest);
    }
    state.counters["stars_redrawn"] = boxes / double(state.iterations());
    state.SetLabel(tab);
}
BENCHMARK(BM_SkyTwinkle)->DenseRange(0, 5)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The longest frame the player sees while the Survey map animates its sweep and the game saves a
// large state (a thousand items, three hundred deposits, five hundred harvesters) at once: the
// longest real time between two frames of the window's frame loop (60 a second when nothing holds
// the game thread up), over three seconds of the running loop with the save in the middle. The map
// draws every other frame (its animation runs at 30 frames a second), so the gap between two of its
// paints is counted too, to show it kept moving. Arg 0: the autosave, written on the writer's
// thread; 1: the same save written on the game thread, as every save was before; 2: no save, for
// the loop's own jitter on this machine.
void BM_SurveyFramesThroughASave(benchmark::State& state) {
    OpenWindow w;
    make_large_state(*w.game);
    GameTestAccess::announce(*w.game, Change::all);
    drain();
    w.survey_first_spawn();
    auto* tab = dynamic_cast<SurveyTab*>(w.screen->tab_nodes.at("survey"));
    auto* loop = w.screen->findChild<FrameLoop*>();
    if (!tab || !loop) {
        state.SkipWithError("no survey tab or frame loop");
        return;
    }
    struct Paints : QObject {
        QElapsedTimer clock;
        std::vector<double> at;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) at.push_back(double(clock.nsecsElapsed()) / 1e6);
            return false;
        }
    } paints;
    tab->map()->installEventFilter(&paints);
    bool counting = false;
    double longest_frame = 0.0;
    int frames = 0;
    const auto watch = QObject::connect(loop, &FrameLoop::frame, [&](double delta) {
        if (!counting) return;
        ++frames;
        longest_frame = std::max(longest_frame, delta * 1000.0);
    });
    w.screen->start_frame_loop();
    for (auto _ : state) {
        paints.at.clear();
        longest_frame = 0.0;
        frames = 0;
        QEventLoop ev;
        // The first frame's delta runs from the loop's start, so counting begins a little later.
        QTimer::singleShot(100, &ev, [&] { counting = true; });
        QTimer::singleShot(1500, &ev, [&] {
            if (state.range(0) == 0)
                GameTestAccess::autosave_next_frame(*w.game);
            else if (state.range(0) == 1)
                w.game->save_game();
        });
        QTimer::singleShot(3000, &ev, &QEventLoop::quit);
        paints.clock.start();
        ev.exec();
        counting = false;
        w.game->save_file();  // the write is over before the next round
        double longest_paint_gap = 0.0;
        for (std::size_t i = 1; i < paints.at.size(); ++i)
            longest_paint_gap = std::max(longest_paint_gap, paints.at[i] - paints.at[i - 1]);
        state.SetIterationTime(longest_frame / 1000.0);
        state.counters["frames"] = frames;
        state.counters["longest_frame_ms"] = longest_frame;
        state.counters["map_paints"] = double(paints.at.size());
        state.counters["longest_map_paint_gap_ms"] = longest_paint_gap;
    }
    QObject::disconnect(watch);
    tab->map()->removeEventFilter(&paints);
    const char* labels[] = {"autosave on the writer's thread", "save on the game thread",
                            "no save, the loop's own jitter"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_SurveyFramesThroughASave)
    ->DenseRange(0, 2)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const QString& name : Icon::names()) {
        benchmark::RegisterBenchmark(("BM_IconPaint/" + name.toStdString()).c_str(), BM_IconPaint,
                                     name)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
