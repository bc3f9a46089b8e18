#pragma once

#include "platform/reportengine/RbLayout.h"

class TPdfDocument;

// Draws the page model into a PDF document of the system's own writer: texts placed as QPainter places
// them in their boxes (top-aligned lines, wrapped at blanks where the item wraps, cut to the box when they
// overflow it), lines, rectangles, borders and pictures.
namespace RbPdfRender {

void DrawPage(TPdfDocument& document, const RbLayout::TPage& page);

} // namespace RbPdfRender
