#include "app/battlechange.h"

#include <utility>

#include "battle/battle.h"

CBattleChange::CBattleChange(CBattle& battle, CGroupSelection& selection, CBattleChanges changes,
                             CGroupSelection selectionBefore, const QString& text,
                             std::function<void()> changed)
    : QUndoCommand(text), battle_(battle), changes_(std::move(changes)), selection_(selection),
      otherSelection_(selectionBefore), changed_(std::move(changed))
{
}

CBattleChange::~CBattleChange() = default;

void CBattleChange::undo()
{
    // In place: the panes, the windows of figures and the batch driver keep the
    // battle by reference.
    battle_.Undo(changes_);
    Exchanged();
}

void CBattleChange::redo()
{
    if (!pushed_) {
        pushed_ = true;
        return;
    }
    battle_.Redo(changes_);
    Exchanged();
}

void CBattleChange::Exchanged()
{
    std::swap(selection_, otherSelection_);
    changed_();
}
