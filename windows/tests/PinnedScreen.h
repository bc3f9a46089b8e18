#pragma once

#include <QByteArray>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QTest>
#include <stdexcept>

// The offscreen platform takes a new screen configuration through its integration's native resource;
// the header of that interface is not installed with Qt, and only its first function is needed.
class QPlatformNativeInterface : public QObject {
public:
    virtual void* nativeResourceForIntegration(const QByteArray& resource);
};

namespace wintest {

// Pins the primary offscreen screen (and so its work area) to a size for the life of the object, then
// puts the previous size back.
class TPinnedScreen {
public:
    TPinnedScreen(int width, int height) : FPrevious(QGuiApplication::primaryScreen()->size()) { Set(width, height); }
    ~TPinnedScreen() { Set(FPrevious.width(), FPrevious.height()); }
    TPinnedScreen(const TPinnedScreen&) = delete;
    TPinnedScreen& operator=(const TPinnedScreen&) = delete;

private:
    static void Set(int width, int height)
    {
        using TSetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
        auto* native = QGuiApplication::platformNativeInterface();
        auto set = reinterpret_cast<TSetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
        const QJsonObject screen{{"name", ""}, {"x", 0}, {"y", 0}, {"width", width}, {"height", height},
                                 {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1.0}};
        set(QJsonObject{{"screens", QJsonArray{screen}}}, native);
        const bool pinned =
            QTest::qWaitFor([&] { return QGuiApplication::primaryScreen()->size() == QSize(width, height); });
        if (!pinned)
            throw std::runtime_error("the offscreen screen could not be pinned");
    }

    QSize FPrevious;
};

} // namespace wintest
