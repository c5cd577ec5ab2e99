#include "app/menu.h"

// The "How to play" page of the menu. Its numbers repeat rules the game already has; it adds none.
const char* const Menu::HELP_TEXT =
    "[b]The world:[/b] Three planets, each a square map with four settlements: a city with the "
    "starport, villages and outposts. Tap the planet name at the top to open the map. Trek across "
    "it on foot or by vehicle, or take a shuttle between settlements. Starships to the other "
    "planets leave from the starport.\n\n"

    "Deposits near towns are thin: at a city centre they run at only 6% strength, and they recover "
    "as you head out into the wilds. Creatures near towns are tame and low level; the wild ones "
    "grow stronger further out. Harvesters cannot be placed inside town limits.\n\n"

    "[b]Resources:[/b] Every resource spawn is a named deposit of one class, with attributes from "
    "1 to 1000 that decide how good the things crafted from it turn out. Spawns last a limited "
    "time and are replaced by new ones. Each harvesting tool finds its own classes.\n\n"

    "[b]Survey:[/b] Pick a tool and a live spawn on the Survey tab, then survey it to see a 9 x 9 "
    "grid of concentration around you. Tap a cell to walk there. Higher survey levels open wider "
    "ranges.\n\n"

    "[b]Sample[/b] by hand wherever the concentration is good: it repeats every few seconds until "
    "you stop. To mine for good, press Place Harvester on a rich cell and choose a harvester from "
    "your stores. Harvesters need power (energy stacks) and maintenance (credits): keep both "
    "topped up on the Ops tab, and empty their hoppers there.\n\n"

    "[b]Craft:[/b] On the Craft tab choose a schematic, fill its slots with resources and "
    "components, and assemble it. The attributes of the resources set how high each property can "
    "go: the gold line on its bar. Experiment to push the properties towards that line, then "
    "finish the item.\n\n"

    "[b]Blueprints & Factories:[/b] Finishing a craft can also save a blueprint. A factory repeats "
    "a blueprint from your stores, also while you are away, so a good recipe can be made by the "
    "hundred.\n\n"

    "The [b]Hunt[/b] tab shows the creatures around you. Pick one to fight; during the fight you "
    "can heal or flee. After a win you may harvest one resource from the corpse: meat, hide or "
    "bone.\n\n"

    "[b]Gear:[/b] Equip a weapon, armor, a scanner and a vehicle from the Stores tab. Health and "
    "Action grow with your Hunter level. A better scanner sharpens your surveys, and a vehicle "
    "speeds up treks.\n\n"

    "[b]Vendors:[/b] Settlements have vendors who buy your goods and raw units and sell basic "
    "gear. Demand shifts every 8 hours: watch the demand board on the Market tab and sell where "
    "the price is best.\n\n"

    "[b]Hunting grounds:[/b] Each settlement's hunting grounds hold creatures of a level band, "
    "shown on the map. Start near a town with a low band and work outwards as your Hunter level "
    "rises.\n\n"

    "[b]Weapons:[/b] Every weapon deals one damage type: slashing makes wounds bleed, blunt "
    "staggers, piercing lands harder critical hits, burn ignites, freeze chills, acid corrodes, "
    "and stun subdues a creature alive for a capture bounty. Qualifiers add more: Reach, Spread, "
    "Precise and Rapid. Creatures resist some types and are weak to others.\n\n"

    "[b]Armor:[/b] Six slots: head, shoulders, chest, hands, legs and feet. The chest piece gives "
    "most of the protection; the others add awareness, grip, endurance or stride. No armor blocks "
    "more than 85% of a hit, and heavy pieces cost mobility.\n\n"

    "[b]Space:[/b] Equip a starship and launch missions from a starport. Drag anywhere to steer; "
    "the cannons fire on their own. ROLL deflects enemy shots and BOMB launches a torpedo that "
    "clears a wide area. Fly through gold rings to repair, and score enough hits to win a "
    "mission's medal.";
