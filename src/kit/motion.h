#pragma once
// The player's wish for a calmer screen: with reduced motion the sky holds still, the survey
// scope stops sweeping, nothing pulses or blinks, a flight's view does not shake, and screens
// change by a fade instead of a slide. Everything still shows and works the same; what moved
// stands at a resting state. Drawn views read `Motion::reduced()` as they paint or step.

class Motion {
  public:
    Motion() = delete;
    static bool reduced() { return _reduced; }
    static void set_reduced(bool on) { _reduced = on; }

  private:
    static inline bool _reduced = false;
};
