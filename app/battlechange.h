#pragma once

#include <QUndoCommand>
#include <functional>
#include <memory>

#include "battle/groupselection.h"

class CBattle;

// One step of a document's history: a change of its battle (an edit of the forces, a
// batch fought, Clear Statistics), kept as the whole battle on the other side of the
// step with the selection of groups. Undo and redo both exchange them with it, so a step holds one copy
// however often it is undone and redone; changed then tells the document.
class CBattleChange : public QUndoCommand {
public:
    // The battle and the selection have already changed; before and selectionBefore are
    // how they were.
    CBattleChange(CBattle& battle, CGroupSelection& selection, std::shared_ptr<CBattle> before,
                  CGroupSelection selectionBefore, const QString& text, std::function<void()> changed);
    ~CBattleChange() override;

    void undo() override;
    void redo() override;

private:
    void Exchange();

    CBattle& battle_;
    std::shared_ptr<CBattle> other_;
    CGroupSelection& selection_;
    CGroupSelection otherSelection_;
    // The stack redoes a step as it is pushed: the change has been made by then.
    bool pushed_ = false;
    std::function<void()> changed_;
};
