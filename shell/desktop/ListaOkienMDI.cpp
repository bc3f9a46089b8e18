/*
 * Keeps one list of the open MDI windows and tells registered handlers about each change by the
 * window's position in it. The tab manager registers four such handlers and repeats every change
 * on a tab bar, so the position is the only link between a window and its tab, and both sides must
 * add and remove in step. Add handlers run when the window is already in the list and delete
 * handlers while it is still there, so GetOkno answers in both. The list must outlive its
 * managers, because their destructor calls back into it.
 */
#include "shell/desktop/ListaOkienMDI.h"

#include <QLoggingCategory>
#include <QIcon>
#include <QSignalBlocker>
#include <QTabBar>
#include <QWidget>
#include <exception>
#include <utility>

namespace {
Q_LOGGING_CATEGORY(lcOkna, "vh.oknamdi")
}

TvhFormListaOkienMDI::TvhFormListaOkienMDI() = default;

TvhFormListaOkienMDI::~TvhFormListaOkienMDI()
{
    // The members are destroyed before the QObject base drops its connections, so they are cut
    // here; otherwise a form freed in between could call Notification on a list that is already
    // gone.
    for (const QMetaObject::Connection& connection : std::as_const(FFreeNotifications))
        disconnect(connection);
}

TvhFormListaOkienMDI& TvhFormListaOkienMDI::Shared()
{
    static TvhFormListaOkienMDI list;
    return list;
}

void TvhFormListaOkienMDI::AddEventAdd(const TmyOknoMDIEvent& AEvent, const void* AOwner)
{
    FTabEventAdd << THandler{AEvent, AOwner};
}

void TvhFormListaOkienMDI::AddEventDelete(const TmyOknoMDIEvent& AEvent, const void* AOwner)
{
    FTabEventDelete << THandler{AEvent, AOwner};
}

void TvhFormListaOkienMDI::AddEventActivate(const TmyOknoMDIEvent& AEvent, const void* AOwner)
{
    FTabEventActivate << THandler{AEvent, AOwner};
}

void TvhFormListaOkienMDI::AddEventChangeCaption(const TmyOknoMDIEvent& AEvent, const void* AOwner)
{
    FTabEventChangeCaption << THandler{AEvent, AOwner};
}

void TvhFormListaOkienMDI::RemoveEvents(const void* AOwner)
{
    // Owners are compared by address only. A null AOwner matches every handler that was added
    // without an owner and removes them all together.
    for (QList<THandler>* handlers : {&FTabEventAdd, &FTabEventDelete, &FTabEventActivate, &FTabEventChangeCaption})
        handlers->removeIf([AOwner](const THandler& handler) { return handler.Owner == AOwner; });
}

void TvhFormListaOkienMDI::Fire(const QList<THandler>& AHandlers, int32_t ANrOkna)
{
    // A copy: a handler may change the list of handlers.
    const QList<THandler> handlers = AHandlers;
    // A handler removed during the event still gets its turn in this round, and one added during
    // it waits for the next event.
    for (const THandler& handler : handlers) {
        if (!handler.Event)
            continue;
        // A failing handler is logged and the remaining ones still run; exceptions not derived
        // from std::exception pass on to the caller.
        try {
            handler.Event(ANrOkna);
        } catch (const std::exception& e) {
            qCWarning(lcOkna) << "handler of window" << ANrOkna << "failed:" << e.what();
        }
    }
}

void TvhFormListaOkienMDI::AddOknoMDI(QWidget* AForm)
{
    if (AForm == nullptr || FListaOkienMDI.contains(AForm))
        return;
    FListaOkienMDI << AForm;
    // The connection is kept so that DeleteOknoMDI can cut it, and it is made before the handlers
    // run, so a form freed by one of them still leaves the list.
    FFreeNotifications.insert(AForm, connect(AForm, &QObject::destroyed, this, &TvhFormListaOkienMDI::Notification));
    // The form was appended, so its position is the last one: the third window is announced as 2.
    Fire(FTabEventAdd, CountOkien() - 1);
}

bool TvhFormListaOkienMDI::DeleteOknoMDI(QWidget* AForm)
{
    const qsizetype position = FListaOkienMDI.indexOf(AForm);
    if (position < 0)
        return false;
    // Cut first, so that freeing the form later does not report it a second time.
    disconnect(FFreeNotifications.take(AForm));
    // The form is still listed here. When the call comes from Notification the form is half
    // destroyed, so handlers may use the position but not the widget's own members.
    Fire(FTabEventDelete, int32_t(position));
    // The position is looked up again because a handler may have changed the list and shifted the
    // form.
    FListaOkienMDI.removeAt(FListaOkienMDI.indexOf(AForm));
    return true;
}

