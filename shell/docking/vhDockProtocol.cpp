/*
 * Calls optional methods of a window by name through Qt's meta-object, so the caller needs no
 * knowledge of the window's class. Published looks the signature up, Call checks the return type
 * and invokes the method, and the named functions only supply signature and type. A null window
 * and a missing method both end as "none" or false.
 */
#include "shell/docking/vhDockProtocol.h"

#include <QAction>
#include <QByteArray>
#include <QMetaMethod>
#include <QObject>

namespace DockProtocol {

namespace {

// Only methods known to the meta-object, such as slots and Q_INVOKABLE ones, are found. The
// signature is normalized because the lookup compares text exactly.
QMetaMethod Published(QObject* aForm, const char* aSignature)
{
    if (aForm == nullptr)
        return {};
    const QMetaObject* meta = aForm->metaObject();
    const int index = meta->indexOfMethod(QMetaObject::normalizedSignature(aSignature).constData());
    return index < 0 ? QMetaMethod() : meta->method(index);
}

template <typename TResult>
std::optional<TResult> Call(QObject* aForm, const char* aSignature)
{
    const QMetaMethod method = Published(aForm, aSignature);
    // Matched by the declared type's name where it has no metatype: a window's class may only declare
    // its return type (QAction), and then no typed invoke can check it.
    if (!method.isValid() || method.parameterCount() != 0)
        return std::nullopt;
    const QMetaType declared = QMetaType::fromName(method.typeName());
    const bool fits = declared.isValid() ? declared == QMetaType::fromType<TResult>()
                                         : QByteArray(method.typeName()) == QMetaType::fromType<TResult>().name();
    if (!fits)
        return std::nullopt;
    // The call writes its result through an untyped pointer, so the type check above must come
    // first. Slot 0 of the arguments is the return value.
    TResult result{};
    void* arguments[] = {&result};
    QMetaObject::metacall(aForm, QMetaObject::InvokeMetaMethod, method.methodIndex(), arguments);
    return result;
}

} // namespace

std::optional<QAction*> ActionFromMenu(QObject* aForm)
{
    return Call<QAction*>(aForm, "ActionFromMenu()");
}

std::optional<int32_t> LastId_Miejsce(QObject* aForm)
{
    return Call<int32_t>(aForm, "LastId_Miejsce()");
}

std::optional<bool> CanDock(QObject* aForm)
{
    return Call<bool>(aForm, "CanDock()");
}

std::optional<int> GetLastCloseAction(QObject* aForm)
{
    return Call<int>(aForm, "GetLastCloseAction()");
}

bool SetLockSizing(QObject* aForm, bool aValue)
{
    const QMetaMethod method = Published(aForm, "SetLockSizing(bool)");
    if (!method.isValid())
        return false;
    // The null slot 0 says that no return value is wanted; slot 1 points at the argument, which
    // outlives this direct call.
    void* arguments[] = {nullptr, &aValue};
    QMetaObject::metacall(aForm, QMetaObject::InvokeMetaMethod, method.methodIndex(), arguments);
    return true;
}

} // namespace DockProtocol
