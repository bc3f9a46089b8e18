#include "foundation/toolbox/GlobalSystem.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <unistd.h>

namespace Global {

namespace {

// How long a window shown before blocking work may take to be exposed.
constexpr int ExposeWaitMs = 1000;
// Nesting of the wait cursor, shared by every module of the process. 0: no wait cursor.
int KlepsydraCount = 0;
// Behind NextUniqueName; 0 at start.
int32_t UniqueNameCounter = 0;

QGuiApplication* GuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

bool IsWaitShape(Qt::CursorShape shape)
{
    return shape == Qt::WaitCursor || shape == Qt::BusyCursor;
}

// The override cursor on top of the stack is the program's current cursor.
bool WaitCursorShown()
{
    const QCursor* current = QGuiApplication::overrideCursor();
    return current != nullptr && IsWaitShape(current->shape());
}

// Only the top entry is ever the wait cursor's own: it is changed in place, so that nesting never piles
// entries on the override stack.
void SetWaitCursor(TRodzajKlepydra kind)
{
    const QCursor cursor(kind == rklMalaStrzalka ? Qt::BusyCursor : Qt::WaitCursor);
    if (WaitCursorShown())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

void RestoreArrow()
{
    if (WaitCursorShown())
        QGuiApplication::restoreOverrideCursor();
}

// Resident memory at which a process should stop growing (the working-set limit of 64-bit programs).
const int64_t ProcessMemoryLimit = 3'399'942'656;

// The error a failed exec most likely met: the permission check gives the real cause, a file that may
// be executed but still did not start is not in a runnable format.
int StartErrorCode(const QString& program)
{
    if (::access(QFile::encodeName(program).constData(), X_OK) != 0)
        return errno;
    return ENOEXEC;
}

// The arguments of a command-line tail; the quoting decides where one argument ends.
QStringList SplitCommandLine(const QString& commandLine)
{
    return QProcess::splitCommand(commandLine);
}

QStringList RunArguments(const QString& parameters, bool quoteAll)
{
    if (quoteAll)
        return SplitCommandLine(parameters);
    if (parameters.contains(QStringLiteral("-\"")))
        return SplitCommandLine(parameters.mid(2));
    return SplitCommandLine(QuoteListFields(parameters));
}

bool IsThisMachine(const QString& machineName)
{
    QString name = machineName.trimmed();
    while (name.startsWith(u'\\'))
        name.remove(0, 1);
    return name.isEmpty() || name == u'.' || name.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
        || name.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

// Long enough for a busy systemd, short enough not to hang a program when it does not answer.
const int SystemctlTimeoutMs = 10'000;

// Palette colours by the entry numbers the stored colours use.
QPalette::ColorRole PaletteRole(int entry, QPalette::ColorGroup& group)
{
    group = QPalette::Active;
    switch (entry) {
    case 1:  // desktop
    case 4:  // menu
    case 30: // menu bar
        return QPalette::Window;
    case 2:  // active caption
    case 13: // selection
    case 27: // active caption gradient
    case 29: // menu highlight
        return QPalette::Highlight;
    case 3:  // inactive caption
    case 28: // inactive caption gradient
        group = QPalette::Inactive;
        return QPalette::Highlight;
    case 5: // window background
        return QPalette::Base;
    case 6:  // window frame
    case 21: // dark 3D shadow
        return QPalette::Shadow;
    case 7: // menu text
        return QPalette::WindowText;
    case 8: // window text
        return QPalette::Text;
    case 9:  // caption text
    case 14: // selected text
        return QPalette::HighlightedText;
    case 12: // application workspace
    case 16: // button shadow
        return QPalette::Dark;
    case 17: // grey text
        group = QPalette::Disabled;
        return QPalette::Text;
    case 18: // button text
        return QPalette::ButtonText;
    case 19: // inactive caption text
        group = QPalette::Inactive;
        return QPalette::HighlightedText;
    case 20: // button highlight
        return QPalette::Light;
    case 22: // 3D light
        return QPalette::Midlight;
    case 23: // tooltip text
        return QPalette::ToolTipText;
    case 24: // tooltip background
        return QPalette::ToolTipBase;
    case 26: // hot-tracked item
        return QPalette::Link;
    default: // scroll bar, borders, button face
        return QPalette::Button;
    }
}

QColor Shifted(const QColor& color, int amount)
{
    const auto channel = [amount](int value) { return std::clamp(value + amount, 0, 255); };
    return QColor(channel(color.red()), channel(color.green()), channel(color.blue()));
}

QString VariantTypeName(const QVariant& value)
{
    return QString::fromLatin1(value.metaType().name());
}

[[noreturn]] void RaiseNoInteger(const QVariant& value)
{
    throw EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (Integer)")
                            .arg(VariantTypeName(value)));
}

int32_t RoundedToInt(double number, const QVariant& value)
{
    // Halves go to the even neighbour, as the runtime's rounding does.
    const double rounded = std::nearbyint(number);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min()
        || rounded > std::numeric_limits<int32_t>::max())
        throw EVariantError(QStringLiteral("Arithmetic overflow converting variant of type (%1) into type (Integer)")
                                .arg(VariantTypeName(value)));
    return static_cast<int32_t>(rounded);
}

} // namespace

void ShowKlepsydra(bool force, TRodzajKlepydra kind)
{
    // Someone else changed the cursor meanwhile: our nesting no longer applies.
    if (GuiApplication() != nullptr && !WaitCursorShown())
        KlepsydraCount = 0;
    if (force || KlepsydraCount == 0) {
        if (GuiApplication() != nullptr)
            SetWaitCursor(kind);
        KlepsydraCount = 1;
    } else {
        ++KlepsydraCount;
    }
}

void HideKlepsydra(bool force)
{
    if (KlepsydraCount > 0)
        --KlepsydraCount;
    if (KlepsydraCount == 0 || force) {
        if (GuiApplication() != nullptr)
            RestoreArrow();
        KlepsydraCount = 0;
    }
}

QString SysErrorText(int errorCode)
{
    // A number the C library has no name for has no text either.
    if (::strerrorname_np(errorCode) == nullptr)
        return QStringLiteral("Error in GetErrorString(%1) : %2").arg(errorCode).arg(EINVAL);
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(errorCode, buffer, sizeof buffer));
}

