#pragma once

#include "controls/buttons/vhSpeedButton.h"
#include "platform/data/DataSource.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TvhDbNavigator;

// The navigator's buttons in their order.
enum TNavigateBtn : uint8_t {
    nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh, nbApplyUpdates,
    nbCancelUpdates,
};
constexpr int NavigateBtnCount = 12;
using TButtonSet = uint16_t; // bit per TNavigateBtn
constexpr TButtonSet NavBit(TNavigateBtn button) { return TButtonSet(1u << button); }

using TNavClick = std::function<void(QObject* Sender, TNavigateBtn Button)>;

// One navigator button with its index.
class TNavButton : public TvhSpeedButton {
    Q_OBJECT

public:
    TNavButton(TNavigateBtn index, TvhDbNavigator* navigator);
    TNavigateBtn Index() const { return FIndex; }
    // The navigator has the focus and this is its focused button: it is drawn with a focus frame.
    bool ShowsFocus() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TNavigateBtn FIndex;
};

// The navigator's link: it passes the data set's changes on to the navigator.
class TvhNavDataLink : public TDataLink {
public:
    explicit TvhNavDataLink(TvhDbNavigator* navigator) : FNavigator(navigator) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void EditingChanged() override;

private:
    TvhDbNavigator* FNavigator;
};

// A navigator panel with twelve buttons, its own glyphs and hints, an optional delete confirmation,
// and the system's own query operations when the data set is a TvhQuery.
class TvhDbNavigator : public QFrame {
    Q_OBJECT

public:
    static constexpr TButtonSet DefaultVisibleButtons =
        NavBit(nbInsert) | NavBit(nbDelete) | NavBit(nbEdit) | NavBit(nbPost) | NavBit(nbCancel);
    static constexpr int MinBtnWidth = 20;
    static constexpr int MinBtnHeight = 18;

    explicit TvhDbNavigator(QWidget* parent = nullptr);
    ~TvhDbNavigator() override;

    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* source);
    TButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TButtonSet value);
    bool Flat() const { return FFlat; }
    void SetFlat(bool value);
    // The user's hints; an empty line keeps the default of its button.
    QStringList Hints() const { return FHints; }
    void SetHints(const QStringList& value);
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool value) { FConfirmDelete = value; }
    enum TBorderStyle : uint8_t { bsNone, bsSingle };
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    void SetEnabled(bool value);
    void SetFocusControlInsert(QWidget* control) { FFocusControlInsert = control; }
    void SetFocusControlEdit(QWidget* control) { FFocusControlEdit = control; }
    void SetFocusControlPost(QWidget* control) { FFocusControlPost = control; }

    TNavButton* Button(TNavigateBtn index) const { return FButtons.at(index); }
    int ButtonWidth() const { return FButtonWidth; }
    TNavigateBtn FocusedButton() const { return FFocusedButton; }
    static const QStringList& DefaultHints();

    // Runs the button's operation on the data set, then OnClick.
    void BtnClick(TNavigateBtn Index);
    void DataChanged();
    void EditingChanged();
    void ActiveChanged();

    TNavClick BeforeAction;
    TNavClick OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The mouse leaving a button repaints the navigator.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitButtons();
    void InitHints();
    void CalcMinSize(int& w, int& h) const;
    void SetSize();
    int Border() const { return FBorderStyle == bsSingle ? 4 : 0; }
    int VisibleCount() const;
    bool Aligned() const;
    void FocusAfter(QWidget* control);
    // A pressed button becomes the focused one; a navigator that is a tab stop takes the focus.
    void ButtonPressed(TNavigateBtn Index);
    void DisableAll();

    std::unique_ptr<TvhNavDataLink> FDataLink;
    TButtonSet FVisibleButtons = DefaultVisibleButtons;
    QStringList FHints;
    int FButtonWidth = 0;
    TNavigateBtn FFocusedButton = nbFirst;
    bool FConfirmDelete = false;
    bool FFlat = true;
    TBorderStyle FBorderStyle = bsSingle;
    bool FSizing = false;
    QPointer<QWidget> FFocusControlEdit;
    QPointer<QWidget> FFocusControlInsert;
    QPointer<QWidget> FFocusControlPost;
    std::array<TNavButton*, NavigateBtnCount> FButtons{};
    QMetaObject::Connection FSourceDestroyed;
};
