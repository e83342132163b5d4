#pragma once

// The largest magnitude of a real value of a design or a group (D, W, S, C, the
// technology levels, the cargo quantity) that a battle keeps. A battle file writes
// these values in fixed point, so beyond it the file would show digits that no double
// has, up to 309 of them: the reader reads a larger value as 0 and the dialogs refuse
// one.
inline constexpr double MAX_VALUE_MAGNITUDE = 1e15;
