#pragma once

#include <QPointer>
#include <QWidget>

class TTransparentDragDockObject;

// A borderless, always-on-top rectangle in the highlight colour at opacity 100/255 that lets the mouse
// through: the preview of where a dragged window or control would go.
class TTransparentForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int AlphaBlendValue = 100;

    explicit TTransparentForm(QWidget* aOwner = nullptr);

protected:
    virtual void ApplyTransparency();
};

// The preview of a dock drag; each of its moves updates the drag's indicator.
class TDockTransparentForm : public TTransparentForm {
    Q_OBJECT

public:
    using TTransparentForm::TTransparentForm;

    TTransparentDragDockObject* DragDockObject() const { return fDragDockObject; }
    void SetDragDockObject(TTransparentDragDockObject* aDrag) { fDragDockObject = aDrag; }
    QWidget* LastOverControl() const { return fLastOverControl; }
    void SetLastOverControl(QWidget* aControl) { fLastOverControl = aControl; }

protected:
    void moveEvent(QMoveEvent* aEvent) override;

private:
    QPointer<TTransparentDragDockObject> fDragDockObject;
    QPointer<QWidget> fLastOverControl;
};
