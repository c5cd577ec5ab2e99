// The outcomes of assembly and experiment rolls.
#include "model/craft_session.h"

const std::array<Outcome, 8> OUTCOMES = {{
    {"Amazing success", 0.62, 0.11},
    {"Great success", 0.55, 0.085},
    {"Good success", 0.5, 0.07},
    {"Moderate success", 0.45, 0.055},
    {"Success", 0.4, 0.045},
    {"Marginal success", 0.33, 0.03},
    {"OK", 0.28, 0.015},
    {"Critical failure", 0.0, -0.05},
}};

int outcome_index(double r) {
    // Upper bounds of the rolls that give outcomes 7 down to 1; anything above is outcome 0.
    static constexpr double BOUNDS[] = {3, 10, 22, 45, 65, 82, 94};
    for (int i = 0; i < 7; ++i)
        if (r < BOUNDS[i]) return CRITICAL_FAILURE - i;
    return 0;
}
