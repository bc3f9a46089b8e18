#pragma once

#include "controls/buttons/vhSpeedButton.h"
#include "controls/images/vhPngImageList.h"
#include "foundation/toolbox/GlobalEnums.h"
#include "platform/data/DataSource.h"

#include <QFrame>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TvhEditBtns;

// The operations of the edit-button bar, in button order.
enum TvhEditBtnType : uint8_t {
    ebtPokaz, ebtDodaj, ebtKopiuj, ebtPopraw, ebtUsun, ebtDoGory, ebtWDol, ebtCustom1, ebtCustom2, ebtCustom3,
};
constexpr int EditBtnTypeCount = 10;
using TvhEditBtnsType = uint16_t; // bit per TvhEditBtnType

constexpr TvhEditBtnsType EditBtnBit(TvhEditBtnType type) { return TvhEditBtnsType(1u << type); }

enum TvhEditBtnOrient : uint8_t { eboHorizontal, eboVertical };

using TOnEditBtnClickEvent = std::function<void(QObject* Sender, TvhEditBtnType ABtnType, Global::Tklawisz AKlawisz)>;

// One button of the bar: a flat speed button that knows its operation.
class TvhEditButton : public TvhSpeedButton {
    Q_OBJECT

public:
    TvhEditButton(TvhEditBtnType type, TvhEditBtns* bar);

    TvhEditBtnType BtnType() const { return FBtnType; }
    // The key code the same operation has elsewhere in the system.
    Global::Tklawisz Klawisz() const;
    // Standard buttons take their glyph resource, custom ones the bar's image of their index.
    void LoadImage();

private:
    TvhEditBtnType FBtnType;
    TvhEditBtns* FBar;
    bool FLoadImage = true;
};

// The bar's link: it refreshes the buttons when the data set opens, moves, changes or edits.
class TvhEditBtnsDataLink : public TDataLink {
public:
    explicit TvhEditBtnsDataLink(TvhEditBtns* bar) : FEditBtns(bar) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    TvhEditBtns* FEditBtns;
};

// Up to ten flat buttons for the standard row operations, reported through one event with the
// operation and its key code, enabled from the state of a data set.
class TvhEditBtns : public QFrame {
    Q_OBJECT

public:
    static constexpr TvhEditBtnsType DefaultButtons = EditBtnBit(ebtDodaj) | EditBtnBit(ebtPopraw) | EditBtnBit(ebtUsun);
    static const QString DefaultHints;

    explicit TvhEditBtns(QWidget* parent = nullptr);
    ~TvhEditBtns() override;

