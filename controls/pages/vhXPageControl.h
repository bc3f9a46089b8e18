#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QTabBar>
#include <QTabWidget>

class TvhXPageControl;

// The tab strip of the page control: in the Windows-10 look it draws flat tabs of a fixed height, the
// selected one darker and the one under the mouse lighter than the rest. With several rows the tabs wrap
// onto as many rows as the control's width needs, each row stretched to the full width and the row of the
// selected tab next to the pages.
class TvhXTabBar : public QTabBar {
    Q_OBJECT

public:
    explicit TvhXTabBar(TvhXPageControl* AControl);

    // The tab under the mouse; -1 when none.
    int HotIndex() const { return FHotIndex; }
    // The fill of a tab: the selected one, the one under the mouse, any other.
    QColor TabColor(int AIndex) const;
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool AValue);
    // The rows the tabs take in the control's width; 1 on a single row.
    int RowCount() const;
    // The place of a tab, on its row when there are several; the tab at a point, -1 when none.
    QRect TabRect(int AIndex) const;
    int TabAt(const QPoint& APoint) const;
    // The tabs' widths together, as one row would need them.
    int TabsWidth() const;
    // The height of one row of tabs.
    int TabHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The tabs of each row, top row first as laid out before the selected row moves down.
    QList<QList<int>> Rows(int AWidth) const;
    int RowWidth() const;
    void SetHotIndex(int AIndex);
    void DrawTabWin10(QPainter& APainter, int AIndex) const;

    TvhXPageControl* FControl;
    int FHotIndex = -1;
    bool FMultiLine = false;
};

// The page control of the system; with the Windows-10 look its tabs are flat, in one row, 24 pixels
// high, in "Segoe UI" 10, and its pages use 4 more pixels on each side.
class TvhXPageControl : public QTabWidget {
    Q_OBJECT

public:
    // The look new page controls take; the program's style sets it.
    static inline bool DefaultWin10Look = false;

    explicit TvhXPageControl(QWidget* AParent = nullptr);

    bool Win10Look() const { return FWin10Look; }
    void SetWin10Look(bool Value);
    QColor Win10BrushColor() const { return FWin10BrushColor; }
    void SetWin10BrushColor(const QColor& Value) { FWin10BrushColor = Value; }
    int Win10TabHeight() const { return FWin10TabHeight; }
    void SetWin10TabHeight(int Value);
    // The page under the mouse in the look; null when none.
    QWidget* HotTab() const;
    // The page whose tab holds the point (in the control's coordinates); null when none.
    QWidget* GetTabSheetAt(const QPoint& aP) const;
    // Tabs in several rows when one row is too narrow for them.
    bool MultiLine() const { return FTabBar->MultiLine(); }
    void SetMultiLine(bool Value) { FTabBar->SetMultiLine(Value); }
    int RowCount() const { return FTabBar->RowCount(); }
    int TabsWidth() const { return FTabBar->TabsWidth(); }
    int TabHeight() const { return FTabBar->TabHeight(); }
    TvhXTabBar* XTabBar() const { return FTabBar; }

protected:
    bool event(QEvent* event) override;

private:
    void ApplyParentLook();

    TvhXTabBar* FTabBar;
    bool FWin10Look = false;
    QColor FWin10BrushColor;
    int FWin10TabHeight = 24;
};
