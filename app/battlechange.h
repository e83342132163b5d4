#pragma once

#include <QUndoCommand>
#include <functional>

#include "battle/battlechanges.h"
#include "battle/groupselection.h"

class CBattle;

// One step of a document's history: a change of its battle (an edit of the forces, a
// batch fought, Clear Statistics), kept as what it changed with the selection of groups
// on the other side of the step. Undo takes the changes back and redo makes them
// again, each exchanging the selections; changed then tells the document.
class CBattleChange : public QUndoCommand {
public:
    // The battle and the selection have already changed; selectionBefore is how the
    // selection was.
    CBattleChange(CBattle& battle, CGroupSelection& selection, CBattleChanges changes,
                  CGroupSelection selectionBefore, const QString& text, std::function<void()> changed);
    ~CBattleChange() override;

    void undo() override;
    void redo() override;

private:
    void Exchanged();

    CBattle& battle_;
    CBattleChanges changes_;
    CGroupSelection& selection_;
    CGroupSelection otherSelection_;
    // The stack redoes a step as it is pushed: the change has been made by then.
    bool pushed_ = false;
    std::function<void()> changed_;
};
