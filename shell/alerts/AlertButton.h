#pragma once

#include "controls/buttons/vhSpeedButton.h"
#include "platform/rtl/DateTime.h"

#include <QCheckBox>
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QTextBrowser>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QTimer;
class TAlertButton;

// Whether stacked balloons move down or up, and where the alert window opens against the mouse.
enum TPopKind { pkDown, pkUp };

// The browser of an alert: shows the alert's page, loads nothing from outside and follows no link.
class TAlertBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TAlertBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

// A strip of controls added in order.
class TNavigationPanel : public QFrame {
    Q_OBJECT
public:
    explicit TNavigationPanel(QWidget* parent, Qt::Orientation orientation = Qt::Horizontal);
    const QList<QWidget*>& ControlList() const { return fControlList; }
    int AddButton(QAction* aAction);
    int AddButton(TvhSpeedButton* aButton);
    int AddLabel(const QString& aText);
    int AddImage(const QPixmap& aPng);
    virtual int AddControl(QWidget* aControl, Qt::Alignment aAlign = Qt::AlignLeft);

private:
    QList<QWidget*> fControlList;
};

// A layer over the browser that draws nothing and takes its mouse input.
class TPanelTransparent : public QWidget {
    Q_OBJECT
public:
    explicit TPanelTransparent(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override {}
};

// The list of alert panels; its scroll bars stay hidden.
class TAlertScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TAlertScrollBox(QWidget* parent);
    QWidget* Content() const { return widget(); }
    bool IgnoreChildWheel() const { return fIgnoreChildWheel; }
    void SetIgnoreChildWheel(bool value) { fIgnoreChildWheel = value; }

protected:
    // A turn without Shift, Ctrl or Alt scrolls by its delta; with one of them it is left to others.
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool fIgnoreChildWheel = false;
};

// The balloon of one alert.
struct TAlertBalloonHint {
    QString Title;
    QString Description;
    QPixmap Picture;
    int HideAfter = 5000;
    bool Showing = false;
};

// One alert: a left strip with a check box and the icon, the alert's page, and a bottom strip with the sender,
// the workstation and a "..." button while expanded.
class TAlertPanel : public QFrame {
    Q_OBJECT
public:
    // With aAlertButton the panel's mouse input goes to the button.
    TAlertPanel(QWidget* AOwner, TAlertButton* aAlertButton);

    bool WebBrowserSuccessfullyCreated() const { return fWebBrowserSuccessfullyCreated; }
    bool Checked() const { return fNavPanelCheckBox->isChecked(); }
    void SetChecked(bool value) { fNavPanelCheckBox->setChecked(value); }
    int HeightCollapsed() const { return fHeightCollapsed; }
    void SetHeightCollapsed(int value) { fHeightCollapsed = value; }
    int HeightExpanded() const { return fHeightExpanded; }
    void SetHeightExpanded(int value) { fHeightExpanded = value; }
    bool Collapsed() const { return fCollapsed; }
    void SetCollapsed(bool value);
    bool Collapse();
    bool Expand();
    const QString& AlertText() const { return fAlertText; }
    void SetAlertText(const QString& value);
    const QString& AlertTitle() const { return fAlertTitle; }
    void SetAlertTitle(const QString& value);
    QColor TitleFontColor() const { return fTitleFontColor; }
    void SetTitleFontColor(const QColor& value);
    int TitleFontSize() const { return fTitleFontSize; }
    void SetTitleFontSize(int value);
    const QString& TitleFontFamily() const { return fTitleFontFamily; }
    void SetTitleFontFamily(const QString& value);
    QColor TextFontColor() const { return fTextFontColor; }
    void SetTextFontColor(const QColor& value);
    int TextFontSize() const { return fTextFontSize; }
    void SetTextFontSize(int value);
    const QString& TextFontFamily() const { return fTextFontFamily; }
    void SetTextFontFamily(const QString& value);
    QColor BackgroundColor() const { return fBackgroundColor; }
    void SetBackgroundColor(const QColor& value);
    int BalloonHintHideAfter() const { return fBalloonHintHideAfter; }
    void SetBalloonHintHideAfter(int value);
    int DateTableWidth() const { return fDateTableWidth; }
    void SetDateTableWidth(int value);
    TDateTime DateTime() const { return fDateTime; }
    void SetDateTime(TDateTime value);
    bool WasRead() const { return fWasRead; }
    void SetWasRead(bool value);
    // The field alone, without telling the button.
    void SetWasReadField(bool value) { fWasRead = value; }
    const QString& RawHTML() const { return fRawHTML; }
    void SetRawHTML(const QString& value);
    bool HeightWasSet() const { return fHeightWasSet; }
    void SetHeightWasSet(bool value) { fHeightWasSet = value; }
    TAlertButton* AlertButton() const { return fAlertButton; }
    TAlertBalloonHint& BalloonHint() { return fBalloonHint; }
    void SetBalloonHintBitmap(const QPixmap& value);
    TNavigationPanel* NavigationPanel() const { return fNavigationPanel; }
    TNavigationPanel* NavigationPanelBrowser() const { return fNavigationPanelBrowser; }
    QWidget* MessagePanel() const { return fMessagePanel; }
    TPanelTransparent* TransparentPanel() const { return fTransparentPanel; }
    TAlertBrowser* WebBrowser() const { return fWebBrowser; }
    QCheckBox* NavigationPanelCheckBox() const { return fNavPanelCheckBox; }
    TvhSpeedButton* NavigationBrowserPanelButton() const { return fNavBrowserPanelButton; }
    // The ALERTUZYT id of the panel's row.
    int32_t Tag = 0;

