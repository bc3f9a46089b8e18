#pragma once

#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Currency.h"

#include <QFont>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <memory>

// The contracts through which the framework meets a host process and its plug-ins. This program
// implements none of the host classes: every caller checks for an unassigned global and then behaves
// as an ordinary interactive program.

// The plug-in interfaces; their operations belong to the host. Each is identified by its GUID.
class IPluginSub {
public:
    static inline const QUuid IID{QStringLiteral("{806BA4E8-C8DC-49B4-8A40-C303643C35D1}")};
    virtual ~IPluginSub() = default;
};

class IPluginData {
public:
    static inline const QUuid IID{QStringLiteral("{189F5335-7EFF-4665-8FE8-42B6522D41D6}")};
    virtual ~IPluginData() = default;
};

class IPluginProc {
public:
    static inline const QUuid IID{QStringLiteral("{C1C1329F-C99E-4643-B738-03D4838B1CDD}")};
    virtual ~IPluginProc() = default;
};

class IPluginWindow : public IPluginProc {
public:
    static inline const QUuid IID{QStringLiteral("{D9B94362-8C36-42FD-BA11-7C26E428EBE1}")};
};

// Implemented by the configuration data module, which registers itself in GlobalKonfig.
class IKonfig {
public:
    static inline const QUuid IID{QStringLiteral("{75C03D62-8872-4268-8C2E-C4451967589A}")};
    virtual ~IKonfig() = default;

    virtual QString Skins() = 0;
    virtual void SetSkins(const QString& value) = 0;
    virtual bool SkinsAnim() = 0;
    virtual void SetSkinsAnim(bool value) = 0;
    virtual bool SkinActive() = 0;
    virtual void SetSkinActive(bool value) = 0;
    virtual bool RaportRTFSendMailType() = 0;
    virtual void SetRaportRTFSendMailType(bool value) = 0;
    virtual bool EDI_XML_wJednejLini() = 0;
    virtual void SetEDI_XML_wJednejLini(bool value) = 0;
};

// Interfaces are counted references.
using IPluginWindowRef = std::shared_ptr<IPluginWindow>;
using IPluginProcRef = std::shared_ptr<IPluginProc>;

class ITPluginMgr {
public:
    virtual ~ITPluginMgr() = default;
    virtual IPluginWindowRef iWindowByID(int32_t aId) = 0;
    virtual IPluginWindowRef iWindowByName(const QString& aName) = 0;
    virtual IPluginProcRef iProcedureByName(const QString& aName) = 0;
};

// The host's server object: it tells the framework that the process runs unattended and takes its log
// lines. The host sets the fields; the framework reads only the five flags with public getters and
// calls only DoLog.
class IServerHelper {
public:
    virtual ~IServerHelper() = default;

    virtual void DoLog(const QString& aText, int32_t aLogLevel) = 0;
    virtual void SetSysPass() = 0;
    virtual QString GetSysPass() = 0;
    virtual void ShowTrayIcon() = 0;
    virtual void ServerLoop() = 0;
    virtual void ExecutePlugin(const QString& aPlugins) = 0;
    virtual void ExecuteWebService() = 0;
    virtual void ExecuteGoogleCalSynch() = 0;
    virtual void ExecuteRozliczMeld() = 0;
    virtual void SetLogNamePrefix(const QString& aLogNamePrefix) = 0;
    virtual void AddToLogFile(const QString& aText, int32_t aLogLevel) = 0;

