/*
 * Puts the screen into the program's chosen size and back into the desktop's, and remembers both
 * in an INI file. DisplayModesPlatformy picks the access to the screen, which has to outlive the
 * TResolutionChg that refers to it. The constructor lists the usable modes, reads the stored sizes
 * and makes the first switch; application state changes then drive ApplicationActivate and
 * ApplicationDeactivate. Size changes pass through ZmienRozdzielczosc, which honours Lock. The
 * static methods work on the single object held in Jedyna.
 */
#include "shell/desktop/ResolutionChg.h"

#include "platform/rtl/Exception.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#ifdef VH_HAVE_XRANDR
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace {

TResolutionChg* Jedyna = nullptr;

// Without a display whose modes can be switched: the screen as it is.
class TStalyEkran : public IDisplayModes {
public:
    QList<TRDResolution> Modes() override
    {
        const QSize size = CurrentSize();
        return {TRDResolution{uint32_t(size.width()), uint32_t(size.height()), CurrentDepth()}};
    }
    QSize CurrentSize() override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize();
    }
    uint32_t CurrentDepth() override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? uint32_t(screen->depth()) : 0;
    }
    // Reports success without changing anything, so ZmienRozdzielczosc returns true here and
    // leaves FLastError at 0.
    int32_t ChangeSize(uint32_t, uint32_t) override { return 0; }
};

#ifdef VH_HAVE_XRANDR
// The X server's screen sizes through the RandR extension.
class TXRandrEkran : public IDisplayModes {
public:
    // Takes over the connection: the destructor closes it, so the caller must not.
    explicit TXRandrEkran(Display* display) : FDisplay(display) {}
    ~TXRandrEkran() override { XCloseDisplay(FDisplay); }

    QList<TRDResolution> Modes() override
    {
        QList<TRDResolution> modes;
        int count = 0;
        // The array belongs to the Xrandr library and must not be freed here. These sizes carry no
        // depth, so the default screen's depth is filled in.
        const XRRScreenSize* sizes = XRRSizes(FDisplay, DefaultScreen(FDisplay), &count);
        for (int i = 0; i < count; ++i)
            modes << TRDResolution{uint32_t(sizes[i].width), uint32_t(sizes[i].height), CurrentDepth()};
        return modes;
    }
    QSize CurrentSize() override
    {
        const int screen = DefaultScreen(FDisplay);
        return QSize(DisplayWidth(FDisplay, screen), DisplayHeight(FDisplay, screen));
    }
    uint32_t CurrentDepth() override { return uint32_t(DefaultDepth(FDisplay, DefaultScreen(FDisplay))); }
    // Returns -1 when there is no configuration, -2 when no offered size matches exactly, else the
    // status of XRRSetScreenConfig, where 0 is success.
    int32_t ChangeSize(uint32_t AWidth, uint32_t AHeight) override
    {
        const Window root = RootWindow(FDisplay, DefaultScreen(FDisplay));
        XRRScreenConfiguration* config = XRRGetScreenInfo(FDisplay, root);
        if (!config)
            return -1;
        int count = 0;
        const XRRScreenSize* sizes = XRRConfigSizes(config, &count);
        int index = -1;
        for (int i = 0; i < count && index < 0; ++i)
            if (uint32_t(sizes[i].width) == AWidth && uint32_t(sizes[i].height) == AHeight)
                index = i;
        // The rotation in use is read and handed back with the new size, so that a turned screen
        // stays turned.
        Rotation rotation = 0;
        XRRConfigCurrentConfiguration(config, &rotation);
        const int32_t result = index < 0 ? -2
                                         : XRRSetScreenConfig(FDisplay, config, root, index, rotation, CurrentTime);
        XRRFreeScreenConfigInfo(config);
        // Sends the request and waits until the server has handled it.
        XSync(FDisplay, False);
        return result;
    }

private:
    Display* FDisplay;
};
#endif

} // namespace

// The text is also the key of ResolutionsList, so a new format changes the keys that
// SetApplicationResolutionByKey accepts.
QString TRDResolution::GetDescription() const
{
    return QString::asprintf("%ux%u %u bit", Width, Height, BPP);
}

std::unique_ptr<IDisplayModes> DisplayModesPlatformy()
{
#ifdef VH_HAVE_XRANDR
    // The connection is separate from Qt's own. It passes to TXRandrEkran, or is closed here when
    // the server lacks RandR.
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        int event = 0;
        int error = 0;
        if (Display* display = XOpenDisplay(nullptr)) {
            if (XRRQueryExtension(display, &event, &error))
                return std::make_unique<TXRandrEkran>(display);
            XCloseDisplay(display);
        }
    }
#endif
    return std::make_unique<TStalyEkran>();
}

