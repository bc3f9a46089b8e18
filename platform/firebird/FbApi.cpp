/*
 * Connects the components to the Firebird 3 OO API: the master interface is fetched once, a status
 * turns failed calls into EFbError, and parameter blocks are built through such a status, so a
 * failed step raises as well.
 */
#include "platform/firebird/FbApi.h"

#include "platform/firebird/EFbError.h"

namespace Fb {

Firebird::IMaster* Master()
{
    static Firebird::IMaster* const master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* Util() { return Master()->getUtilInterface(); }

TFbStatus::TFbStatus(TFbCharSet charSet) : BaseStatusWrapper(Master()->getStatus()), FCharSet(charSet) {}

TFbStatus::~TFbStatus() { status->dispose(); }

void TFbStatus::checkException(TFbStatus* status)
{
    if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS)) {
        // The error takes its codes and texts from the status before clearException resets it;
        // warnings alone raise nothing.
        EFbError error(status->status->getErrors(), status->FCharSet);
        status->clearException();
        throw error;
    }
}

TParamBlock::TParamBlock(unsigned kind, TFbStatus& status)
    : FStatus(status), FBuilder(Util()->getXpbBuilder(&status, kind, nullptr, 0))
{
}

TParamBlock::~TParamBlock() { FBuilder->dispose(); }

void TParamBlock::Tag(unsigned char tag) { FBuilder->insertTag(&FStatus, tag); }

void TParamBlock::Int(unsigned char tag, int value) { FBuilder->insertInt(&FStatus, tag, value); }

void TParamBlock::String(unsigned char tag, const QByteArray& value)
{
    FBuilder->insertBytes(&FStatus, tag, value.constData(), unsigned(value.size()));
}

unsigned TParamBlock::Length() { return FBuilder->getBufferLength(&FStatus); }

// The pointer leads into the builder's own memory, so it must not outlive this block.
const unsigned char* TParamBlock::Buffer() { return FBuilder->getBuffer(&FStatus); }

} // namespace Fb
