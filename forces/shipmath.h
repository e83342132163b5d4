#pragma once

// The formulas that derive masses and strengths from a design and a group. Every
// sum and product is evaluated in the order written here: the kill test compares
// its results exactly, so a different order of the same operations changes battles.

class CShipType;
struct CGroup;

inline constexpr double kWeaponsDivisor = 2.0;
inline constexpr double kCapacityDivisor = 10.0;
inline constexpr double kSpeedFactor = 20.0;
inline constexpr double kShieldFactor = 3.107232505954;      // cube root of 30, rounded
inline constexpr double kCubeRootExponent = 0.3333333333333; // stored defence and the editors
inline constexpr double kCombatExponent = 0.333333333333333; // inside the kill test
inline constexpr double kDamageThreshold = 0.251;
inline constexpr double kKillBase = 4.0;

// Weapons mass by the model's rule: a design without attacks has none.
double ModelWeaponsMass(double attacks, double weapons);

// Weapons mass by the editors' rule: a design without attacks still counts W once.
double EditorWeaponsMass(int attacks, double weapons);

// Which of a design's shields and cargo its mass adds first: the two sums can round
// apart, and each figure keeps its own order. The empty mass, the kill test and the
// group editor add the cargo first; the damage test and the ship design editor the shields.
enum class MassOrder { CargoFirst, ShieldsFirst };

// Mass of one empty ship from its weapons mass (by either rule): weapons mass + C + S + D,
// or weapons mass + S + C + D, added left to right.
double DesignMass(double weaponsMass, double shields, double cargo, double drive, MassOrder order);

// Mass of one empty ship: weapons mass (model rule), then C, S and D added in that order.
double EmptyMass(const CShipType& type);

// Cargo one ship carries at cargo technology 1.
double CargoCapacity(double cargo);

// Mass of one ship of a group: the empty mass plus Q / cargoTech when cargoTech > 0.
double LoadedMass(const CShipType& type, double cargoTech, double cargoQuantity);

// Speed of one ship: driveTech × D × 20 / mass; 0 for a mass of 0.
double Speed(double driveTech, double drive, double mass);

// Strength of one shot.
double Attack(double weaponsTech, double weapons);

// shieldsTech × S × 3.107232505954 / mass^exponent; 0 for a mass of 0.
double Defence(double shieldsTech, double shields, double mass, double exponent);

// The defence a group stores when it is created: its shields by the cube root of its
// loaded mass (3.107232505954 × S × shieldsTech / mass^0.3333333333333); 0 for a mass of 0.
double StoredDefence(const CGroup& group);

// x raised to 0.3333333333333 (not exactly one third).
double CubeRoot(double x);

// The kill test in the parts that stay fixed through a battle, so that the combat
// engine can work them out once per battle: whether an attacker can damage a target at
// all, and whether one shot kills, are made of them.

// Whether a design fires at all: a design without attacks (or with a negative number
// of them) or without weapons never damages anything.
bool HasGuns(const CShipType& type);

// The target's defence as the kill test sees it (its loaded mass adds the cargo before the shields).
double KillDefence(const CGroup& target);

// The target's defence as the damage check sees it (shields before cargo).
double DamageDefence(const CGroup& target);

// Whether an attacker that has guns can damage the target, from its attack and the
// target's two defences: both of the two checks below.
bool CanDamageWith(double attack, double killDefence, double damageDefence);

// The two checks of CanDamageWith, each of one defence: some draw of the kill test kills,
// and the attack passes the damage threshold. Each holds for any attack against a defence
// of 0; against a positive defence it holds from some attack up, against a negative one
// up to some attack, against any other never (a rounded quotient rises with its numerator).
bool SomeKillDrawWith(double attack, double killDefence);
bool PassesDamageThresholdWith(double attack, double damageDefence);

// The exponent that the kill test makes of a draw n: (n mod 20000 - 10000) x 0.0001.
double ExponentOf(int draw);
