#pragma once

#include "platform/data/DataSource.h"

#include <QMenu>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class TvhDBPopupMenu;

// The fourteen commands of the data-aware popup menu, in item order (an item's tag is its number).
enum TPopupItem : uint8_t {
    piFirst, piPrior, piNext, piLast, piPokaz, piInsert, piKopiuj, piDelete, piEdit, piPost, piCancel, piRefresh,
    piUp, piDown,
};
constexpr int PopupItemCount = 14;
using TPopupSet = uint16_t; // bit per TPopupItem
constexpr TPopupSet PopupBit(TPopupItem item) { return TPopupSet(1u << item); }

using TDBPMItemClick = std::function<void(QObject* Sender, TPopupItem Item)>;

// The menu's link: data changes refresh the data part, editing changes the editing part.
class TvhDBPopupMenuDataLink : public TDataLink {
public:
    explicit TvhDBPopupMenuDataLink(TvhDBPopupMenu* menu) : FMenu(menu) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    TvhDBPopupMenu* FMenu;
};

// A popup menu of fixed data-set commands whose items enable themselves from the data set's state.
// Items a form adds with a tag of 100 or more stay when the menu builds its own.
class TvhDBPopupMenu : public QMenu {
    Q_OBJECT

public:
    static constexpr TPopupSet DefaultPopupItems =
        PopupBit(piInsert) | PopupBit(piDelete) | PopupBit(piEdit) | PopupBit(piPost) | PopupBit(piCancel);
    // Items at or above this tag belong to the form.
    static constexpr int FormItemTag = 100;

    explicit TvhDBPopupMenu(QWidget* parent = nullptr);
    ~TvhDBPopupMenu() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* source);
    TPopupSet PopupItems() const { return FPopupItems; }
    void SetPopupItems(TPopupSet value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool CheckDataSetCanModify() const { return FCheckDataSetCanModify; }
    void SetCheckDataSetCanModify(bool value) { FCheckDataSetCanModify = value; }
    TPopupSet DisabledItems() const { return FDisabledItems; }
    void SetDisabledItems(TPopupSet value) { FDisabledItems = value; }
    void SetFocusControlInsert(QWidget* control) { FFocusControlInsert = control; }
    void SetFocusControlEdit(QWidget* control) { FFocusControlEdit = control; }
    void SetFocusControlPost(QWidget* control) { FFocusControlPost = control; }

    QAction* Item(TPopupItem item) const { return FItems.at(item); }
    // The tag of an item of this menu.
    static int ItemTag(const QAction* action);
    static void SetItemTag(QAction* action, int tag);

    void BuildItems();
    void ApplyPopupItems();
    void RefreshItems();
    void RefreshDataPart();
    void RefreshEditingPart();
    void ItemClick(TPopupItem item);

    TDBPMItemClick BeforeAction;
    TDBPMItemClick AfterAction;

private:
    bool Allowed(TPopupItem item) const { return (FDisabledItems & PopupBit(item)) == 0; }
    bool CanModify() const;
    void SetNavigation(bool extraCondition);
    void DisableAll();
    void FocusAfter(QWidget* control);

    std::array<QAction*, PopupItemCount> FItems{};
    TPopupSet FPopupItems = DefaultPopupItems;
    std::unique_ptr<TvhDBPopupMenuDataLink> FDataLink;
    QPointer<QWidget> FFocusControlInsert;
    QPointer<QWidget> FFocusControlEdit;
    QPointer<QWidget> FFocusControlPost;
    bool FEnabled = true;
    bool FCheckDataSetCanModify = false;
    TPopupSet FDisabledItems = 0;
    QMetaObject::Connection FSourceDestroyed;
};
