#pragma once

// The rules of a battle exactly as written, without any of the engine's shortcuts and
// with arithmetic of their own: every choice walks the participants, every check asks
// every group, and the kill test is worked out from the designs shot by shot, so that a
// fault in the engine's tables or in its helpers shows as a difference. Slow on purpose;
// the engine is compared with it draw for draw and timed against it.

class CBattle;
class CCombatObserver;
struct CGroup;

namespace rules {

// Whether the attacker can ever destroy a ship of the target.
bool CanDamage(const CGroup& attacker, const CGroup& target);

// Fights one battle of the battle's forces drawing from the stream (CClassicStream or
// CSeededStream), and adds its outcome to the statistics as the engine does. The
// observer, when given, follows every round and shot.
template <class Stream> void Fight(CBattle& battle, Stream& stream, CCombatObserver* observer = nullptr);

// The same drawing from the generator of the run, as CBattle::Fight does.
void Fight(CBattle& battle, CCombatObserver* observer = nullptr);

} // namespace rules