TResolutionChg::TResolutionChg(IDisplayModes& ADisplay, const QString& AIniFile, const QString& ACommandLine)
    : FDisplay(ADisplay), FIniFile(AIniFile)
{
    if (Jedyna)
        throw Exception(QStringLiteral("Może być tylko jedna instancja klasy ") + QStringLiteral("TResolutionChg"));
    // Must be read before the switch at the end of the constructor, after which the screen may
    // show the program's size.
    FSystem = FDisplay.CurrentSize();
    FSystemDepth = FDisplay.CurrentDepth();
    TRDResolution remembered;
    bool haveRemembered = false;
    // Modes of the current depth with at least 1024 by 768 pixels are taken once per description,
    // so 800x600 is left out. The hash has no order; ResolutionIdxList keeps the display's order
    // for access by index.
    for (const TRDResolution& mode : FDisplay.Modes()) {
        if (mode.BPP == FSystemDepth) {
            remembered = mode;
            haveRemembered = true;
        }
        if (haveRemembered && remembered.Width >= 1024 && remembered.Height >= 768
            && !ResolutionsList.contains(remembered.GetDescription())) {
            ResolutionsList.insert(remembered.GetDescription(), remembered);
            ResolutionIdxList << remembered.GetDescription();
        }
    }
    // Without the file there is no settings object, so StoreResolution writes nothing, and
    // FProgram stays the invalid size that ZmienRozdzielczosc ignores.
    if (!QFileInfo::exists(FIniFile)) {
        SetResolutionsError = true;
    } else {
        ConfIniFile = std::make_unique<QSettings>(FIniFile, QSettings::IniFormat);
        ConfIniFile->beginGroup(QStringLiteral("Resolution"));
        // Active still true means that no destructor has cleared it, so the screen may have been
        // left in the program's size. The stored size then wins: with 1920x1080 stored and
        // 1280x1024 on screen, FSystem becomes 1920x1080.
        if (ConfIniFile->value(QStringLiteral("Active"), false).toBool()) {
            FSystem = QSize(ConfIniFile->value(QStringLiteral("SystemWidth"), FSystem.width()).toInt(),
                            ConfIniFile->value(QStringLiteral("SystemHeight"), FSystem.height()).toInt());
        } else {
            ConfIniFile->setValue(QStringLiteral("Active"), true);
        }
        ConfIniFile->setValue(QStringLiteral("SystemWidth"), FSystem.width());
        ConfIniFile->setValue(QStringLiteral("SystemHeight"), FSystem.height());
        DisableAutoChg = ConfIniFile->value(QStringLiteral("DisableAutoChange"), false).toBool();
        FProgram = QSize(ConfIniFile->value(QStringLiteral("ProgramWidth"), FProgram.width()).toInt(),
                         ConfIniFile->value(QStringLiteral("ProgramHeight"), FProgram.height()).toInt());
        // A program size not stored yet is -1x-1 and is raised to 0x0 before the unsigned
        // conversion. No listed mode has that description, so the error flag is set.
        const TRDResolution program{uint32_t(qMax(0, FProgram.width())), uint32_t(qMax(0, FProgram.height())), FSystemDepth};
        SetResolutionsError = !ResolutionsList.contains(program.GetDescription());
        ConfIniFile->sync();
        // After a read or write error the settings object is dropped, and StoreResolution then
        // does nothing.
        if (ConfIniFile->status() != QSettings::NoError)
            ConfIniFile.reset();
    }
    Jedyna = this;
    // Lock blocks the switches and the state signal is not connected, so a later SetLock(false)
    // does not start automatic switching.
    if (ACommandLine.toLower().contains(QStringLiteral("-server "))) {
        Lock = true;
        return;
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                ApplicationActivate();
            else
                ApplicationDeactivate();
        });
    ZmienRozdzielczosc(FProgram);
}

// Clears the mark that the constructor tests at the next start. The screen is not restored here,
// so Zakoncz has to run first. The file check keeps a deleted file from being created anew.
TResolutionChg::~TResolutionChg()
{
    if (ConfIniFile && QFileInfo::exists(FIniFile)) {
        ConfIniFile->setValue(QStringLiteral("Active"), false);
        ConfIniFile->sync();
    }
    if (Jedyna == this)
        Jedyna = nullptr;
}

TResolutionChg* TResolutionChg::Instance() { return Jedyna; }

// True covers an empty size, a size already set and a successful change. A lock gives false with
// FLastError still 0, so the error code alone does not reveal a refusal.
bool TResolutionChg::ZmienRozdzielczosc(QSize ASize)
{
    FLastError = 0;
    if (ASize.width() <= 0 || ASize.height() <= 0)
        return true;
    if (Lock)
        return false;
    if (FDisplay.CurrentSize() == ASize)
        return true;
    FLastError = FDisplay.ChangeSize(uint32_t(ASize.width()), uint32_t(ASize.height()));
    return FLastError == 0;
}

// Active pairs this with ApplicationDeactivate, so repeated state signals switch once. It stays
// set even if the switch fails. An unset JestMainForm does not hold the switch back.
void TResolutionChg::ApplicationActivate()
{
    if (DisableAutoChg || (JestMainForm && !JestMainForm()) || Active || Lock)
        return;
    Active = true;
    ZmienRozdzielczosc(FProgram.width() > 0 && FProgram.height() > 0 ? FProgram : FSystem);
}

