#pragma once

#include "controls/lists/SPSysFrameButton.h"
#include "controls/lists/SlownikServices.h"

#include <QAction>
#include <QFrame>
#include <QKeySequence>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QMenu;

// The kinds of dictionary action, in menu order.
enum TSlowBtnType { btDictionary, btClear, btShow, btSetDefault, btCustom, btF3, btF5, btCtrlP };
constexpr int SlowBtnTypeCount = 8;

class TSlowBtns {
public:
    constexpr TSlowBtns() = default;
    constexpr TSlowBtns(std::initializer_list<TSlowBtnType> kinds)
    {
        for (TSlowBtnType kind : kinds)
            FBits |= Bit(kind);
    }
    constexpr bool Contains(TSlowBtnType kind) const { return (FBits & Bit(kind)) != 0; }
    constexpr TSlowBtns& Include(TSlowBtnType kind)
    {
        FBits |= Bit(kind);
        return *this;
    }
    constexpr TSlowBtns operator+(TSlowBtns other) const
    {
        TSlowBtns sum;
        sum.FBits = FBits | other.FBits;
        return sum;
    }
    constexpr bool operator==(const TSlowBtns&) const = default;

private:
    static constexpr uint8_t Bit(TSlowBtnType kind) { return uint8_t(1u << unsigned(kind)); }
    uint8_t FBits = 0;
};

// The standard captions of the actions.
class TSlowBtnStandardCaptions {
public:
    QString Dictionary = QStringLiteral("Wybierz");
    QString Clear = QStringLiteral("Wyczyść");
    QString Show = QStringLiteral("Pokaż");
    QString SetDefault = QStringLiteral("Ustaw wartość domyślną");
    QString F3 = QStringLiteral("Dodaj");
    QString F5 = QStringLiteral("Popraw");
    QString CtrlP = QStringLiteral("Pokaż pozycje");
};

// The arrow of the dictionary button.
class TSlowSpecBtn : public TSPSysFrameButton {
    Q_OBJECT

public:
    using TSPSysFrameButton::TSPSysFrameButton;
};

// One action of the dictionary button's menu.
class TSlowSpecMenuItem : public QAction {
    Q_OBJECT

public:
    TSlowSpecMenuItem(TSlowBtnType type, QObject* parent) : QAction(parent), btnType(type) {}
    TSlowBtnType btnType;
};

// The small button at the right of a field whose value comes from a dictionary: one arrow and a menu of the
// offered actions. With the choose action alone the arrow runs it at once; otherwise it opens the menu.
// The actions also answer keys pressed in the field (ProcessKeyDown).
class TSlownikBtn : public QFrame {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* sender)>;

    explicit TSlownikBtn(QWidget* parent = nullptr);
    ~TSlownikBtn() override;

    TSlowBtns SlowButtons() const { return FSlowButtons; }
    virtual void SetSlowButtons(TSlowBtns value);
    // The button's own enabled state; the panel itself stays enabled.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    TSlowBtns DisabledButtons() const { return FDisabledButtons; }
    void SetDisabledButtons(TSlowBtns value);
    // Some offered kind's menu item is enabled.
    bool AnyButtonEnabled() const;
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool) {}
    QString Hint() const { return {}; }
    void SetHint(const QString&) {}
    QString CustomItemCaption() const { return FCustomItemCaption; }
    void SetCustomItemCaption(const QString& value);
    QKeySequence CustomItemShortCut() const { return FCustomItemShortCut; }
    void SetCustomItemShortCut(const QKeySequence& value);
    void SetFont(const QFont& font);
    TSlowBtnStandardCaptions& StandardCaptions() { return *FStandardCaptions; }
    // Takes changed standard captions into the menu.
    void UpdateMenu();

    virtual QKeySequence GetDefaultShortCut(TSlowBtnType kind) const;
    virtual QString GetButtonCaption(TSlowBtnType kind) const;

    // Runs every offered, enabled kind whose shortcut is this key, in kind order.
    void ProcessKeyDown(int key, Qt::KeyboardModifiers shift);

    TSlowSpecBtn* Arrow() const { return FContent; }
    QMenu* Popup() const { return FPopup; }
    TSlowSpecMenuItem* PopItem(TSlowBtnType kind) const { return FPopItems[kind]; }
    int HeightFromFont() const { return FHeightFromFont; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDictionaryBtnClick;
    TNotifyEvent OnClearBtnClick;
    TNotifyEvent OnShowBtnClick;
    TNotifyEvent OnSetDefaultBtnClick;
    TNotifyEvent OnCustomBtnClick;
    TNotifyEvent OnF3BtnClick;
    TNotifyEvent OnF5BtnClick;
    TNotifyEvent OnCtrlPBtnClick;

    QSize sizeHint() const override { return {20, FHeightFromFont}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MainClick();
    void Dispatch(TSlowBtnType kind);
    void UpdateArrowEnabled();
    void Relayout();
    void PlaceArrow();

    TSlowBtns FSlowButtons{btDictionary};
    bool FWinXpThemed = false;
    bool FAutoSize = false;
    TSlowSpecBtn* FContent = nullptr;
    QFrame* FBorder = nullptr;
    QMenu* FPopup = nullptr;
    std::array<TSlowSpecMenuItem*, SlowBtnTypeCount> FPopItems{};
    QString FCustomItemCaption;
    QKeySequence FCustomItemShortCut;
    int FHeightFromFont = 23;
    bool FEnabled = true;
    bool FReadOnly = false;
    TSlowBtns FDisabledButtons;
    std::unique_ptr<TSlowBtnStandardCaptions> FStandardCaptions;
    bool FLayingOut = false;
};

// The dictionary button bound to a dictionary service: it offers what the service can do.
class TSlownikDictionaryBtn : public TSlownikBtn {
    Q_OBJECT

public:
    using TSlownikBtn::TSlownikBtn;

    IDictionaryServiceRef DictionaryService() const { return fDictionaryService; }
    void SetDictionaryService(const IDictionaryServiceRef& service);
    // Takes the kinds set so far as the ones the form gave.
    void Loaded() { fLoadedBtns = SlowButtons(); }

private:
    IDictionaryServiceRef fDictionaryService;
    TSlowBtns fLoadedBtns{btDictionary};
};
