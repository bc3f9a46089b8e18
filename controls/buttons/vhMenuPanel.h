#pragma once

#include "controls/buttons/vhSpeedButton.h"

#include <QFrame>

// A narrow separator of a menu bar.
class TvhSpaceBar : public QFrame {
    Q_OBJECT

public:
    // The look new controls of the class take; the program's style sets it.
    static inline bool DefaultWin10Look = false;

    explicit TvhSpaceBar(QWidget* parent = nullptr);

    int MenuOrder() const { return FMenuOrder; }
    void SetMenuOrder(int order) { FMenuOrder = order; }
    bool Win10Look() const { return fWin10Look; }
    void SetWin10Look(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FMenuOrder = 0;
    bool fWin10Look;
};

// A flat button of a menu bar with a PNG image.
class TvhMenuFlatButton : public TvhPngSpeedButton {
    Q_OBJECT

public:
    // The look new controls of the class take; the program's style sets it.
    static inline bool DefaultWin10Look = false;

    explicit TvhMenuFlatButton(QWidget* parent = nullptr);

    int MenuOrder() const { return FMenuOrder; }
    void SetMenuOrder(int order) { FMenuOrder = order; }
    bool Win10Look() const { return TvhSpeedButton::Win10Look(); }
    void SetWin10Look(bool value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FMenuOrder = 0;
};

// A menu bar: lines up its buttons, separators and nested menu panels by their MenuOrder, from the left
// for positive orders (1 to 100) and from the right for negative ones (-1 to -100).
class TvhMenuPanel : public QFrame {
    Q_OBJECT

public:
    // The look new controls of the class take; the program's style sets it.
    static inline bool DefaultWin10Look = false;

    explicit TvhMenuPanel(QWidget* parent = nullptr);

    int MenuOrder() const { return FMenuOrder; }
    void SetMenuOrder(int order) { FMenuOrder = order; }
    bool MenuOrderSet() const { return FMenuOrderSet; }
    void SetMenuOrderSet(bool value);
    bool Win10Look() const { return fWin10Look; }
    void SetWin10Look(bool value);

    virtual int DefaultHeight() const;
    virtual int DefaultHeight(bool win10Look) const;

    // Lines the children up; nothing happens unless every child is a button, separator or menu panel.
    void ArrangeMenu();
    // The width a nested panel keeps when its parent lines it up; 0: it fits its children.
    int FixedMenuWidth() const { return FFixedMenuWidth; }
    void SetFixedMenuWidth(int width) { FFixedMenuWidth = width; }
    // The width the children that ArrangeMenu places take side by side.
    int MenuItemsWidth() const;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeContainer(int start, int top, bool autoWidth);

    int FMenuOrder = 0;
    bool FMenuOrderSet = false;
    bool fWin10Look;
    int FFixedMenuWidth = 0;
};
