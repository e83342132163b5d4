#pragma once

#include <functional>
#include <initializer_list>

class QLineEdit;
class QObject;

// The figures of an editor follow every key the player types into its fields, and
// none of the texts that the editor itself puts there.
class CFollowedFields {
public:
    // Each key typed into these fields calls typed, which lives as long as context.
    void Follow(std::initializer_list<QLineEdit*> fields, QObject* context, const std::function<void()>& typed);
    // Runs set, whose changes of the fields' texts are no keys of the player's.
    void Set(const std::function<void()>& set);

private:
    bool setting_ = false;
};
