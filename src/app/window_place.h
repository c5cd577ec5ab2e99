#pragma once
// The window's place between runs: read from the window as the player leaves it, and given back
// at the next start when a screen still shows it. A place on a monitor that has since gone, or a
// window larger than every screen now is, opens at the default place instead.

#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

#include "model/game_state.h"

class QWidget;

namespace WindowPlaces {

// How much of a window's top edge must lie on a screen for the player to be able to take hold of
// it and move it.
constexpr int GRIP_WIDTH = 120;
constexpr int GRIP_HEIGHT = 40;

// The remembered normal geometry when it can be shown on one of the screens (their available
// areas): its grip on one of them and its size within the largest; none otherwise.
std::optional<QRect> usable(const WindowPlace& place, const QList<QRect>& screens);

// The window's place now: the geometry of its normal state, even while it is maximised or
// fullscreen, and those two states.
WindowPlace capture(const QWidget& window);

// Shows the window at its remembered place and state, or at `fallback` (a size, centred on the
// primary screen) when there is none that a screen shows.
void show(QWidget& window, const std::optional<WindowPlace>& saved, QSize fallback);

}  // namespace WindowPlaces
