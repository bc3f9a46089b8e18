#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

// The lock server's row-lock service.
class LockRowBean {
public:
    virtual ~LockRowBean() = default;
    virtual QString getLockRowList() = 0;
    // Empty when the lock was granted, else the holder: '^'-separated, field 2 the user, 3 the
    // workstation, 4 the time the lock was taken, 5 the server time.
    virtual QString lockRow(int32_t arg0, const QString& arg1, const QString& arg2, int32_t arg3) = 0;
    virtual void unLockRow(int32_t arg0, const QString& arg1, const QString& arg2, int32_t arg3) = 0;
};

// A fresh proxy of the service at the lock server's base address (the session's address by default).
// Its calls raise ESoapError when the service cannot be reached or answers with an error.
std::unique_ptr<LockRowBean> GetLockRowBean(const QString& baseAddress);
std::unique_ptr<LockRowBean> GetLockRowBean();
// The same, for a call on any thread that ends within connectMs plus responseMs, or at once when stop is set.
std::unique_ptr<LockRowBean> GetLockRowBean(const QString& baseAddress, std::shared_ptr<const std::atomic<bool>> stop,
                                            int connectMs, int responseMs);
