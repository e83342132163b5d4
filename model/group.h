#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CShipType;

// A per-group statistics counter. 64 bits, so that long series of battles never
// wrap around into a wrong figure.
using Counter = std::uint64_t;

// A group of identical ships of one race.
struct CGroup {
    std::string typeName;
    CShipType* type = nullptr; // the design; never null for a group of the model
    int ships = 0;             // ships at the start of every battle
    int left = 0;              // alive during a battle; survivors of the last battle afterwards
    int minLeft = 0;
    int maxLeft = 0;
    Counter sumLeft = 0;
    Counter shotsFired = 0;
    Counter kills = 0;
    Counter shotsTaken = 0;
    Counter shieldsHeld = 0;
    std::vector<std::uint32_t> leftHistory; // ships left after each battle, in the order fought
    double driveTech = 0.0;
    double weaponsTech = 0.0; // greater than 0: the group is armed
    double shieldsTech = 0.0;
    double cargoTech = 0.0;
    std::string cargoType;
    double cargoQuantity = 0.0;
    double defence = 0.0; // computed when the group is created or edited
};
