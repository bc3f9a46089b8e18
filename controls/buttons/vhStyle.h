#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// The program's style: whether the flat Windows-10 look is on. One style object lives at a time (made
// by the main window at start); switching the look spreads it to the defaults of the control classes,
// so controls made afterwards take it while existing ones keep theirs.
class TvhStyle : public QObject {
    Q_OBJECT

public:
    // Makes the style of the class, replacing an earlier one, and switches it to the configured look.
    template <class TStyle = TvhStyle>
    static TStyle* Create(QWidget* AMnu)
    {
        auto* style = new TStyle(AMnu);
        Install(style);
        style->SetWin10Look(style->ConfiguredWin10Look());
        return style;
    }
    // The style object, or null when none was made.
    static TvhStyle* Instance();

    bool Win10Look() const { return fWin10Look; }
    // A change is stored; switching on prepares the main window first; either way the defaults follow.
    void SetWin10Look(bool Value);

    virtual void PrepareWin10Main();
    virtual void PrepareWin10Panel();
    // Writes the look into the defaults of every control class that can take it.
    virtual void SpreadWin10Look();
    // The look the program is configured for: the classic one here.
    virtual bool ConfiguredWin10Look() const;

protected:
    explicit TvhStyle(QWidget* AMnu);

    QPointer<QWidget> fMnu; // the main form, not owned
    bool fWin10Look = false;

private:
    static void Install(TvhStyle* AStyle);
};

// The style's look; false without a style.
bool StyleIsWin10Look();
// "Segoe UI" when the font is installed, else "MS Sans Serif".
QString DefaultFontName();
