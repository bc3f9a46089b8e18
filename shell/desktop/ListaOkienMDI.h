#pragma once

#include "windows/forms/OknaHooks.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QMenu;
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
    QWidget* GetOkno(int32_t ANrOkna) const;
    int32_t CountOkien() const { return int32_t(FListaOkienMDI.size()); }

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

// Mirrors the window list on the main window's tab bar: one tab per listed window, in the same order, with the
// window's icon. Choosing a tab focuses its window; the tab's pop-up menu closes it or all the others.
class TMenedzerOkienMDI {
public:
    TMenedzerOkienMDI(TvhFormListaOkienMDI& AList, QTabBar* ATabs);
    ~TMenedzerOkienMDI();
    TMenedzerOkienMDI(const TMenedzerOkienMDI&) = delete;
    TMenedzerOkienMDI& operator=(const TMenedzerOkienMDI&) = delete;

    static constexpr int MaxCaption = 28;
    // The window's caption, cut to 28 characters and "..." when longer.
    QString GetCaptionOkna(int32_t ANrOkna) const;

    void OnEventAdd(int32_t ANrOkna);
    void OnEventDelete(int32_t ANrOkna);
    void OnEventActivate(int32_t ANrOkna);
    void OnChangeCaption(int32_t ANrOkna);

    // The tab pop-up menu for the window at ANrOkna: "Zamnkij okno" and "Zamknij wszystkie oprócz tego".
    QMenu* MenuZakladki(int32_t ANrOkna, QWidget* AParent);
    void ZamknijOkno(int32_t ANrOkna);
    // From the last position to the first.
    void ZamknijWszystkieOprocz(int32_t ANrOkna);
    // Gives the focus to the window at that position.
    void PokazOkno(int32_t ANrOkna);

private:
    TvhFormListaOkienMDI& FList;
    QTabBar* FTabs;
    // The tab bar's menu and click, left when the manager is freed.
    QList<QMetaObject::Connection> FPolaczenia;
};

// The windows reach the shared list through their hook.
void ZainstalujListeOkienWOknach();
