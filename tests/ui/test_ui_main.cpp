// The window tests run on Qt's offscreen platform: one QApplication for the whole run, its
// animations on a clock the tests move.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui_wait.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AnimationClock::get();  // every animation of the run moves on the tests' clock
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
