#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

// The lock server's service of program-instance sessions.
class LockSessionBean {
public:
    virtual ~LockSessionBean() = default;
    virtual QString getLockSessionList() = 0;
    // arg0 the station, arg1 the user's name; the new session's id.
    virtual int32_t getSessionId(const QString& arg0, const QString& arg1) = 0;
    // Keeps session arg0 alive.
    virtual void ping(int32_t arg0) = 0;
    virtual void unRegisterSession(int32_t arg0) = 0;
};

// A fresh proxy of the service at the lock server's address (AdresSerweraBlokad). Its calls raise
// ESoapError when the service cannot be reached or answers with an error; an empty address raises
// ERangeError.
std::unique_ptr<LockSessionBean> GetLockSessionBean();
// The same, made on the main thread for calls on another; setting stop ends the call under way.
std::unique_ptr<LockSessionBean> GetLockSessionBean(std::shared_ptr<const std::atomic<bool>> stop);