    std::function<void(TAlertPanel*)> OnCollapse;
    std::function<void(TAlertPanel*)> OnExpand;
    std::function<void(TAlertPanel*)> OnAlertCheckBoxClick;

    virtual QString GetBalloonDescription() const;
    virtual void RefreshHtml(bool aForce);
    virtual void BuildHtml();
    static void LoadHtmlIntoBrowser(QTextBrowser* aBrowser, const QString& aHtml);
    // At the browser's width: the height of the whole page and of what the row adds around its browser's page.
    int PageHeight() const;
    int FrameHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int fHeightCollapsed = 56;
    int fHeightExpanded = 100;
    QString fAlertTitle;
    QString fRawHTML;
    QColor fTitleFontColor = QColor(88, 88, 88);
    QString fAlertText;
    bool fCollapsed = false;
    QString fTitleFontFamily = QStringLiteral("Calibri");
    QColor fTextFontColor = QColor(88, 88, 88);
    int fTitleFontSize = 13;
    QString fTextFontFamily = QStringLiteral("Arial");
    int fTextFontSize = 10;
    QWidget* fMessagePanel = nullptr;
    TAlertBrowser* fWebBrowser = nullptr;
    TPanelTransparent* fTransparentPanel = nullptr;
    TNavigationPanel* fNavigationPanel = nullptr;
    TAlertBalloonHint fBalloonHint;
    bool fRawHTMLChanged = false;
    QColor fBackgroundColor = Qt::white;
    bool fWasRead = false;
    TAlertButton* fAlertButton = nullptr;
    TNavigationPanel* fNavigationPanelBrowser = nullptr;
    int fBallonHintDescriptionCutting = 45;
    QCheckBox* fNavPanelCheckBox = nullptr;
    TvhSpeedButton* fNavBrowserPanelButton = nullptr;
    TDateTime fDateTime;
    bool fHeightWasSet = false;
    int fDateTableWidth = 64;
    bool fWebBrowserSuccessfullyCreated = false;
    int fBalloonHintHideAfter = 5000;
};

// The alert button of the main window's toolbar: two glyphs (unread alerts or not), flashing while unread
// alerts wait, balloons for new alerts, and on a click the alert window with the list of alert panels.
class TAlertButton : public TvhSpeedButton {
    Q_OBJECT
public:
    explicit TAlertButton(QWidget* AOwner = nullptr);
    ~TAlertButton() override;

