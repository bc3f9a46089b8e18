#pragma once

#include "platform/rtl/DateTime.h"

#include <QAction>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QTimer;
class TAlertButton;
class TAlertPanel;
class QTextBrowser;
class TPanelTransparent;
class TfIkonyMgn;
class TvhTransaction;

// One recipient row of an alert as GetAlertUzytList reads it.
class TAlertUzyt {
public:
    int32_t IdAlertUzyt = 0;
    int32_t IdAlert = 0;
    TDateTime Date;
    int32_t Type = 0;
    int32_t Priority = 0;
    QString Title;
    // The alert's text with every markup tag replaced by one blank.
    QString Text;
    int32_t ResponseType = 0;
    int32_t State = 0;
};

// The rows read, in order; owns them.
class TAlertUzytList {
public:
    std::vector<std::unique_ptr<TAlertUzyt>> Items;
    void Add(std::unique_ptr<TAlertUzyt> aItem) { Items.push_back(std::move(aItem)); }
};

// Reception channels of a recipient row.
enum : int32_t { rtProgram = 0, rtEmail = 1, rtSms = 2, rtMorvel = 3 };

// Delivery states of a recipient row; an archived row holds its own id, read back as asArchived.
enum : int32_t { asNew = 0, asShown = 1, asRead = 2, asArchived = 3, asFailed = 4 };

// The program's side of the alerts of the company database: posting through the database procedure,
// reading recipient rows, writing their states and sending the pending SMS rows.
class TAlerts {
public:
    TAlerts() = default;
    TAlerts(const TAlerts&) = delete;
    TAlerts& operator=(const TAlerts&) = delete;

    // Posts one alert through POSTALERT; the new alert's id, 0 when none. Without aTransaction the work is
    // done and committed in an own transaction; a caller's transaction is neither committed nor rolled back.
    int32_t PostAlert(int32_t aID_AlertKonf, const QString& aText, const QString& aIDName, int32_t aID_ShowGoto,
                      int32_t aId_UserInitiator, int32_t aId_CompInitiator, const QString& aId_UserRecipent,
                      int32_t aId_MscSprz, int32_t aId_MscZak, int32_t aId_Mag, int32_t aId_MscWystDok,
                      int32_t aId_Wydzial, TvhTransaction* aTransaction, const QString& aForceReceptionType);
    bool CanPostAlert(int32_t aID_AlertKonf);

    // The rows whose state is one of aStateList (integers separated by ",") of workstation aId_Comp when
    // it is not 0, else of user aId_User.
    std::unique_ptr<TAlertUzytList> GetAlertUzytList(int32_t aId_User, int32_t aId_Comp, const QString& aStateList);
    int32_t GetAlertUzytStatus(int32_t aId_AlertUzyt);
    int32_t GetId_AlertKonf(int32_t aId_AlertUzyt);
    void GetShowGotoInfo(int32_t aIdAlertUzyt, QString& aIdName, int32_t& aId);
    QString GetUserName(int32_t aId);
    QString GetComputerName(int32_t aId);
    QString GetUserGroupName(int32_t aId);
    // The alert's page in the look of a fresh panel; empty when the alert does not exist.
    QString GetAlertHtml(int32_t aId_Alert);
    static QString ReceptionTypeToString(int32_t aReceptionType);

    // Writes state 1, 2, 3 (archive: the row's own id) or 4; an archived row never changes again.
    void SetAlertUzytStatus(int32_t aId_AlertUzyt, int32_t aStatus, TvhTransaction* aTransaction);
    // With a panel on the button the change goes through the panel, in an own transaction.
    void SetRead(int32_t aId_AlertUzyt, TvhTransaction* aTransaction);
    void SetUnread(int32_t aId_AlertUzyt, TvhTransaction* aTransaction);
    // The panel also leaves the button.
    void SetArchive(int32_t aId_AlertUzyt, TvhTransaction* aTransaction);
    void SetRead(TAlertPanel* aPanel);
    void SetUnread(TAlertPanel* aPanel);
    void SetArchive(TAlertPanel* aPanel);

