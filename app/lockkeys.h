#pragma once

// Whether the lock keys are on. All off where the platform does not tell.
struct LockKeys {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;
};

LockKeys ReadLockKeys();
