#pragma once

#include <cstdint>

// The output kind of a printout, stored as its ordinal: the configuration keeps the kind for e-mail and
// the print engine every printout's kind.
enum TPrintType : uint8_t {
    ptGraphics,
    ptText,
    ptPDFFile,
    ptTxtFile,
    ptHtmlFile,
    ptGifFile,
    ptRTFFile,
    ptDBFFile,
    ptCalcFile,
    ptTxtCPIFile,
    ptPort,
    ptTxtPrnFile,
    ptCopyToPort,
    ptXMLFile,
    ptPDFBase,
};