    // Hands the engine the main window's alert button and puts the actions on its action strip; a null button
    // (the main window going away) leaves the engine without one.
    void PrepareButton(TAlertButton* aButton, const QList<QAction*>& aActions);
    TAlertButton* AlertButton() const { return fAlertButton; }
    // The panel of a recipient row, null when it has none.
    TAlertPanel* GetAlertPanel(int32_t aId_AlertUzyt) const;
    // Puts every unarchived program alert of the current user or workstation on the button.
    void ShowAllUnarchivedAlerts();
    // Turns the alerts on for the connected company and shows its unarchived ones; an error (the alert tables
    // missing, a query failing) is logged and leaves them off. True when they are on.
    bool Start();
    // Empties the button and fills it again from the database.
    void OnUserChange();
    // The alert the actions apply to: the hovered one, else the popped-up one, else the first expanded one.
    TAlertPanel* GetCurrentAlert() const;
    void ClearPopUpedAlert() { fPopUpedAlert = nullptr; }
    // Shows "Pokaż" and "Idź do" only where the services know the alert's record; the panel becomes the
    // popped-up alert.
    void PreparePopupActions(TAlertPanel* aPanel);
    // Applies the look settings to the alert window and to every panel, or to one panel.
    void ReloadLayout();
    void ReloadLayout(TAlertPanel* aAlertPanel);
    // The toolbar image of the alerts action follows the number of unread alerts.
    void UpdateAlertWin10Icon();
    // The icon bar: its image size is the toolbar image's, and every rebuild of its icons updates that image;
    // the previous bar is unhooked.
    void SetIkonyMgn(TfIkonyMgn* aIkonyMgn);
    TfIkonyMgn* IkonyMgn() const { return fIkonyMgn; }
    void ActionShow();
    void ActionGoto();
    void ActionSetUnread();
    void ActionArchive();
    void ActionActiveAlertCheck();
    void ActionCheckAll();
    void ActionUncheckAll();
    void ActionSetReadChecked();
    void ActionSetUnreadChecked();
    void ActionArchiveChecked();
    void ActionArchiveAll();
    // Loads an alert page into any browser; nothing without one.
    static void LoadHtmlIntoBrowser(QTextBrowser* aWebBrowser, const QString& aHtml);
    // A transparent layer over the browser in its parent, taking its mouse input; null without browser or parent.
    static TPanelTransparent* PutTransparentPanelOnBrowser(QTextBrowser* wWB);
    // With aWithMessage tells the user that the alerts of this workstation were switched off.
    static void TurnOffAlerts(bool aWithMessage);

    // One polling tick of the host's timer; an error is logged and turns the alerts off and the timer with them.
    void OnAlertTimer(QTimer* Sender);
    // Sends every new SMS row of one alert; true when all were sent.
    bool SendAllSMS(int32_t aId_Alert);

    bool Enabled() const { return fEnabled; }

private:
    void CheckNewAlerts();
    void TurnOffAfterError(const std::exception& aError);
    // Puts one recipient row on the button; true when a panel was added.
    bool ShowAlert(int32_t aId_AlertUzyt);
    void SendNextSms();
    // Sends one SMS row: state 1, the message, then archived or failed.
    bool SendSmsRow(int32_t aId_AlertUzyt, int32_t aId_User, const QString& aText, const QString& aTitle);
    QString GetUserPhone(int32_t aId_User);
    // The transport of the SMS channel; this system has none, so every send fails.
    static bool SendSms(const QString& aPhone, const QString& aText);
    TDateTime GetServerTime(TvhTransaction& aTransaction);

    TAlertButton* fAlertButton = nullptr;
    int32_t fCurrentIdKonfUzyt = 0;
    TAlertPanel* fPopUpedAlert = nullptr;
    // The main form's alerts action, found on first need and kept.
    QPointer<QAction> fAO_AlertsAction;
    TfIkonyMgn* fIkonyMgn = nullptr;
    bool fEnabled = true;
    bool fStopShowingAlerts = false;
};

// The program's alert engine.
extern TAlerts AlertEngine;

// TAlerts::PostAlert of AlertEngine without forced reception types.
int32_t PostAlert(int32_t aID_AlertKonf, const QString& aText, const QString& aIDName, int32_t aID_ShowGoto,
                  int32_t aId_UserInitiator, int32_t aId_CompInitiator, const QString& aId_UserRecipent,
                  int32_t aId_MscSprz, int32_t aId_MscZak, int32_t aId_Mag, int32_t aId_MscWystDok,
                  int32_t aId_Wydzial, TvhTransaction* aTransaction);

// Points the configuration's change alerts at the alert engine.
void InstallAlertHooks();
