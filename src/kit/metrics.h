#pragma once
// Every size in the kit is given in units of the portrait design surface, 720 units wide and 1280
// tall, and turned into pixels here. The scale is 1 while the window is drawn at the design size;
// a window fitted to a smaller or larger screen sets it once and everything made after that
// follows. Sizes already made keep what they were given: a change of scale means a rebuild.

class Metrics {
  public:
    Metrics() = delete;

    static constexpr int DESIGN_WIDTH = 720;
    static constexpr int DESIGN_HEIGHT = 1280;

    static double scale() { return _scale; }
    // Ignores a scale that is not a positive finite number, so a window with no size yet cannot
    // make every size zero.
    static void set_scale(double k);
    // A size of the design surface in whole pixels at the current scale, rounded half away from
    // zero.
    static int px(double units);

  private:
    static inline double _scale = 1.0;
};
