#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

// The lock server's service of application locks.
class LockUserBean {
public:
    virtual ~LockUserBean() = default;
    // arg0 the session, arg1 the lock just registered, arg2 the excluded operations joined by ";".
    // The live conflicting locks: records separated by ";", fields by "^": operation, owner's name,
    // station, object name, start time.
    virtual QString getConflictList(int32_t arg0, int32_t arg1, const QString& arg2) = 0;
    virtual QString getLockUserList() = 0;
    // arg0 the session, arg1 the object, arg2 the company, arg3 the operation, arg4 the object's name;
    // the lock's id.
    virtual int32_t lockUser(int32_t arg0, int32_t arg1, int32_t arg2, int32_t arg3, const QString& arg4) = 0;
    // arg0 the session, arg1 the lock.
    virtual void unLockUser(int32_t arg0, int32_t arg1) = 0;
};

// A fresh proxy of the service at the lock server's address (AdresSerweraBlokad); errors as for
// GetLockSessionBean.
std::unique_ptr<LockUserBean> GetLockUserBean();
// The same, for calls on any thread that end at once when stop is set.
std::unique_ptr<LockUserBean> GetLockUserBean(std::shared_ptr<const std::atomic<bool>> stop);
