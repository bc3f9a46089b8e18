#pragma once

#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QSettings;

struct TRDResolution {
    uint32_t Width = 0;
    uint32_t Height = 0;
    uint32_t BPP = 0;
    // "1280x1024 32 bit"
    QString GetDescription() const;
};

// The display's modes and the switch between them. Changes hold for the session only.
class IDisplayModes {
public:
    virtual ~IDisplayModes() = default;
    // Every mode of the primary display, in the display's order.
    virtual QList<TRDResolution> Modes() = 0;
    virtual QSize CurrentSize() = 0;
    virtual uint32_t CurrentDepth() = 0;
    // 0 on success, else the display's error code.
    virtual int32_t ChangeSize(uint32_t AWidth, uint32_t AHeight) = 0;

protected:
    IDisplayModes() = default;
};

// The display of the program's platform: XRandR on X11; elsewhere (Wayland, offscreen) one mode, the current
// one, and no switching.
std::unique_ptr<IDisplayModes> DisplayModesPlatformy();

// Switches the display to the program's resolution while the program is active and back to the system's when
// it is not and when it ends; keeps its settings in the program's ".ini" file, section "Resolution".
class TResolutionChg : public QObject {
    Q_OBJECT

public:
    // ACommandLine: the program's command line; AIniFile: the program's ".ini" file.
    TResolutionChg(IDisplayModes& ADisplay, const QString& AIniFile, const QString& ACommandLine);
    ~TResolutionChg() override;

    // The one instance; null when none exists.
    static TResolutionChg* Instance();

    int32_t FLastError = 0;
    bool DisableAutoChg = false;
    bool SetResolutionsError = false;
    bool Active = false;
    bool Lock = false;
    // Whether the program has its main window; a program without one never switches on activation.
    std::function<bool()> JestMainForm;

    QSize SystemResolution() const { return FSystem; }
    QSize ProgramResolution() const { return FProgram; }

    static void FillResolutionStringList(QStringList& aInList);
    static int32_t GetCurrentWidth();
    static int32_t GetCurrentHeight();
    static int32_t GetCurrentResolutionIdx();
    static bool GetDisableAutoChg();
    static void GetResolutionByIdx(int32_t aIdx, int32_t& aWidth, int32_t& aHeight);
    static void SetApplicationResolution(int32_t aWidth, int32_t aHeight, bool aNow);
    static void SetApplicationResolutionByKey(const QString& aKey, bool aNow);
    static void SetApplicationResolutionFromList(int32_t Index, bool aNow);
    static void SetDisableAutoChg(bool aDisable);
    static void SetLock(bool aDoLock);
    static void StoreResolution(int32_t aWidth, int32_t aHeight);

    void ApplicationActivate();
    void ApplicationDeactivate();
    // Back to the system resolution, as the program ends.
    void Zakoncz();

private:
    bool ZmienRozdzielczosc(QSize ASize);

    IDisplayModes& FDisplay;
    QHash<QString, TRDResolution> ResolutionsList;
    QStringList ResolutionIdxList;
    std::unique_ptr<QSettings> ConfIniFile;
    QString FIniFile;
    QSize FSystem;
    uint32_t FSystemDepth = 0;
    QSize FProgram;
};