bool TvhFormListaOkienMDI::ActivateOknoMDI(QWidget* AForm)
{
    const qsizetype position = FListaOkienMDI.indexOf(AForm);
    if (position < 0)
        return false;
    Fire(FTabEventActivate, int32_t(position));
    return true;
}

bool TvhFormListaOkienMDI::ChangeCaptionOknoMDI(QWidget* AForm)
{
    const qsizetype position = FListaOkienMDI.indexOf(AForm);
    if (position < 0)
        return false;
    Fire(FTabEventChangeCaption, int32_t(position));
    return true;
}

QWidget* TvhFormListaOkienMDI::GetOkno(int32_t ANrOkna) const
{
    return ANrOkna >= 0 && ANrOkna < FListaOkienMDI.size() ? FListaOkienMDI.at(ANrOkna) : nullptr;
}

void TvhFormListaOkienMDI::Notification(QObject* AComponent)
{
    // Only the pointer is used: the widget part of the form is already gone.
    for (QWidget* form : std::as_const(FListaOkienMDI))
        if (static_cast<QObject*>(form) == AComponent) {
            // The loop must end right after this call, which removes an element from the list
            // being walked.
            DeleteOknoMDI(form);
            return;
        }
}

TMenedzerOkienMDI::TMenedzerOkienMDI(TvhFormListaOkienMDI& AList, QTabBar* ATabs, TObrazOkna AObrazOkna)
    : FList(AList), FTabs(ATabs), FObrazOkna(std::move(AObrazOkna))
{
    // All four handlers capture this and carry it as their owner, so the single RemoveEvents in
    // the destructor takes them away before the pointer goes stale.
    FList.AddEventAdd([this](int32_t n) { OnEventAdd(n); }, this);
    FList.AddEventDelete([this](int32_t n) { OnEventDelete(n); }, this);
    FList.AddEventActivate([this](int32_t n) { OnEventActivate(n); }, this);
    FList.AddEventChangeCaption([this](int32_t n) { OnChangeCaption(n); }, this);
}

TMenedzerOkienMDI::~TMenedzerOkienMDI() { FList.RemoveEvents(this); }

QString TMenedzerOkienMDI::GetCaptionOkna(int32_t ANrOkna) const
{
    const QWidget* okno = FList.GetOkno(ANrOkna);
    const QString caption = okno ? okno->windowTitle() : QString();
    // A caption of exactly 28 characters stays whole; one of 30 becomes 31 characters long, the
    // dots included.
    return caption.size() > MaxCaption ? caption.left(MaxCaption) + QStringLiteral("...") : caption;
}

QIcon TMenedzerOkienMDI::ObrazOkna(int32_t ANrOkna) const
{
    QWidget* okno = FList.GetOkno(ANrOkna);
    return okno && FObrazOkna ? FObrazOkna(okno) : QIcon();
}

void TMenedzerOkienMDI::OnEventAdd(int32_t ANrOkna)
{
    if (!FTabs)
        return;
    const QSignalBlocker blokada(FTabs);
    // The tab goes to the end of the bar just as the window went to the end of the list, which
    // keeps both numberings equal.
    FTabs->addTab(ObrazOkna(ANrOkna), GetCaptionOkna(ANrOkna));
    FTabs->setCurrentIndex(ANrOkna);
}

void TMenedzerOkienMDI::OnEventDelete(int32_t ANrOkna)
{
    if (!FTabs || ANrOkna >= FTabs->count())
        return;
    const QSignalBlocker blokada(FTabs);
    // Later tabs move down by one; the list drops the same position once its handlers have
    // returned.
    FTabs->removeTab(ANrOkna);
}

void TMenedzerOkienMDI::OnEventActivate(int32_t ANrOkna)
{
    if (!FTabs || ANrOkna < 0 || ANrOkna >= FTabs->count())
        return;
    const QSignalBlocker blokada(FTabs);
    FTabs->setTabIcon(ANrOkna, ObrazOkna(ANrOkna));
    FTabs->setCurrentIndex(ANrOkna);
}

void TMenedzerOkienMDI::OnChangeCaption(int32_t ANrOkna)
{
    if (FTabs && ANrOkna >= 0 && ANrOkna < FTabs->count())
        FTabs->setTabText(ANrOkna, GetCaptionOkna(ANrOkna));
}

void ZainstalujListeOkienWOknach()
{
    // The shared list is made when the hook is first called, not when it is installed.
    OknaHooks.ListaOkienMDI = [] { return static_cast<IListaOkienMDI*>(&TvhFormListaOkienMDI::Shared()); };
}
