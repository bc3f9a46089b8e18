#pragma once

#include <QColor>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <vector>

// The tree view of the framework. With the flat Windows-10 look it draws its rows itself: a hot row under
// the mouse, a light selection, the node image left of the text and expander icons from the image
// repository. Without the look it is the plain platform tree view.
class TvhTreeView : public QTreeWidget {
    Q_OBJECT

public:
    // The look new controls of the class take; the program's style sets it.
    static inline bool DefaultWin10Look = false;

    // The data role holding a node's index into the control's image list.
    static constexpr int ImageIndexRole = Qt::UserRole + 1;
    using TCustomDrawItemEvent = std::function<void(TvhTreeView* sender, QTreeWidgetItem* node, QPainter& canvas)>;

    explicit TvhTreeView(QWidget* parent = nullptr);
    ~TvhTreeView() override;

    QTreeWidgetItem* HotNode() const { return fHotNode; }
    void SetHotNode(QTreeWidgetItem* node);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& colour);
    bool Win10Look() const { return fWin10Look; }
    void SetWin10Look(bool value);
    int NodeHeight() const { return fNodeHeight; }
    QTreeWidgetItem* LastSelectedNode() const { return fLastSelectedNode; }
    bool AutoExpand() const { return FAutoExpand; }
    void SetAutoExpand(bool value)
    {
        FAutoExpand = value;
        FAutoExpandSettled = true;
    }
    // A read-only tree lets nobody edit the captions of its nodes.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // Milliseconds between a change of the selected node and OnChange; changes within it fire once.
    int ChangeDelay() const { return FChangeTimer.interval(); }
    void SetChangeDelay(int value) { FChangeTimer.setInterval(std::max(0, value)); }

    // The control's image list; every image has the list's width.
    void SetImages(const std::vector<QPixmap>& images);
    int ImageWidth() const;
    // The image at an ImageIndexRole value; null outside the list.
    QPixmap Image(const QVariant& index) const;

    // Draws the node's image left of the text rectangle and, for a node with children, its expander.
    void DrawImageAndExpander(QPainter& canvas, const QRect& textRect, bool hot, QTreeWidgetItem* node);
    // Where the look puts a node's text, image and expander.
    QRect TextRect(QTreeWidgetItem* node) const;
    QRect ImageRect(const QRect& textRect) const;
    QRect ExpanderRect(const QRect& imageRect, const QRect& rowRect) const;

    TCustomDrawItemEvent OnCustomDrawItem;
    TCustomDrawItemEvent OnAdvancedCustomDrawItem;
    std::function<void(TvhTreeView* sender, QTreeWidgetItem* node)> OnChange;

    static const QColor BackgroundColor;
    static const QColor TextColor;
    static const QColor SelectedColor;
    static const QColor SelectedHotColor;
    static const QColor HotColor;
    static const QColor ExpanderColor;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void DrawItem(QPainter& painter, const QStyleOptionViewItem& option, QTreeWidgetItem* node);
    QRect RowRect(QTreeWidgetItem* node) const;
    // True for a point on the row beside the text and the expander.
    bool BesideText(QTreeWidgetItem* node, const QPoint& pos) const;
    void ApplyColor();

    QTreeWidgetItem* fHotNode = nullptr;
    int fNodeHeight = 0;
    bool fWin10Look = false;
    QTreeWidgetItem* fLastSelectedNode = nullptr;
    QColor FColor = Qt::white;
    std::vector<QPixmap> FImages;
    bool FAutoExpand = false;
    bool FAutoExpandSettled = false;
    bool FReadOnly = false;
    QTimer FChangeTimer;
};
