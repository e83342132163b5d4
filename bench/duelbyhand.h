#pragma once

// The duel written for its two groups alone: what the rules' own decisions cost beyond
// their draws, whatever the engine. Each shot's draws depend on the shot before (who
// fires, which attempt is accepted, whether the ship dies), and no table or class stands
// between them here: the counts are locals and every reduction a multiplication.

#include <cstdint>

#include "engine/drawreduction.h"
#include "random/battlerandom.h"

namespace bench {

// Two participants of one gun each, at war with each other, each able to damage the
// other; kills[p] of the 20000 draws of a shot by p kill.
class CDuelByHand {
public:
    struct CLeft {
        int first;
        int second;
    };
    CDuelByHand(int firstShips, int secondShips, int firstKills, int secondKills)
        : ships_{firstShips, secondShips}, kills_{firstKills, secondKills}
    {
    }

    // One battle drawn from the generator's state, as the rules draw it.
    CLeft Fight(std::uint32_t& state) const
    {
        int left[2] = {ships_[0], ships_[1]};
        int total = left[0] + left[1];
        while (left[0] > 0 && left[1] > 0) {
            int unfired[2] = {left[0], left[1]};
            for (int ready = total; ready > 0;) {
                const int a = Below(state, ready) >= unfired[0];
                --unfired[a];
                --ready;
                if (left[1 - a] == 0)
                    continue; // the ships left draw whom to fire and fire nothing
                int t;
                do
                    t = Below(state, total) >= left[0];
                while (t == a);
                int draw = CBattleRandom::Step(state);
                draw -= draw >= 20000 ? 20000 : 0;
                if (draw < kills_[a]) {
                    if (Below(state, left[t]) < unfired[t]) {
                        --unfired[t];
                        --ready;
                    }
                    --left[t];
                    --total;
                }
            }
        }
        return {left[0], left[1]};
    }

private:
    static int Below(std::uint32_t& state, int total)
    {
        return ModByReciprocal(CBattleRandom::Step(state), static_cast<std::uint32_t>(total),
                               kReciprocals.Of(total));
    }
    int ships_[2];
    int kills_[2];
};

} // namespace bench
