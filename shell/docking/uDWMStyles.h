#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

enum class TErrorType { etNone, etOS, etGDI, etOther };
enum class TTripleBool { tbNone, tbFalse, tbTrue };

// Where the look of window captions comes from: an atlas of caption button images with the rectangle
// and number of state images of each part, the accent colour, the user's setting that puts it on title
// bars, the system caption font and the DPI it is scaled for.
class IDWMStyleSource {
public:
    virtual ~IDWMStyleSource() = default;

    // Opens the caption style; False when the system has none.
    virtual bool Open() = 0;
    // The caption button atlas as a PNG image; empty when it cannot be read (see LastError).
    virtual QByteArray AtlasStream() = 0;
    // The rectangle of a part and state in the atlas; none when the style has no such part.
    virtual std::optional<QRect> AtlasRect(int aPart, int aState) = 0;
    // How many state images the part's rectangle holds, one above the other.
    virtual int ImageCount(int aPart, int aState) = 0;
    // The setting that shows the accent colour on title bars; 0 when it is off or missing.
    virtual int ColorPrevalence() = 0;
    // The accent colour; none when it cannot be read (see LastError).
    virtual std::optional<QColor> ColorizationColor() = 0;
    // The system caption font and its height in pixels (negative for a character height).
    virtual QFont CaptionFont(int& aHeight) = 0;
    // The dots per inch the caption font is meant for; 0 when not known.
    virtual int AppliedDpi() = 0;
    virtual QString LastError() const = 0;
};

// A caption font with the colour its text is drawn in.
struct TCaptionFont {
    QFont Font;
    QColor Color;
};

// The loaded caption style and its caches.
class TDWMStylesCore {
public:
    explicit TDWMStylesCore(std::unique_ptr<IDWMStyleSource> aSource);
    virtual ~TDWMStylesCore();

    // Reads the caption style; the core stays uninitialised when the source has none.
    virtual void Initialize();
    // The caption shows the accent colour: colour prevalence is on and the request is for a focused window.
    virtual bool AccentCaption();

    bool Initialized() const { return fInitialized; }
    void SetFocused(bool aFocused) { fFocused = aFocused; }
    TErrorType LastErrorType() const { return fLastErrorType; }
    const QString& LastOtherError() const { return fLastOtherError; }

    bool ColorPrevalence();
    QColor BarColor();
    const TCaptionFont* CaptionFont();
    // The image of a part (a background request maps its part first) in a state.
    const QImage* ButtonImage(int aPart, int aState);

private:
    void RecordError(TErrorType aType);
    QImage MakeButtonImage(int aPart, int aState);

    std::unique_ptr<IDWMStyleSource> fSource;
    QByteArray fStyleStream;
    QImage fAtlas;
    bool fInitialized = false;
    TErrorType fLastErrorType = TErrorType::etNone;
    QString fLastOtherError;
    bool fFocused = false;
    std::map<std::pair<bool, bool>, TCaptionFont> fCaptionFontBuf;
    std::map<std::tuple<int, int, bool>, QImage> fCaptionPngBuf;
    std::optional<QColor> fBarColorBuf;
    TTripleBool fColorPrevelenceBuf = TTripleBool::tbNone;
};

// The caption look the desktop draws with. Each request records the focus in the one core, creating and
// initialising it when needed, and answers black or null while the core is not initialised.
class TDWMStyles {
public:
    TDWMStyles() = delete;

    using TSourceFactory = std::function<std::unique_ptr<IDWMStyleSource>()>;

    static QColor BarColor(bool aFocused);
    // Owned by the cache; the caller copies it.
    static const TCaptionFont* CaptionFont(bool aFocused);
    // Part numbers: 12 close, 20 maximise, 24 minimise, 28 restore, -2 the tab strip's close, 39 to 42
    // as they are; states 1 normal, 2 hot, 3 pressed, 4 disabled. Owned by the cache.
    static const QImage* CaptionButton(int aPart, int aState, bool aFocused);
    static const QImage* CaptionButtonBackground(int aPart, int aState, bool aFocused);
    // Frees the core: the next request reads the style and the settings again.
    static void Reload();

    // Where new cores take their style from; the system's own source when none is set.
    static void SetSourceFactory(TSourceFactory aFactory);
    // The core that answers now, made when needed.
    static TDWMStylesCore& Core();
};

// Image kinds made from a bitmap.
namespace TGPBitmapH {

// The bitmap saved as PNG into memory and read back.
QImage CreatePng(const QImage& aBitmap);
// A 32-bit bitmap copied from that PNG image.
QImage CreateBitmap(const QImage& aBitmap);
QIcon CreateIcon(const QImage& aBitmap);

} // namespace TGPBitmapH
