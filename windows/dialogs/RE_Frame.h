#pragma once

#include <QFrame>

class QLabel;

// The base of the frames that dialogs stack one per value: a name label with a line beside it, closed on
// the right by a short upright line.
class TreFrame : public QFrame {
    Q_OBJECT

public:
    explicit TreFrame(QWidget* AOwner = nullptr);

    QFrame* bev = nullptr;
    QLabel* L_Nazwa = nullptr;
    QFrame* B_Right = nullptr;
    bool WebMode() const { return FWebMode; }
    int OriginalWidth() const { return FOriginalWidth; }

    // The line starts after the name label.
    virtual void AlignHeader();
    // Enables or disables every control of the frame.
    void SetEnabledFrame(bool aEnabled);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The upright line stands at the right end of the header line.
    void PlaceRightBevel();

private:
    bool FWebMode = false;
    int FOriginalWidth = 0;
};
