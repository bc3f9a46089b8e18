#pragma once

#include "windows/forms/OknaHooks.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QIcon;
class QTabBar;
class QWidget;

// A handler of the window list, given the window's position in the list at the moment of the event.
using TmyOknoMDIEvent = std::function<void(int32_t ANrOkna)>;

// The program's list of open MDI windows in the order they were opened; it owns none of them. Four kinds of
// handlers follow it: added, deleted, activated, caption changed. A freed window leaves the list by itself.
class TvhFormListaOkienMDI : public QObject, public IListaOkienMDI {
    Q_OBJECT

public:
    TvhFormListaOkienMDI();
    ~TvhFormListaOkienMDI() override;

    // The one list of the program, made on first use.
    static TvhFormListaOkienMDI& Shared();

    // Handlers run in the order they were added; AOwner tags them for RemoveEvents.
    void AddEventAdd(const TmyOknoMDIEvent& AEvent, const void* AOwner = nullptr);
    void AddEventDelete(const TmyOknoMDIEvent& AEvent, const void* AOwner = nullptr);
    void AddEventActivate(const TmyOknoMDIEvent& AEvent, const void* AOwner = nullptr);
    void AddEventChangeCaption(const TmyOknoMDIEvent& AEvent, const void* AOwner = nullptr);
    // Removes every handler of AOwner.
    void RemoveEvents(const void* AOwner);

    // A listed form is ignored.
    void AddOknoMDI(QWidget* AForm) override;
    bool DeleteOknoMDI(QWidget* AForm) override;
    bool ActivateOknoMDI(QWidget* AForm) override;
    bool ChangeCaptionOknoMDI(QWidget* AForm) override;
    // Null for a position outside the list.
    QWidget* GetOkno(int32_t ANrOkna) const override;
    int32_t CountOkien() const override { return int32_t(FListaOkienMDI.size()); }

private:
    struct THandler {
        TmyOknoMDIEvent Event;
        const void* Owner = nullptr;
    };
    static void Fire(const QList<THandler>& AHandlers, int32_t ANrOkna);
    // The form is being freed.
    void Notification(QObject* AComponent);

    QList<QWidget*> FListaOkienMDI;
    QHash<QWidget*, QMetaObject::Connection> FFreeNotifications;
    QList<THandler> FTabEventAdd;
    QList<THandler> FTabEventDelete;
    QList<THandler> FTabEventActivate;
    QList<THandler> FTabEventChangeCaption;
};

// The image of a listed window's tab.
using TObrazOkna = std::function<QIcon(QWidget* AOkno)>;

// Mirrors the window list on the main window's tab bar: one tab per listed window, in the same order, with the
// image the main window gives for it. Clicks and the tab menu are the main window's; the bar's own signals are
// held while the manager changes it, so that its listeners hear only the user's changes.
class TMenedzerOkienMDI {
public:
    TMenedzerOkienMDI(TvhFormListaOkienMDI& AList, QTabBar* ATabs, TObrazOkna AObrazOkna = {});
    ~TMenedzerOkienMDI();
    TMenedzerOkienMDI(const TMenedzerOkienMDI&) = delete;
    TMenedzerOkienMDI& operator=(const TMenedzerOkienMDI&) = delete;

    static constexpr int MaxCaption = 28;
    // The window's caption, cut to 28 characters and "..." when longer.
    QString GetCaptionOkna(int32_t ANrOkna) const;

    void OnEventAdd(int32_t ANrOkna);
    void OnEventDelete(int32_t ANrOkna);
    // Selects the tab and takes the window's image again: a window may get its menu action after it was listed.
    void OnEventActivate(int32_t ANrOkna);
    void OnChangeCaption(int32_t ANrOkna);

private:
    QIcon ObrazOkna(int32_t ANrOkna) const;

    TvhFormListaOkienMDI& FList;
    QTabBar* FTabs;
    TObrazOkna FObrazOkna;
};

// The windows reach the shared list through their hook.
void ZainstalujListeOkienWOknach();
