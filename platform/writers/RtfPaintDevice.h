#pragma once

#include <QPaintDevice>

#include <memory>

class TRtfWriter;
class TRtfPaintEngine;

// A paint device over an RTF document: what a painter draws on it lands in the document as positioned
// texts, lines, rectangles and pictures of the current page. Device pixels per millimetre are given per
// axis, so that a painter works in the same units as the document's page geometry.
class TRtfPaintDevice : public QPaintDevice {
public:
    TRtfPaintDevice(TRtfWriter& writer, double szerMM, double wysMM, double pikseleNaMmX, double pikseleNaMmY);
    ~TRtfPaintDevice() override;
    TRtfPaintDevice(const TRtfPaintDevice&) = delete;
    TRtfPaintDevice& operator=(const TRtfPaintDevice&) = delete;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    double FSzerMM;
    double FWysMM;
    double FPikseleNaMmX;
    double FPikseleNaMmY;
    std::unique_ptr<TRtfPaintEngine> FSilnik;
};
