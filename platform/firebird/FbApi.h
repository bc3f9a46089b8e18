#pragma once

#include "platform/firebird/FbText.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <memory>

// The thin layer over the Firebird 3 OO API that the components share: the master interface, a status
// wrapper that turns failures into EFbError, and owning handles for the reference-counted interfaces.
namespace Fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// A status of its own for one operation: every API call made through it raises EFbError on failure,
// with the server's texts decoded in the character set of the connection.
class TFbStatus final : public Firebird::BaseStatusWrapper<TFbStatus> {
public:
    explicit TFbStatus(TFbCharSet charSet = TFbCharSet::Utf8);
    ~TFbStatus();
    TFbStatus(const TFbStatus&) = delete;
    TFbStatus& operator=(const TFbStatus&) = delete;

    static void checkException(TFbStatus* status);

private:
    TFbCharSet FCharSet;
};

// Releases a reference-counted interface (attachment, transaction, statement, cursor, blob, metadata).
struct TReleaser {
    template <class T>
    void operator()(T* p) const
    {
        if (p)
            p->release();
    }
};
template <class T>
using TRef = std::unique_ptr<T, TReleaser>;

// A parameter block (DPB, TPB, BPB) built item by item.
class TParamBlock {
public:
    TParamBlock(unsigned kind, TFbStatus& status);
    ~TParamBlock();
    TParamBlock(const TParamBlock&) = delete;
    TParamBlock& operator=(const TParamBlock&) = delete;

    void Tag(unsigned char tag);
    void Int(unsigned char tag, int value);
    void String(unsigned char tag, const QByteArray& value);
    unsigned Length();
    const unsigned char* Buffer();

private:
    TFbStatus& FStatus;
    Firebird::IXpbBuilder* FBuilder;
};

} // namespace Fb
