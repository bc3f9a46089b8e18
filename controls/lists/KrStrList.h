#pragma once

#include "platform/rtl/Object.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// One line of a TStrList.
class TStrObj : public TObject {
public:
    explicit TStrObj(QString AStr) : FStr(std::move(AStr)) {}
    const QString& Str() const { return FStr; }

private:
    QString FStr;
};

// A growing list of text lines, optionally numbered, that tells its owner of every change and saves
// itself as lines ended by CR LF.
class TStrList {
public:
    using TNotifyEvent = std::function<void(TStrList* sender)>;

    int Count() const { return int(FItems.size()); }
    // Appends AStr, with numbering as "<number>: AStr" under the next number.
    void AddStr(const QString& AStr);
    // Replaces the last line, numbered with the current number; an empty list raises EListError.
    void SetLastLine(const QString& AStr);
    void SetLastLineWithRefresh(const QString& AStr);
    // A bad index raises EListError.
    QString GetStr(int AIndex) const;
    // Frees every line and restarts the numbering.
    void Clear();
    // Creates (overwrites) the file with the lines; a file that cannot be written keeps its old content.
    void SaveToFile(const QString& AFileName) const;
    // Every line in UTF-8 followed by CR LF, in one write, without a byte-order mark.
    void SaveToStream(QIODevice& AStream) const;

    bool AddWithLineNumber() const { return FAddWithLineNumber; }
    void SetAddWithLineNumber(bool value) { FAddWithLineNumber = value; }
    TNotifyEvent OnChange;

private:
    void Changed();
    void CheckIndex(int AIndex) const;
    QByteArray Bytes() const;

    std::vector<std::unique_ptr<TStrObj>> FItems;
    bool FAddWithLineNumber = false;
    int FLineNumber = 0;
};

// A panel that shows the newest lines of a growing text (a log) that fit inside its frame, oldest of
// them first. It measures its frame and line height when the lines change, not when it is resized.
class TKrStrList : public QWidget {
    Q_OBJECT

public:
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    enum TBorderStyle { bsNone, bsSingle };

    explicit TKrStrList(QWidget* parent = nullptr);
    ~TKrStrList() override;

    TStrList* Lines() const { return FLines.get(); }
    bool AddWithLineNumber() const { return FAddWithLineNumber; }
    void SetAddWithLineNumber(bool value);

    QRect InsideRect() const { return FInsideRect; }
    int LineHi() const { return FLineHi; }

    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);

    using TNotifyEvent = std::function<void(TKrStrList* sender)>;
    using TMouseEvent = std::function<void(TKrStrList* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
    using TMouseMoveEvent = std::function<void(TKrStrList* sender, Qt::KeyboardModifiers shift, int x, int y)>;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The lines changed: measure the frame and the line height again and repaint the lines at once.
    void Refresh();
    // The width of the single border on each side.
    int BorderEdge() const { return FBorderStyle == bsNone ? 0 : 2; }
    void PaintPanel(QPainter& canvas) const;

    std::unique_ptr<TStrList> FLines;
    QRect FInsideRect;
    int FLineHi = 0;
    bool FAddWithLineNumber = true;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvLowered;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    QColor FColor;
};
