// Cold start to the first painted frame, timed from outside the process (/usr/bin/time, or any
// timer of whole runs): the program starts as the game does, paints its first frame and ends at
// once, skipping the teardown a player never waits for.
//
//   bench_start --prepare DIR   writes a large game (a thousand items, three hundred deposits, five
//                               hundred harvesters) into DIR, last played four days ago
//   bench_start --game DIR      starts the game on a fresh copy of that save: load, the capped
//                               three-day catch-up, the main screen, its first paint
//   bench_start --game DIR --sound   the same with the game's sound started as the game starts it
//                               (its sounds rendered and its device opened on a thread of their
//                               own)
//   bench_start --bare          a bare Qt window of the same size, to its first paint
//   ... --stay MS               (last, after any of the runs above) keeps the window running for
//                               MS milliseconds of real time instead, the game showing each of its
//                               tabs in turn, and then prints the process's peak memory (its
//                               largest resident set) before it ends
//
// Each run prints its own milestones (milliseconds since main began) on standard error.

#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "app/main_screen.h"
#include "app/sound_output.h"
#include "app/start_up.h"
#include "bench_fixture.h"

namespace {

QElapsedTimer since_main;

void mark(const char* what) {
    std::fprintf(stderr, "%-24s %8.2f ms\n", what, double(since_main.nsecsElapsed()) / 1e6);
}

// Ends the process once the first paint of any widget of the window has been drawn and the rest
// of that frame with it: the end is queued behind the frame's other paints.
struct FirstPaint : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && !seen) {
            seen = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    mark("first frame painted");
                    std::fflush(stderr);
                    ::_exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    bool seen = false;
};

constexpr const char* PRISTINE = "pristine_save.json";
const QSize SIZE(720, 1280);

int prepare(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    BenchGame b("start_prepare");
    make_large_state(*b.game);
    b.game->save_game();
    json j = json::parse(*SaveFile::read_text(b.game->save_path()));
    j["last_real"] = Game::wall_now() - 4 * 86400.0;
    std::FILE* f = std::fopen((dir / PRISTINE).c_str(), "wb");
    const std::string text = j.dump();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    std::fprintf(stderr, "wrote %s (%zu bytes)\n", (dir / PRISTINE).c_str(), text.size());
    return 0;
}

// The time since main began at a milestone of the start's own thread.
void mark_at(const char* what, StartUp::Clock::time_point at, StartUp::Clock::time_point begun) {
    std::fprintf(stderr, "%-24s %8.2f ms\n", what,
                 std::chrono::duration<double, std::milli>(at - begun).count());
}

// With --stay MS last on the line, how long to keep running; else -1.
int stay_ms(int& argc, char** argv) {
    if (argc < 3 || std::string(argv[argc - 2]) != "--stay") return -1;
    const int ms = std::atoi(argv[argc - 1]);
    argc -= 2;
    return ms;
}

// Ends the process after `ms` of real time, printing its peak memory; `each` runs every sixth of
// that time meanwhile.
void end_after(int ms, std::function<void()> each) {
    auto* t = new QTimer(qApp);
    QObject::connect(t, &QTimer::timeout, qApp, std::move(each));
    t->start(std::max(1, ms / 6));
    QTimer::singleShot(ms, qApp, [] {
        rusage r{};
        getrusage(RUSAGE_SELF, &r);
        std::fprintf(stderr, "%-24s %8.1f MiB\n", "peak memory", double(r.ru_maxrss) / 1024.0);
        std::fflush(stderr);
        ::_exit(0);
    });
}

}  // namespace

int main(int argc, char** argv) {
    since_main.start();
    const auto begun = StartUp::Clock::now();
    const int stay = stay_ms(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--prepare" && argc > 2) return prepare(argv[2]);
    if (mode == "--bare") {
        QApplication app(argc, argv);
        mark("application");
        FirstPaint first;
        if (stay < 0) app.installEventFilter(&first);
        QWidget w;
        w.resize(SIZE);
        w.show();
        if (stay >= 0) end_after(stay, [] {});
        return app.exec();
    }
    if (mode != "--game" || argc < 3) {
        std::fprintf(stderr, "usage: %s --prepare DIR | --game DIR | --bare\n", argv[0]);
        return 2;
    }

    // As the program starts: the tables, then the game, on the start's thread while Qt starts
    // and the fonts load here.
    const std::filesystem::path dir = argv[2];
    const std::filesystem::path save = dir / Game::SAVE_NAME;
    // The last run ended at its first frame, which may have cut short the save its start was
    // still writing and left the load mark of that start: no player's start finds either.
    for (const char* left : {".bak", ".loading", ".tmp"})
        std::filesystem::remove(save.string() + left);
    std::filesystem::copy_file(dir / PRISTINE, save,
                               std::filesystem::copy_options::overwrite_existing);
    GameOptions opts;
    opts.save_path = save.string();
    StartUp start(std::move(opts));
    QApplication app(argc, argv);
    start.load();
    mark("application");
    FirstPaint first;
    if (stay < 0) app.installEventFilter(&first);
    const QScreen* scr = QGuiApplication::primaryScreen();
    start.prepare_window(SIZE, scr ? scr->devicePixelRatio() : 1.0);
    mark("fonts loaded");
    Game& game = start.game();
    mark("game ready");
    mark_at("  tables (start thread)", start.tables_ready(), begun);
    mark_at("  game loaded, caught up", start.game_ready(), begun);
    std::unique_ptr<SoundOutput> sound;
    if (argc > 3 && std::string(argv[3]) == "--sound")
        sound = std::make_unique<SoundOutput>([](const std::string& line) { mark(line.c_str()); });
    MainScreen screen(game);
    if (sound) screen.set_sound(sound.get());
    mark("main screen built");
    screen.resize(SIZE);
    screen.show();
    screen.setFocus();
    screen.start_frame_loop();
    std::size_t shown = 0;
    if (stay >= 0)
        end_after(stay, [&] {
            screen.show_tab(MainScreen::TABS[++shown % std::size(MainScreen::TABS)].id);
        });
    return app.exec();
}
