/*
 * Turns a Firebird status vector into the codes and decoded message lines that an EFbError
 * carries.
 */
#include "platform/firebird/EFbError.h"

#include <ibase.h>

#include <array>

EFbError::EFbError(QString message) : EDatabaseError(std::move(message)) {}

EFbError::EFbError(const intptr_t* statusVector, TFbCharSet charSet) : EDatabaseError(QString())
{
    // Entries are pairs of kind and value, except isc_arg_cstring, which also holds a length and
    // so takes three slots; a null vector adds no codes.
    for (const intptr_t* p = statusVector; p && *p != isc_arg_end;) {
        const intptr_t kind = p[0];
        if (kind == isc_arg_gds)
            FGDSCodes.append(int32_t(p[1]));
        p += kind == isc_arg_cstring ? 3 : 2;
    }
    FIBErrorCode = FGDSCodes.isEmpty() ? 0 : FGDSCodes.first();
    FSQLCode = int32_t(isc_sqlcode(statusVector));

    std::array<char, 1024> line{};
    const ISC_STATUS* cursor = statusVector;
    while (fb_interpret(line.data(), unsigned(line.size()), &cursor) > 0)
        FMessageLines.append(FbText::Decode(line.data(), int(qstrlen(line.data())), charSet));
    SetMessage(FMessageLines.join(u'\n'));
}
