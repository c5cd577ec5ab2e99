/*
 * Builds one picker row per planet in PLANET_ORDER, with its harvester count and, where needed, a
 * danger line. Each row carries the planet's id as its data, which the callback hands to the
 * world's travel; what that returns is shown as a toast.
 */
#include "app/travel_picker.h"

#include <QString>
#include <QVariant>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kit/shell.h"
#include "model/db.h"
#include "model/game.h"
#include "model/world.h"

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

// The callback keeps references to `game` and `shell`, so both must outlive the picker.
void TravelPicker::open(Game& game, Shell& shell) {
    std::vector<PickOption> options;
    for (const std::string& pid : game.db.PLANET_ORDER) {
        const auto it = game.db.PLANETS.find(pid);
        // An id in the order without a planet entry gets no row.
        if (it == game.db.PLANETS.end()) continue;
        int count = 0;
        for (const Harvester& h : game.state().harvesters)
            if (h.planet == pid) ++count;
        const bool here = pid == game.state().planet;
        PickOption o;
        o.text = QStringLiteral("%1%2\n%3  [%4 harvesters]")
                     .arg(qs(it->second.name), here ? QStringLiteral("  (here)") : QString(),
                          qs(it->second.desc))
                     .arg(count);
        // The gentlest hunting grounds of the planet: when even they are well above the
        // player's Hunter level, the row says so before the fare is paid.
        const auto towns = game.db.SETTLEMENTS.find(pid);
        // Zero means no band seen yet. Bands 5-9 and 3-6 end as lowest 3, highest 9; a planet
        // without settlements stays at 0 and gets no warning.
        int lowest = 0, highest = 0;
        if (towns != game.db.SETTLEMENTS.end())
            for (const Settlement& st : towns->second) {
                if (lowest == 0 || st.band[0] < lowest) lowest = st.band[0];
                highest = std::max(highest, st.band[1]);
            }
        // The comparison is strict: with a lowest band of 8, Hunter 5 is warned (3 > 2) but Hunter
        // 6 is not.
        if (!here && lowest - game.hunt_level() > DANGER_LEVELS)
            o.text += QStringLiteral("\nDanger: creatures of L%1-%2 here; you are Hunter L%3.")
                          .arg(lowest)
                          .arg(highest)
                          .arg(game.hunt_level());
        o.data = QVariant::fromValue(qs(pid));
        o.disabled = here;
        options.push_back(std::move(o));
    }
    shell.pick(QStringLiteral("Travel (%1 cr shuttle)").arg(game.world.flight_fare()), options,
               [&game, &shell](const QVariant& data) {
                   shell.toast(game.world.travel(data.toString().toStdString()));
               });
}
