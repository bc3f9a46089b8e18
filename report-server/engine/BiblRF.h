#pragma once

#include <cstdint>

// The kinds of output a report can be exported to. The ordinals are stored in definitions: keep the order.
enum TExportType : uint8_t {
    etPrint,
    etPDF,
    etHTML,
    etXHTML,
    etRTF,
    etExcel,
    etGIF,
    etJPEG,
    etBMP,
    etEMF,
    etWMF,
    etTXT,
    etLOTUS,
    etQuatroPro,
    etPDF_RB,
    etXLSReport,
    etPNG,
    etTIFF,
    etDOC,
    etTXTFormat,
};
