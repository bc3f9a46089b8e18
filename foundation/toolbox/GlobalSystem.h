#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <exception>
#include <functional>

class QAbstractButton;
class QFont;
class QWidget;

namespace Global {

// The nested wait cursor shared by every module of the process. Show with force (or at the outer level)
// sets the cursor of the given kind; Hide ends one level and restores the arrow at the outer level or
// with force.
void ShowKlepsydra(bool force, TRodzajKlepydra kind);
void HideKlepsydra(bool force);

// One level of the ordinary wait cursor for the life of the object.
class TKlepsydraScope {
public:
    TKlepsydraScope() { ShowKlepsydra(false, rklZwykla); }
    ~TKlepsydraScope() { HideKlepsydra(false); }
    TKlepsydraScope(const TKlepsydraScope&) = delete;
    TKlepsydraScope& operator=(const TKlepsydraScope&) = delete;
};

// The system's message text for an error number (errno), in the language of the environment.
QString SysErrorText(int errorCode);
// The text of the calling thread's last error.
QString LastErrorText();

// Starts a program and waits for its end. Parameters are ";"-separated fields, each becoming one
// argument; a leading -" takes the rest as a command line whose quoting decides the arguments;
// quoteAll takes all the parameters that way. showMode is accepted for the callers of the desktop
// programs: a started program has no window state to pass on here. False when the program does not
// exist or cannot be started.
bool RunAndWait(const QString& program, int showMode, const QString& parameters, bool processMessages,
                bool quoteAll);

// True when systemd on this machine reports the service as active; false for another machine, an
// unknown service or when systemd cannot be asked.
bool IsServiceRunning(const QString& serviceName, const QString& machineName);

// True when the resident memory of the process has reached the limit beyond which it should stop growing.
bool IsProcessMemoryHigh();

// A colour as the system stores it: 0x00BBGGRR, or a palette colour when the high bit is set (the low
// byte names the palette entry).
using TColor = int32_t;
QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor& color);
// Each RGB channel plus or minus the amount, kept within 0..255; palette colours are resolved first.
TColor LightenColor(TColor color, uint8_t amount);
TColor DarkenColor(TColor color, uint8_t amount);
QColor LightenColor(const QColor& color, uint8_t amount);
QColor DarkenColor(const QColor& color, uint8_t amount);

// Height (letter "H"/"h") or width ("W"/"w") in pixels of the text drawn in the font as a label shows
// it; 0 for an empty text, no font or another letter.
int TextExtentInFont(const QString& text, const QFont* font, QChar letter);

// "F3: caption", "F5: caption" or "F8: caption" for the keys 3, 5 and 8; empty for other keys.
QString HotKeyHint(int key, const QString& caption);

// 0 for an empty, null or list variant, else its integer value; EVariantError when it has none.
int32_t VarToIntDef0(const QVariant& value);

// Shows the text as an error message (dialog picks BladOk or Blad) or raises it as an exception.
void ReportMessage(const QString& text, TInfoAboutErrors mode, bool dialog);

// "vh_1", "vh_2", ...: names unique within the process.
QString NextUniqueName();

// Waits the given milliseconds without processing any events; with WaitMsHook set, the hook stands in
// for the wait (a test's clock).
void WaitMs(int milliseconds);
inline std::function<void(int milliseconds)> WaitMsHook;

// False for the silent abort, true for any other exception.
bool IsNotAbort(const std::exception& exception);

// Puts the control's window above other windows (without activating it) or back among them,
// keeping its position and size.
void SetStayOnTop(QWidget* control, bool stayOnTop);

// For a window shown just before work that lets no events in: waits, a second at most, until the windowing
// system has exposed it (which takes its events), then paints it, so that it does not stay blank meanwhile.
void PaintOnceExposed(QWidget* window);

// True when the control's window is visible and enabled and the control can take the focus.
bool CanFocusInForm(const QWidget* control);

// Gives the button the picture at the index of the list.
void AssignPngFromImageList(QAbstractButton* button, const QList<QPixmap>& images, int index);

} // namespace Global
