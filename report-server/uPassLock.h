#pragma once

#include <QString>

// One pass per installation at a time: an exclusive lock (flock) on a file beside the executable, held
// for as long as the object lives. The kernel releases it when the process ends, however it ends.
class TPassLock {
public:
    explicit TPassLock(const QString& aFileName);
    ~TPassLock();
    TPassLock(const TPassLock&) = delete;
    TPassLock& operator=(const TPassLock&) = delete;

    bool Acquired() const { return FAcquired; }
    // Why the lock was not taken: another pass holds it, or the file could not be opened.
    const QString& WhyNot() const { return FWhyNot; }

private:
    int FHandle = -1;
    bool FAcquired = false;
    QString FWhyNot;
};