void TResolutionChg::ApplicationDeactivate()
{
    if (DisableAutoChg || (JestMainForm && !JestMainForm()) || !Active || Lock)
        return;
    Active = false;
    ZmienRozdzielczosc(FSystem);
}

// Works even with DisableAutoChg set, but not under Lock.
void TResolutionChg::Zakoncz() { ZmienRozdzielczosc(FSystem); }

void TResolutionChg::FillResolutionStringList(QStringList& aInList)
{
    aInList.clear();
    if (Jedyna)
        aInList = Jedyna->ResolutionIdxList;
}

int32_t TResolutionChg::GetCurrentWidth() { return Jedyna ? Jedyna->FDisplay.CurrentSize().width() : 0; }

int32_t TResolutionChg::GetCurrentHeight() { return Jedyna ? Jedyna->FDisplay.CurrentSize().height() : 0; }

// The result is also -1 for a current size that is not in the list, such as 800x600.
int32_t TResolutionChg::GetCurrentResolutionIdx()
{
    if (!Jedyna || Jedyna->SetResolutionsError)
        return -1;
    const QSize size = Jedyna->FDisplay.CurrentSize();
    const TRDResolution current{uint32_t(size.width()), uint32_t(size.height()), Jedyna->FDisplay.CurrentDepth()};
    return int32_t(Jedyna->ResolutionIdxList.indexOf(current.GetDescription()));
}

bool TResolutionChg::GetDisableAutoChg() { return Jedyna && Jedyna->DisableAutoChg; }

// An index outside the list leaves aWidth and aHeight untouched, so callers should set them
// beforehand.
void TResolutionChg::GetResolutionByIdx(int32_t aIdx, int32_t& aWidth, int32_t& aHeight)
{
    if (!Jedyna || aIdx < 0 || aIdx >= Jedyna->ResolutionIdxList.size())
        return;
    const TRDResolution& r = Jedyna->ResolutionsList[Jedyna->ResolutionIdxList.at(aIdx)];
    aWidth = int32_t(r.Width);
    aHeight = int32_t(r.Height);
}

void TResolutionChg::SetApplicationResolution(int32_t aWidth, int32_t aHeight, bool aNow)
{
    if (!Jedyna)
        return;
    Jedyna->FProgram = QSize(aWidth, aHeight);
    if (aNow)
        Jedyna->ZmienRozdzielczosc(Jedyna->FProgram);
}

// An unknown key falls back to the desktop's size and sets the error flag, which makes
// StoreResolution write 0x0.
void TResolutionChg::SetApplicationResolutionByKey(const QString& aKey, bool aNow)
{
    if (!Jedyna)
        return;
    if (Jedyna->ResolutionsList.contains(aKey)) {
        const TRDResolution& r = Jedyna->ResolutionsList[aKey];
        Jedyna->FProgram = QSize(int(r.Width), int(r.Height));
        Jedyna->SetResolutionsError = false;
    } else {
        Jedyna->FProgram = Jedyna->FSystem;
        Jedyna->SetResolutionsError = true;
    }
    if (aNow)
        Jedyna->ZmienRozdzielczosc(Jedyna->FProgram);
}

void TResolutionChg::SetApplicationResolutionFromList(int32_t Index, bool aNow)
{
    if (!Jedyna || Index < 0 || Index >= Jedyna->ResolutionIdxList.size())
        return;
    const TRDResolution& r = Jedyna->ResolutionsList[Jedyna->ResolutionIdxList.at(Index)];
    SetApplicationResolution(int32_t(r.Width), int32_t(r.Height), aNow);
}

void TResolutionChg::SetDisableAutoChg(bool aDisable)
{
    if (Jedyna)
        Jedyna->DisableAutoChg = aDisable;
}

void TResolutionChg::SetLock(bool aDoLock)
{
    if (Jedyna)
        Jedyna->Lock = aDoLock;
}

void TResolutionChg::StoreResolution(int32_t aWidth, int32_t aHeight)
{
    if (!Jedyna || !Jedyna->ConfIniFile)
        return;
    QSize program(aWidth, aHeight);
    // One negative value is enough to take both from FProgram.
    if (aWidth < 0 || aHeight < 0)
        program = Jedyna->FProgram;
    // Read back at the next start, 0x0 means no program size, and the constructor then leaves the
    // screen as it is.
    if (Jedyna->SetResolutionsError)
        program = QSize(0, 0);
    QSettings& ini = *Jedyna->ConfIniFile;
    ini.setValue(QStringLiteral("ProgramHeight"), program.height());
    ini.setValue(QStringLiteral("ProgramWidth"), program.width());
    ini.setValue(QStringLiteral("SystemWidth"), Jedyna->FSystem.width());
    ini.setValue(QStringLiteral("SystemHeight"), Jedyna->FSystem.height());
    ini.setValue(QStringLiteral("DisableAutoChange"), Jedyna->DisableAutoChg);
    ini.setValue(QStringLiteral("Active"), true);
    ini.sync();
}
