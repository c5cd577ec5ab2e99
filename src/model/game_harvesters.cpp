// Placeholder until the harvester rules land.
#include "model/game.h"

Item Game::make_basic_harvester(const std::string& tool) const {
    Item it;
    it.name = "Basic " + tool;
    it.kind = "harvester";
    it.tool = tool;
    it.ber = 4;
    it.hopper_cap = 1500;
    it.value = 450;
    return it;
}

void Game::_process_harvester(Harvester&, double, double) {}
