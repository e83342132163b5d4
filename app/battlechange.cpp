#include "app/battlechange.h"

#include <utility>

#include "battle/battle.h"
#include "battle/battlecopy.h"

CBattleChange::CBattleChange(CBattle& battle, CGroupSelection& selection, std::shared_ptr<CBattle> before,
                             CGroupSelection selectionBefore, const QString& text,
                             std::function<void()> changed)
    : QUndoCommand(text), battle_(battle), other_(std::move(before)), selection_(selection),
      otherSelection_(selectionBefore), changed_(std::move(changed))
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
    std::swap(selection_, otherSelection_);
    changed_();
}
