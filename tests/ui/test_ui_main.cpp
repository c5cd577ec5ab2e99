// The window tests run on Qt's offscreen platform: one QApplication for the whole run, its
// animations on a clock the tests move.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "ui_wait.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outside a desktop session Qt wants a private runtime folder and warns on every start without
    // one; the run, and the games it starts, get a folder of their own (made owner-only).
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication app(argc, argv);
    AnimationClock::get();  // every animation of the run moves on the tests' clock
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
