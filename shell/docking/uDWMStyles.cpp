/*
 * Answers requests for the look of window captions: the bar colour, the font and button images cut
 * from a PNG atlas. Each static request fetches the single core, records the focus in it and only
 * then asks, since the core's answers depend on that flag. The core takes its data from a
 * replaceable source and caches results until Reload drops it. A core that could not be
 * initialised tries again on the next request.
 */
#include "shell/docking/uDWMStyles.h"

#include "shell/docking/DWMStyleSourceQt.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int DefaultDpi = 96;
// The grey of an unfocused caption's text.
const QColor UnfocusedFontColor(0xAB, 0x99, 0x99);

std::unique_ptr<TDWMStylesCore>& CoreInstance()
{
    static std::unique_ptr<TDWMStylesCore> core;
    return core;
}

TDWMStyles::TSourceFactory& SourceFactory()
{
    static TDWMStyles::TSourceFactory factory;
    return factory;
}

// Maps a button to its background part. The mapped numbers are not in AccentGlyphPart's table, so
// an accent caption does not change them again.
int BackgroundPart(int aPart)
{
    switch (aPart) {
    case 12:
    case -2:
        return 7;
    case 20:
        return 4;
    case 24:
        return 5;
    case 28:
        return 6;
    default:
        return aPart >= 39 && aPart <= 42 ? 37 : aPart;
    }
}

int AccentGlyphPart(int aPart)
{
    switch (aPart) {
    case 12:
        return 65;
    case 20:
        return 73;
    case 24:
        return 77;
    case 28:
        return 81;
    default:
        return aPart;
    }
}

} // namespace

TDWMStylesCore::TDWMStylesCore(std::unique_ptr<IDWMStyleSource> aSource) : fSource(std::move(aSource)) {}

TDWMStylesCore::~TDWMStylesCore() = default;

// A missing style is not recorded as an error, an unreadable atlas is. Either way the core stays
// uninitialised and Core() tries again.
void TDWMStylesCore::Initialize()
{
    if (!fSource->Open())
        return;
    fStyleStream = fSource->AtlasStream();
    if (fStyleStream.isEmpty()) {
        RecordError(TErrorType::etOS);
        return;
    }
    fInitialized = true;
}

void TDWMStylesCore::RecordError(TErrorType aType)
{
    fLastErrorType = aType;
    fLastOtherError = fSource->LastError();
}

// Only the low 16 bits of the setting count: 0x10000 reads as off.
bool TDWMStylesCore::ColorPrevalence()
{
    if (fColorPrevelenceBuf == TTripleBool::tbTrue)
        return true;
    // Only True is kept: the setting is asked again while it is off.
    if (static_cast<uint16_t>(fSource->ColorPrevalence()) == 0)
        return false;
    fColorPrevelenceBuf = TTripleBool::tbTrue;
    return true;
}

bool TDWMStylesCore::AccentCaption()
{
    return ColorPrevalence() && fFocused;
}

QColor TDWMStylesCore::BarColor()
{
    if (!fFocused || !ColorPrevalence())
        return QColor(Qt::white);
    if (!fBarColorBuf) {
        const std::optional<QColor> color = fSource->ColorizationColor();
        if (!color) {
            RecordError(TErrorType::etOS);
            return QColor(Qt::black);
        }
        // Building from rgb() drops the alpha, so the bar is opaque. A failed read is not kept and
        // is asked again.
        fBarColorBuf = QColor(color->rgb());
    }
    return *fBarColorBuf;
}

// The text colour is set in steps and the last one wins: the palette's, white on an accent bar,
// grey without focus. The result points into the cache and holds until Reload, as adding to a map
// does not move its entries.
const TCaptionFont* TDWMStylesCore::CaptionFont()
{
    const std::pair<bool, bool> key{ColorPrevalence(), fFocused};
    if (const auto found = fCaptionFontBuf.find(key); found != fCaptionFontBuf.end())
        return &found->second;
    int height = 0;
    TCaptionFont font{fSource->CaptionFont(height), QApplication::palette().color(QPalette::WindowText)};
    if (AccentCaption())
        font.Color = Qt::white;
    const int dpi = fSource->AppliedDpi() & 0xFFFF;
    // A height of -12 at 96 dpi gives 12 * 72 / 96 = 9 points.
    font.Font.setPointSize(std::abs(height) * 72 / (dpi == 0 ? DefaultDpi : dpi));
    if (!fFocused)
        font.Color = UnfocusedFontColor;
    return &fCaptionFontBuf.emplace(key, font).first->second;
}