    // The new panel, null when the button is full; a panel whose browser failed comes back unlisted and hidden.
    TAlertPanel* AddAlert(const QString& aTitle, const QString& aText, TDateTime aDateTime, bool aShowBalloon);
    int RemoveAlert(TAlertPanel* wAlertPanel);
    void Clear();
    bool CollapseAll();
    TAlertPanel* ExpandedAlert() const;
    int UnreadAlertsCount() const;
    static TAlertPanel* TryToFindAlertPanel(QObject* aSender);
    void HideAllBalloonHints();
    void LoadGlyph();
    void ShowAlertForm();
    void ShowBalloonHint(TAlertPanel* aBasedAlert);
    int CalcFormHeight() const;
    // A panel's page was loaded: its browser shows no scroll bars.
    static void vhOnComplete(QTextBrowser* ASender);
    void MeasurePanels();

    QWidget* AlertForm() const { return fAlertForm.get(); }
    TNavigationPanel* TitlePanel() const { return fTitlePanel; }
    TNavigationPanel* NavigationPanel() const { return fNavigationPanel; }
    TAlertScrollBox* MessagesBox() const { return fMessagesBox; }
    QWidget* MainPanel() const { return fMainPanel; }
    QTimer* GlyphFlashingTimer() const { return fGlyphFlashingTimer; }
    QTimer* BallonHintTimer() const { return fBalloonHintTimer; }
    const QList<TAlertPanel*>& AlertPanels() const { return fAlertPanels; }
    bool UnreadAlertExists() const { return fUnreadAlertExists; }
    void SetUnreadAlertExists(bool value);
    const QPixmap& GlyphAlert() const { return fGlyphAlert; }
    void SetGlyphAlert(const QPixmap& value);
    const QPixmap& GlyphNonAlert() const { return fGlyphNonAlert; }
    void SetGlyphNonAlert(const QPixmap& value);
    bool CurrentGlyphAlert() const { return fCurrentGlyphAlert; }
    bool GlyphFlashing() const { return fGlyphFlashing; }
    void SetGlyphFlashing(bool value);
    TAlertPanel* ActiveAlert() const { return fActiveAlert; }
    bool OldIE() const { return fOldIE; }
    int MaxCount() const { return fMaxCount; }
    void SetMaxCount(int value);
    TPopKind PopKind() const { return fPopKind; }
    void SetPopKind(TPopKind value) { fPopKind = value; }
    QPoint BallonHintStartPoint() const { return fBallonHintStartPoint; }
    void SetBallonHintStartPoint(const QPoint& value) { fBallonHintStartPoint = value; }
    const QList<TAlertPanel*>& BalloonHintsToShow() const { return fBalloonHintToShow; }

    std::function<void(TAlertPanel*)> OnAlertClick;
    std::function<void(TAlertPanel*)> OnAlertDblClick;
    std::function<void(TvhSpeedButton*)> OnAlertPopUpButtonClick;

    // Handlers of the panels' parts.
    void AlertClick(TAlertPanel* aPanel);
    void AlertDblClick(TAlertPanel* aPanel);
    void AlertMouseEnter(TAlertPanel* aPanel);
    void AlertMouseLeave(TAlertPanel* aPanel);
    void AlertPopUpButtonClick(TvhSpeedButton* aButton);
    // Shows the queued balloons while a window of the program is in the foreground.
    void BalloonHintTimerTick();

private:
    void ExpandOnly(TAlertPanel* aPanel);
    void PlaceForm();
    QString NextPanelName() const;

    bool fCurrentGlyphAlert = false;
    QPixmap fGlyphAlert;
    QPixmap fGlyphNonAlert;
    bool fUnreadAlertExists = false;
    QList<TAlertPanel*> fBalloonHintToShow;
    std::unique_ptr<QFrame> fAlertForm;
    QFrame* fMainPanel = nullptr;
    TAlertScrollBox* fMessagesBox = nullptr;
    QList<TAlertPanel*> fAlertPanels;
    QTimer* fBalloonHintTimer = nullptr;
    bool fGlyphFlashing = false;
    QTimer* fGlyphFlashingTimer = nullptr;
    TNavigationPanel* fTitlePanel = nullptr;
    TNavigationPanel* fNavigationPanel = nullptr;
    QPointer<TAlertPanel> fActiveAlert;
    QLabel* fErrorLabel = nullptr;
    bool fOldIE = false;
    int fMaxCount = 15;
    TPopKind fPopKind = pkUp;
    QPoint fBallonHintStartPoint{-1, -1};
};