    bool Server() const { return FServer; }
    bool Plugin() const { return FPlugin; }
    bool WebMode() const { return FWebMode; }
    bool Rest() const { return FRest; }
    bool RestInstance() const { return FRestInstance; }

protected:
    bool FServer = false;
    QString FMD5Pass;
    QString FFirm;
    bool FPlugin = false;
    QString FPass;
    bool FWebMode = false;
    bool FWebService = false;
    QString FUser;
    QString FWebModeParam;
    QString FPluginParam;
    bool FNoTray = false;
    int32_t FWebAdminPort = 0;
    int32_t FWebServicePort = 0;
    int32_t FTransServerPort = 0;
    QString FTransServerIP;
    QString FSSL_KeyFile;
    QString FSSL_RootCertFile;
    QString FSSL_CertFile;
    bool FSSL = false;
    bool FRest = false;
    int32_t FRestPort = 0;
    bool FRestInstance = false;
    int32_t FRestInstancePort = 0;
    int32_t FRestPooling = 0;
    bool FRestDirect = false;
    bool FGoogleCalSynch = false;
    int32_t FGoogleCalSynchTimeInterval = 0;
    bool FRozliczMeld = false;
    bool FNoLogoutTimer = false;
    bool FNoAutoUpdate = false;
    bool FUseSynch = false;
    bool FUseDirectPort = false;
    bool FUseNewLoop = false;
    int32_t FLogLevel = 0;
    uint64_t FMasterProcessHandle = 0;
    bool FFromService = false;
    QString FSysUser;
    QString FSysPass;
};

// How grids draw their fixed cells.
enum class TGridDrawingStyle : uint8_t {
    gdsClassic,
    gdsThemed,
    gdsGradient,
};

// A font of the look settings with the colour its text is drawn in.
class TColoredFont : public QFont {
public:
    TColoredFont() = default;
    TColoredFont(const QFont& aFont, Global::TColor aColor) : QFont(aFont), Color(aColor) {}
    // A plain font has no colour: it changes the face and the size, the colour stays.
    TColoredFont& operator=(const QFont& aFont)
    {
        QFont::operator=(aFont);
        return *this;
    }

    Global::TColor Color = 0;
};

// The shared look settings; the concrete class sets the defaults and owns nothing beyond these values.
class ITInterfaceProperties {
public:
    virtual ~ITInterfaceProperties() = default;

    Global::TColor KolorTabel = 0;
    Global::TColor KolorParzystyTabel = 0;
    Global::TColor FixedKolorTabel = 0;
    Global::TColor KolorEditActiv = 0;
    Global::TColor KolorEditInActiv = 0;
    TColoredFont GridTitleFont;
    TColoredFont GridFont;
    bool AutoSaveOnExit = false;
    bool MultiLinesInPageControl = false;
    bool KolorowanieWierszyParzystych = false;
    TGridDrawingStyle GridDrawingStyle = TGridDrawingStyle::gdsClassic;
    bool MarkBitmapDarkStyle = false;
    Global::TColor vhCxGrid_DataColor1 = 0;
    Global::TColor vhCxGrid_DataColor2 = 0;
    Global::TColor vhCxGrid_HeaderColor = 0;
    Global::TColor vhCxGrid_FooterColor = 0;
    Global::TColor vhCxGrid_GroupByBoxColor = 0;
    Global::TColor vhCxGrid_SelectionColor = 0;
    TColoredFont vhCxGrid_DataFont;
    TColoredFont vhCxGrid_HeaderFont;
    Global::TColor vhCxChart_BackgroundColor = 0;
    TColoredFont vhCxChart_DataFont;
    TColoredFont vhCxChart_HeaderFont;
    bool vhCxGridShowRecordHorizontalLines = false;
    TColoredFont AlertWindowTitleFont;
    Global::TColor AlertWindowTitleBackground = 0;
    TColoredFont AlertTitleFont;
    TColoredFont AlertTextFont;
    Global::TColor AlertBackground = 0;
    Global::TColor AlertWindowBackground = 0;
    Currency AlertBalloonHintHideAfter;
    bool AlertGlyphFlashing = false;

protected:
    ITInterfaceProperties() = default;
};

// Set by the host when the process runs inside one; not owned here.
extern IServerHelper* ServerHelper;
// Set by the configuration data module to itself while it exists; not owned here.
extern IKonfig* GlobalKonfig;

// Hands the line to the host's log; nothing without a host.
void ServerHelperDoLog(const QString& aText, int32_t aLogLevel);

// True when a host is installed and runs the process as an unattended server.
bool IsServerProcess();
