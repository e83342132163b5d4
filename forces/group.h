#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CShipType;

// A statistics counter. 64 bits, so that long series of battles never wrap around
// into a wrong figure.
using Counter = std::uint64_t;

// What the player sets for a group: its ships, design, technology and cargo.
struct CGroupValues {
    int ships = 0;
    std::string typeName;
    double driveTech = 0.0;
    double weaponsTech = 0.0; // greater than 0: the group is armed
    double shieldsTech = 0.0;
    double cargoTech = 0.0;
    // None: "COL" when it carries a quantity, "-" otherwise.
    std::optional<std::string> cargoType;
    double cargoQuantity = 0.0;

    bool operator==(const CGroupValues&) const = default;
};

// A group of identical ships of one race: the forces only. What battles did to it is
// in the battle's statistics.
struct CGroup {
    std::string typeName;
    const CShipType* type = nullptr; // the design; never null for a group of the model
    int ships = 0;                   // ships at the start of every battle
    double driveTech = 0.0;
    double weaponsTech = 0.0; // greater than 0: the group is armed
    double shieldsTech = 0.0;
    double cargoTech = 0.0;
    std::string cargoType;
    double cargoQuantity = 0.0;
    double defence = 0.0; // computed when the group is created or edited

    // What the player set for it, with its cargo type spelt out.
    CGroupValues Values() const
    {
        return {ships, typeName, driveTech, weaponsTech, shieldsTech, cargoTech, cargoType, cargoQuantity};
    }
};
