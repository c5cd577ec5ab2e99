#pragma once
// The window-wide settings every kit widget relies on: the bundled fonts loaded, the window's
// palette and font, and room in the picture cache for the widgets' painted faces.

class QWidget;

class Theme {
  public:
    Theme() = delete;
    static void make_theme(QWidget* root);
};