QString LastErrorText()
{
    return SysErrorText(errno);
}

bool RunAndWait(const QString& program, int /*showMode*/, const QString& parameters, bool processMessages,
                bool quoteAll)
{
    if (!QFileInfo(program).isFile())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(RunArguments(parameters, quoteAll));
    process.setStandardInputFile(QProcess::nullDevice());
    // Like a program started on its own: its output is not collected by us.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    const bool started = process.waitForStarted(-1);
    QThread::msleep(500);
    if (!started) {
        Blad(QStringLiteral("Blad uruchamiania, kod: ") + QString::number(StartErrorCode(program)));
        return false;
    }
    while (!process.waitForFinished(200)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (processMessages)
            QCoreApplication::processEvents();
    }
    return true;
}

bool IsServiceRunning(const QString& serviceName, const QString& machineName)
{
    if (!IsThisMachine(machineName))
        return false;
    QProcess systemctl;
    systemctl.setStandardInputFile(QProcess::nullDevice());
    // "--" keeps a name that begins with a minus sign from being read as an option.
    systemctl.start(QStringLiteral("systemctl"), {QStringLiteral("is-active"), QStringLiteral("--"), serviceName});
    if (!systemctl.waitForStarted(SystemctlTimeoutMs))
        return false;
    if (!systemctl.waitForFinished(SystemctlTimeoutMs)) {
        systemctl.kill();
        systemctl.waitForFinished();
        return false;
    }
    return systemctl.exitStatus() == QProcess::NormalExit && systemctl.exitCode() == 0
        && systemctl.readAllStandardOutput().trimmed() == "active";
}

bool IsProcessMemoryHigh()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!status.atEnd()) {
        const QByteArray line = status.readLine();
        if (!line.startsWith("VmRSS:"))
            continue;
        const QList<QByteArray> parts = line.mid(6).simplified().split(' ');
        bool ok = false;
        const int64_t kilobytes = parts.value(0).toLongLong(&ok);
        return ok && kilobytes * 1024 >= ProcessMemoryLimit;
    }
    return false;
}

