#pragma once
// The first-hour guide: a short list of next steps for a new player (find a deposit, sample it,
// power an extractor, craft, sell, hunt, fly), each ticked off by what the state shows, never by
// the guide watching the screens. The player may hide it and bring it back; that choice, and the
// one step the state cannot show afterwards (a first sale), are kept in the state under "guide".

#include <string>
#include <vector>

#include "model/subsystem.h"

class Guide : public Subsystem {
  public:
    explicit Guide(Game& game) : Subsystem(game) {}

    struct Step {
        const char* id;
        const char* text;
        bool done = false;
    };

    // Every step in the order a new player meets them, with whether the state shows it done.
    std::vector<Step> steps() const;
    // True once every step is done.
    bool finished() const;

    // Whether the player has hidden the guide from the Survey screen.
    bool hidden() const;
    // Hides or shows it again; announces "settings".
    void set_hidden(bool on);
    // A sale to a vendor happened: the step that asks for one stays done.
    void note_sale();
    // Power went into a harvester that needs it: the step stays done once the power runs out.
    void note_powered();

  private:
    bool _flag(const char* key) const;
};