const QImage* TDWMStylesCore::ButtonImage(int aPart, int aState)
{
    const std::tuple<int, int, bool> key{aPart, aState, fFocused};
    if (const auto found = fCaptionPngBuf.find(key); found != fCaptionPngBuf.end())
        return &found->second;
    int part = aPart;
    int state = aState;
    // A normal button of an unfocused caption takes the disabled image; hot and pressed keep
    // theirs.
    if (!fFocused && state == 1)
        state = 4;
    if (AccentCaption())
        part = AccentGlyphPart(part);
    // Done after the accent mapping, so -2 ends as 12 also on an accent caption, where part 12
    // itself has become 65.
    if (part == -2)
        part = 12;
    const QImage image = MakeButtonImage(part, state);
    if (image.isNull())
        return nullptr;
    return &fCaptionPngBuf.emplace(key, TGPBitmapH::CreatePng(image)).first->second;
}

QImage TDWMStylesCore::MakeButtonImage(int aPart, int aState)
{
    const std::optional<QRect> rect = fSource->AtlasRect(aPart, aState);
    if (!rect) {
        RecordError(TErrorType::etOS);
        return {};
    }
    const int count = fSource->ImageCount(aPart, aState);
    QRect slice = *rect;
    // States are stacked from 1: a rectangle 120 high with 6 images makes each 20 high, and state
    // 3 starts 40 below its top. A state outside the count, or a count of 0, takes the whole
    // rectangle.
    if (aState >= 1 && aState <= count) {
        const int height = rect->height() / count;
        slice = QRect(rect->left(), rect->top() + (aState - 1) * height, rect->width(), height);
    }
    if (fAtlas.isNull())
        fAtlas = QImage::fromData(fStyleStream, "PNG");
    if (fAtlas.isNull()) {
        RecordError(TErrorType::etGDI);
        return {};
    }
    return fAtlas.copy(slice).convertToFormat(QImage::Format_ARGB32);
}

TDWMStylesCore& TDWMStyles::Core()
{
    std::unique_ptr<TDWMStylesCore>& core = CoreInstance();
    if (!core) {
        const TSourceFactory& factory = SourceFactory();
        core = std::make_unique<TDWMStylesCore>(factory ? factory() : std::make_unique<TDWMStyleSourceQt>());
    }
    if (!core->Initialized())
        core->Initialize();
    return *core;
}

QColor TDWMStyles::BarColor(bool aFocused)
{
    TDWMStylesCore& core = Core();
    core.SetFocused(aFocused);
    return core.Initialized() ? core.BarColor() : QColor(Qt::black);
}

const TCaptionFont* TDWMStyles::CaptionFont(bool aFocused)
{
    TDWMStylesCore& core = Core();
    core.SetFocused(aFocused);
    return core.Initialized() ? core.CaptionFont() : nullptr;
}

const QImage* TDWMStyles::CaptionButton(int aPart, int aState, bool aFocused)
{
    TDWMStylesCore& core = Core();
    core.SetFocused(aFocused);
    return core.Initialized() ? core.ButtonImage(aPart, aState) : nullptr;
}

const QImage* TDWMStyles::CaptionButtonBackground(int aPart, int aState, bool aFocused)
{
    TDWMStylesCore& core = Core();
    core.SetFocused(aFocused);
    return core.Initialized() ? core.ButtonImage(BackgroundPart(aPart), aState) : nullptr;
}

void TDWMStyles::Reload()
{
    // Frees the fonts and images that earlier requests returned, so no pointer to them may be used
    // after this.
    CoreInstance().reset();
}

void TDWMStyles::SetSourceFactory(TSourceFactory aFactory)
{
    // A core that already exists keeps its source; call Reload to have the next request use the
    // new factory.
    SourceFactory() = std::move(aFactory);
}

namespace TGPBitmapH {

QImage CreatePng(const QImage& aBitmap)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    aBitmap.save(&buffer, "PNG");
    return QImage::fromData(png, "PNG");
}

QImage CreateBitmap(const QImage& aBitmap)
{
    return CreatePng(aBitmap).convertToFormat(QImage::Format_ARGB32);
}

QIcon CreateIcon(const QImage& aBitmap)
{
    return QIcon(QPixmap::fromImage(CreatePng(aBitmap)));
}

} // namespace TGPBitmapH
