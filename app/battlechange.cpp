#include "app/battlechange.h"

#include "battle/battle.h"
#include "battle/battlecopy.h"

CBattleChange::CBattleChange(CBattle& battle, std::shared_ptr<CBattle> before, const QString& text,
                             std::function<void()> changed)
    : QUndoCommand(text), battle_(battle), other_(std::move(before)), changed_(std::move(changed))
{
}

CBattleChange::~CBattleChange() = default;

void CBattleChange::undo()
{
    Exchange();
}

void CBattleChange::redo()
{
    if (!pushed_) {
        pushed_ = true;
        return;
    }
    Exchange();
}

void CBattleChange::Exchange()
{
    // In place: the panes, the windows of figures and the batch driver keep the
    // battle by reference.
    auto current = std::make_shared<CBattle>(battle_.Random());
    CopyBattle(battle_, *current);
    CopyBattle(*other_, battle_);
    other_ = std::move(current);
    changed_();
}
