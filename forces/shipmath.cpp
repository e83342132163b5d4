#include "forces/shipmath.h"

#include "base/roundedpow.h"
#include "forces/group.h"
#include "forces/shiptype.h"

double ModelWeaponsMass(double attacks, double weapons)
{
    if (attacks == 0)
        return 0;
    double mass = weapons;
    if (attacks > 1)
        mass = weapons + (attacks - 1) * weapons / kWeaponsDivisor;
    return mass;
}

double EditorWeaponsMass(int attacks, double weapons)
{
    if (attacks <= 1)
        return weapons;
    return weapons + (attacks - 1) * weapons / kWeaponsDivisor;
}

double DesignMass(double weaponsMass, double shields, double cargo, double drive, MassOrder order)
{
    return order == MassOrder::CargoFirst ? weaponsMass + cargo + shields + drive
                                          : weaponsMass + shields + cargo + drive;
}

double EmptyMass(const CShipType& type)
{
    return DesignMass(ModelWeaponsMass(type.attacks, type.weapons), type.shields, type.cargo, type.drive,
                      MassOrder::CargoFirst);
}

double CargoCapacity(double cargo)
{
    return cargo * cargo / kCapacityDivisor + cargo;
}

double LoadedMass(const CShipType& type, double cargoTech, double cargoQuantity)
{
    double mass = EmptyMass(type);
    if (cargoTech > 0)
        mass = mass + cargoQuantity / cargoTech;
    return mass;
}

double Speed(double driveTech, double drive, double mass)
{
    if (mass == 0)
        return 0;
    return driveTech * drive * kSpeedFactor / mass;
}

double Attack(double weaponsTech, double weapons)
{
    return weaponsTech * weapons;
}

double Defence(double shieldsTech, double shields, double mass, double exponent)
{
    if (mass == 0)
        return 0;
    return shieldsTech * shields * kShieldFactor / RoundedPow(mass, exponent);
}

double StoredDefence(const CGroup& group)
{
    const double mass = LoadedMass(*group.type, group.cargoTech, group.cargoQuantity);
    return mass == 0 ? 0 : kShieldFactor * group.type->shields * group.shieldsTech / CubeRoot(mass);
}

double CubeRoot(double x)
{
    return RoundedPow(x, kCubeRootExponent);
}

namespace {

// Defence of a target inside the kill test. CanDamage adds the design's shields
// before its cargo, ShotKills the cargo before the shields.
double CombatDefence(const CGroup& target, bool shieldsBeforeCargo)
{
    const CShipType& type = *target.type;
    double mass =
        DesignMass(ModelWeaponsMass(type.attacks, type.weapons), type.shields, type.cargo, type.drive,
                   shieldsBeforeCargo ? MassOrder::ShieldsFirst : MassOrder::CargoFirst);
    if (target.cargoTech > 0)
        mass = mass + target.cargoQuantity / target.cargoTech;
    return Defence(target.shieldsTech, type.shields, mass, kCombatExponent);
}

// The smallest power of the kill base that RandomExponent can yield: a ratio not above
// it never kills.
double SmallestKillPower()
{
    static const double power = RoundedPow(kKillBase, ExponentOf(0));
    return power;
}

} // namespace

bool HasGuns(const CShipType& type)
{
    return type.attacks > 0 && type.weapons != 0;
}

double KillDefence(const CGroup& target)
{
    return CombatDefence(target, false);
}

double DamageDefence(const CGroup& target)
{
    return CombatDefence(target, true);
}

bool CanDamageWith(double attack, double killDefence, double damageDefence)
{
    // The two mass orders can disagree (a sum that overflows, or cancels to 0 with a
    // negative cargo): never call a target damageable that no shot can kill, or the
    // battle would not end.
    return SomeKillDrawWith(attack, killDefence) && PassesDamageThresholdWith(attack, damageDefence);
}

bool SomeKillDrawWith(double attack, double killDefence)
{
    return killDefence == 0 || attack / killDefence > SmallestKillPower();
}

bool PassesDamageThresholdWith(double attack, double damageDefence)
{
    return damageDefence == 0 || attack / damageDefence > kDamageThreshold;
}

double ExponentOf(int draw)
{
    return static_cast<double>(draw % 20000 - 10000) * 0.0001;
}
