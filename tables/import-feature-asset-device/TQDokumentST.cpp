#include "tables/generated/import-feature-asset-device.h"

#include "database/vhFields.h"

bool TQDokumentST::JestUmorzenie() const
{
    // The valuations are summed on each side: a document may move value between them.
    const Currency values = WartBil->AsCurrency() - WARTODZYSKANABIL->AsCurrency() + WartPod->AsCurrency()
                            + WartWal->AsCurrency();
    return values == UmBil->AsCurrency() + UmPod->AsCurrency() + UmWal->AsCurrency();
}
