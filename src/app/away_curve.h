#pragma once
// The curve under the away report: what the harvesters gathered and the hands and factories made,
// hour by hour (or day by day after a long absence) over the time the catch-up replayed.

class Game;
class QWidget;

// Adds the curve to the report's dialog stack; nothing when the start replayed no absence.
void add_away_curve(const Game& game, QWidget* stack);
