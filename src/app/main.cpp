#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "app/main_screen.h"
#include "app/quit_signals.h"
#include "app/single_copy.h"
#include "app/sound_output.h"
#include "app/start_up.h"
#include "app/window_place.h"
#include "kit/app_icon.h"
#include "model/game.h"

namespace {

// A later start on the same data folder asked for the window.
void bring_to_front(QWidget& window) {
    if (window.isMinimized()) window.showNormal();
    window.raise();
    window.activateWindow();
}

}  // namespace

int main(int argc, char** argv) {
    // Caught before anything else, so a signal during start-up waits for the window.
    QuitSignals::catch_early();
    // The name and the folder need no application yet: the game's tables are made while Qt starts.
    QCoreApplication::setApplicationName(QStringLiteral("Ferrovane"));
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.ferrovane");
    QDir().mkpath(dir);
    GameOptions opts;
    opts.save_path = QDir(dir).filePath(QString::fromLatin1(Game::SAVE_NAME)).toStdString();
    StartUp start(std::move(opts));

    QApplication app(argc, argv);
    // The shell matches the window to its desktop entry by this name, and shows the game's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(FERROVANE_APP_ID));
    QApplication::setWindowIcon(AppIcon::icon());
    // One copy per data folder: a second start hands over to the first and touches no file.
    SingleCopy copy(dir);
    if (!copy.first()) return copy.hand_over();
    // Only a program that has its application reads the save (start_up.h).
    start.load();
    QuitSignals quit_signals;
    // The window saves and quits through its own close handling and the back action.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // The design surface is 720 x 1280; on a smaller screen, the largest portrait size that fits.
    QSize size(720, 1280);
    qreal dpr = 1;
    if (QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect avail = scr->availableGeometry();
        const double k = std::min({1.0, avail.width() / 720.0, (avail.height() - 40) / 1280.0});
        if (k > 0) size = QSize(int(720 * k), int(1280 * k));
        dpr = scr->devicePixelRatio();
    }
    start.prepare_window(size, dpr);

    // Made before the window, which plays through it to the end and starts it after its first
    // frame.
    SoundOutput sound([](const std::string& line) { qInfo("%s", line.c_str()); },
                      qEnvironmentVariable("FERROVANE_WAV").toStdString());
    MainScreen screen(start.game());
    screen.set_sound(&sound);
    // A signal to end the game closes the window, which saves, and quits.
    QObject::connect(&quit_signals, &QuitSignals::requested, &screen, [&screen] {
        screen.close();
        QCoreApplication::quit();
    });
    // Where the player left it, when a screen still shows that place.
    WindowPlaces::show(screen, start.game().window_place(), size);
    screen.setFocus();
    screen.start_frame_loop();
    copy.listen([&screen] { bring_to_front(screen); });
    return app.exec();
}