    TvhEditBtnsType Buttons() const { return FButtons; }
    void SetButtons(TvhEditBtnsType value);
    TvhEditBtnsType DisabledButtons() const { return FDisabledButtons; }
    void SetDisabledButtons(TvhEditBtnsType value);
    TvhEditBtnOrient Orientation() const { return FOrientation; }
    void SetOrientation(TvhEditBtnOrient value);
    bool AllowCustomWidth() const { return FAllowCustomWidth; }
    void SetAllowCustomWidth(bool value);
    bool AllowCustomHeight() const { return FAllowCustomHeight; }
    void SetAllowCustomHeight(bool value);
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* source);
    const QString& Hint() const { return FHint; }
    void SetHint(const QString& value);
    int Tag() const { return FTag; }
    void SetTag(int value);
    bool EnabledFromDataSet() const { return FEnabledFromDataSet; }
    void SetEnabledFromDataSet(bool value);
    bool TransactionReadOnly() const { return FTransactionReadOnly; }
    void SetTransactionReadOnly(bool value) { FTransactionReadOnly = value; }
    // Sets the bar's Enabled and, when the buttons do not follow the data set, every button's too.
    void SetEnabled(bool value);

    // The custom buttons' settings; the third button's enabled-when-F2 flag is named Custom4EnabledWhenF2.
    const QString& Custom1Hint() const { return FCustom[0].Hint; }
    void SetCustom1Hint(const QString& value) { SetCustomHint(0, value); }
    const QString& Custom2Hint() const { return FCustom[1].Hint; }
    void SetCustom2Hint(const QString& value) { SetCustomHint(1, value); }
    const QString& Custom3Hint() const { return FCustom[2].Hint; }
    void SetCustom3Hint(const QString& value) { SetCustomHint(2, value); }
    int Custom1ImageIndex() const { return FCustom[0].ImageNo; }
    void SetCustom1ImageIndex(int value) { SetCustomImageIndex(0, value); }
    int Custom2ImageIndex() const { return FCustom[1].ImageNo; }
    void SetCustom2ImageIndex(int value) { SetCustomImageIndex(1, value); }
    int Custom3ImageIndex() const { return FCustom[2].ImageNo; }
    void SetCustom3ImageIndex(int value) { SetCustomImageIndex(2, value); }
    int Custom1ButtonOrder() const { return FCustom[0].ButtonOrder; }
    void SetCustom1ButtonOrder(int value) { SetCustomButtonOrder(0, value); }
    int Custom2ButtonOrder() const { return FCustom[1].ButtonOrder; }
    void SetCustom2ButtonOrder(int value) { SetCustomButtonOrder(1, value); }
    int Custom3ButtonOrder() const { return FCustom[2].ButtonOrder; }
    void SetCustom3ButtonOrder(int value) { SetCustomButtonOrder(2, value); }
    bool Custom1EnabledWhenF2() const { return FCustom[0].EnabledWhenF2; }
    void SetCustom1EnabledWhenF2(bool value) { FCustom[0].EnabledWhenF2 = value; }
    bool Custom2EnabledWhenF2() const { return FCustom[1].EnabledWhenF2; }
    void SetCustom2EnabledWhenF2(bool value) { FCustom[1].EnabledWhenF2 = value; }
    bool Custom4EnabledWhenF2() const { return FCustom[2].EnabledWhenF2; }
    void SetCustom4EnabledWhenF2(bool value) { FCustom[2].EnabledWhenF2 = value; }
    bool Custom1EnabledWhenEmpty() const { return FCustom[0].EnabledWhenEmpty; }
    void SetCustom1EnabledWhenEmpty(bool value) { FCustom[0].EnabledWhenEmpty = value; }
    bool Custom2EnabledWhenEmpty() const { return FCustom[1].EnabledWhenEmpty; }
    void SetCustom2EnabledWhenEmpty(bool value) { FCustom[1].EnabledWhenEmpty = value; }
    bool Custom3EnabledWhenEmpty() const { return FCustom[2].EnabledWhenEmpty; }
    void SetCustom3EnabledWhenEmpty(bool value) { FCustom[2].EnabledWhenEmpty = value; }

    TvhPngImageList* ImageList() const { return FImageList; }
    void SetImageList(TvhPngImageList* value);

    TvhEditButton* GetButton(TvhEditBtnType AEditBtnType) const { return FBtnsTable.at(AEditBtnType); }
    int GetBtnCount() const;

    void ArrangeButtons();
    void RefreshButtons();

    TOnEditBtnClickEvent OnEditButtonClick;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TCustomButton {
        QString Hint;
        int ImageNo = -1;
        int ButtonOrder = 0;
        bool EnabledWhenF2 = false;
        bool EnabledWhenEmpty = true;
    };

    // Custom button c, from 0.
    void SetCustomHint(int c, const QString& value);
    void SetCustomImageIndex(int c, int value);
    void SetCustomButtonOrder(int c, int value);
    void ButtonClick(TvhEditButton* button);
    void ApplyHints();
    void PlaceButton(TvhEditButton* button, int& slot);
    bool Modifiable() const;

    std::unique_ptr<TvhEditBtnsDataLink> FDataLink;
    TvhEditBtnOrient FOrientation = eboHorizontal;
    TvhEditBtnsType FButtons = DefaultButtons;
    std::array<TvhEditButton*, EditBtnTypeCount> FBtnsTable{};
    QString FHint;
    bool FAllowCustomWidth = false;
    bool FAllowCustomHeight = false;
    TvhEditBtnsType FDisabledButtons = 0;
    bool FEnabledFromDataSet = true;
    std::array<TCustomButton, 3> FCustom{};
    QPointer<TvhPngImageList> FImageList;
    QMetaObject::Connection FImageChangeLink;
    bool FTransactionReadOnly = false;
    int FTag = 0;
    bool FArranging = false;
    QMetaObject::Connection FSourceDestroyed;
};

namespace vhEditBtnsState {
// A FIBPlus-style transaction that only reads.
bool IsReadOnlyTransaction(const TDataSet* dataSet);
} // namespace vhEditBtnsState
