#pragma once

#include "platform/reportengine/vhRBInterfaces.h"

// The reference counting of the engine's objects: one interface, freed by its last Release.
template <class TIntf>
class TRbCounted : public TIntf {
public:
    explicit TRbCounted(const QUuid& iid) : FIid(iid) {}
    TRbCounted(const TRbCounted&) = delete;
    TRbCounted& operator=(const TRbCounted&) = delete;

    bool QueryInterface(const QUuid& iid, void** result) override
    {
        if (iid == FIid || iid == IID_IVhUnknown) {
            AddRef();
            *result = static_cast<TIntf*>(this);
            return true;
        }
        *result = nullptr;
        return false;
    }
    int32_t AddRef() override { return ++FRefCount; }
    int32_t Release() override
    {
        const int32_t left = --FRefCount;
        if (left == 0)
            delete this;
        return left;
    }

    // A new reference for an out argument or an export's result.
    TIntf* NewReference()
    {
        AddRef();
        return this;
    }

protected:
    virtual ~TRbCounted() = default;

private:
    QUuid FIid;
    int32_t FRefCount = 0;
};
