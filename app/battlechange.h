#pragma once

#include <QUndoCommand>
#include <functional>
#include <memory>

class CBattle;

// One step of a document's history: a change of its battle (an edit of the forces, a
// batch fought, Clear Statistics), kept as the whole battle on the other side of the
// step. Undo and redo both exchange the battle with it, so a step holds one copy
// however often it is undone and redone; changed then tells the document.
class CBattleChange : public QUndoCommand {
public:
    // The battle has already changed; before is how it was.
    CBattleChange(CBattle& battle, std::shared_ptr<CBattle> before, const QString& text,
                  std::function<void()> changed);
    ~CBattleChange() override;

    void undo() override;
    void redo() override;

private:
    void Exchange();

    CBattle& battle_;
    std::shared_ptr<CBattle> other_;
    // The stack redoes a step as it is pushed: the change has been made by then.
    bool pushed_ = false;
    std::function<void()> changed_;
};