QColor ColorToQColor(TColor color)
{
    if (color < 0) {
        QPalette::ColorGroup group = QPalette::Active;
        const QPalette::ColorRole role = PaletteRole(color & 0xFF, group);
        const QPalette palette = GuiApplication() != nullptr ? QGuiApplication::palette() : QPalette();
        return palette.color(group, role);
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

TColor LightenColor(TColor color, uint8_t amount)
{
    return QColorToColor(LightenColor(ColorToQColor(color), amount));
}

TColor DarkenColor(TColor color, uint8_t amount)
{
    return QColorToColor(DarkenColor(ColorToQColor(color), amount));
}

QColor LightenColor(const QColor& color, uint8_t amount)
{
    return Shifted(color, amount);
}

QColor DarkenColor(const QColor& color, uint8_t amount)
{
    return Shifted(color, -amount);
}

int TextExtentInFont(const QString& text, const QFont* font, QChar letter)
{
    if (text.isEmpty() || font == nullptr)
        return 0;
    // As a label sizes itself: every line, "&" marking a shortcut letter.
    const QSize size = QFontMetrics(*font).size(Qt::TextShowMnemonic, text);
    switch (letter.unicode()) {
    case u'H':
    case u'h':
        return size.height();
    case u'W':
    case u'w':
        return size.width();
    default:
        return 0;
    }
}

QString HotKeyHint(int key, const QString& caption)
{
    switch (key) {
    case 3:
        return QStringLiteral("F3: %1").arg(caption);
    case 5:
        return QStringLiteral("F5: %1").arg(caption);
    case 8:
        return QStringLiteral("F8: %1").arg(caption);
    default:
        return QString();
    }
}

int32_t VarToIntDef0(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.metaType().id()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
    case QMetaType::QByteArrayList:
        return 0;
    case QMetaType::Bool:
        // A true Boolean is -1 as an integer, as stored Boolean variants have always been.
        return value.toBool() ? -1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return RoundedToInt(value.toDouble(), value);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString();
        int32_t integer = 0;
        if (TryStrToInt(text, integer))
            return integer;
        double number = 0;
        if (TryStrToFloat(text, number))
            return RoundedToInt(number, value);
        RaiseNoInteger(value);
    }
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return RoundedToInt(static_cast<double>(value.toULongLong()), value);
    default:
        break;
    }
    bool ok = false;
    const qlonglong integer = value.toLongLong(&ok);
    if (!ok)
        RaiseNoInteger(value);
    return RoundedToInt(static_cast<double>(integer), value);
}

void ReportMessage(const QString& text, TInfoAboutErrors mode, bool dialog)
{
    switch (mode) {
    case ieToScreen:
        if (dialog)
            BladOk(text, 100);
        else
            Blad(text);
        break;
    case ieException:
        throw Exception(text);
    }
}

QString NextUniqueName()
{
    ++UniqueNameCounter;
    return QStringLiteral("vh_") + QString::number(UniqueNameCounter);
}

void WaitMs(int milliseconds)
{
    if (WaitMsHook) {
        WaitMsHook(milliseconds);
        return;
    }
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool IsNotAbort(const std::exception& exception)
{
    return dynamic_cast<const EAbort*>(&exception) == nullptr;
}

void SetStayOnTop(QWidget* control, bool stayOnTop)
{
    QWidget* window = control->window();
    const bool visible = window->isVisible();
    const QRect geometry = window->geometry();
    const bool showWithoutActivating = window->testAttribute(Qt::WA_ShowWithoutActivating);
    // Changing the flags hides the window; it comes back where it was.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    if (visible) {
        window->setAttribute(Qt::WA_ShowWithoutActivating, stayOnTop || showWithoutActivating);
        window->setGeometry(geometry);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, showWithoutActivating);
    }
}

void PaintOnceExposed(QWidget* window)
{
    if (window == nullptr || !window->isVisible())
        return;
    if (QWindow* handle = window->windowHandle()) {
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(ExposeWaitMs);
        while (!handle->isExposed() && limit.isActive())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    window->repaint();
}

bool CanFocusInForm(const QWidget* control)
{
    if (control == nullptr)
        return false;
    const QWidget* form = control->window();
    return form->isVisible() && form->isEnabled() && control->isVisible() && control->isEnabled()
        && control->focusPolicy() != Qt::NoFocus;
}

void AssignPngFromImageList(QAbstractButton* button, const QList<QPixmap>& images, int index)
{
    if (index < 0 || index >= images.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    button->setIcon(QIcon(images.at(index)));
}

} // namespace Global
