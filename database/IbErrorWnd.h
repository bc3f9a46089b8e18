#pragma once

#include "platform/firebird/EFbError.h"

#include <QDialog>
#include <QString>
#include <QToolButton>
#include <exception>

class QAction;
class QEvent;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class TFbSQLDA;
class TvhDatabase;

enum TErrorWndStyle { wsOld, wsNewInfo, wsNewQuest };

// The error window's own speed button, kept apart from the controls' speed button of the same name.
namespace ibErrorWnd {

// The speed button as a toggle: with a group index and all-up allowed a click flips Down, then OnClick runs.
class TvhSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TvhSpeedButton(QWidget* parent = nullptr);

    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int AGroupIndex);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool AAllowAllUp);
    bool Down() const { return isChecked(); }
    void SetDown(bool ADown) { setChecked(ADown); }

signals:
    void OnClick();

protected:
    void nextCheckState() override;

private:
    void UpdateToggle();
    void RaiseGroupSiblings();

    int FGroupIndex = 0;
    bool FAllowAllUp = false;
};

} // namespace ibErrorWnd

// The modal window of database errors: a Polish sentence, and the technical details behind "&Szczegóły".
class TfIbErrorWnd : public QDialog {
    Q_OBJECT

public:
    explicit TfIbErrorWnd(QWidget* parent = nullptr);

    TErrorWndStyle WndStyle() const { return FWndStyle; }
    void SetWndStyle(TErrorWndStyle AStyle);

    void RunOld(const EFbError& AIBError, const QString& AIBDatabaseName, const QString& AObjectName, TvhDatabase* ADatabase,
                const QString& AddInfo, const TFbSQLDA* aParamsSQL);
    void RunNewInfo(const std::exception& E, const QString& Information, TvhDatabase* ADatabase);
    bool RunNewQuest(const std::exception& E, const QString& question, TvhDatabase* ADatabase, bool DefaultButton);

    void SB_detailsClick();
    void Szczegy1Click();
    void FormActivate();

    QLabel* L_except = nullptr;
    QPlainTextEdit* M_details = nullptr;
    QStackedWidget* Notebook1 = nullptr;
    ibErrorWnd::TvhSpeedButton* SB_details = nullptr;
    QPushButton* BBok = nullptr;
    QPushButton* BBNie = nullptr;
    QPushButton* BBpomoc = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Szczegy1 = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    void FillFromException(const std::exception& E, const QString& text);
    void LogToServer() const;
    // True when an active message redirect took the text instead of the window.
    bool HandToRedirect() const;

    const EFbError* FIBError = nullptr;
    QString FIBDatabaseName;
    QString FObjectName;
    TErrorWndStyle FWndStyle = wsOld;
    TvhDatabase* FDatabase = nullptr;
    // The button that takes the focus on activation; the question style lets the caller choose it.
    QPushButton* FActiveControl = nullptr;

    QWidget* Panel1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Image1 = nullptr;
};

// The process's single window, made on first use.
TfIbErrorWnd& IbErrorWnd();

void ShowFibErrorWnd(const EFbError& AIBError, const QString& AIBDatabaseName, const QString& AObjectName, TvhDatabase* ADatabase,
                     const QString& AddInfo, const TFbSQLDA* aParamsSQL);
// Nothing for a null exception or the silent abort.
void ShowIbErrorWnd(const std::exception* E, const QString& Information, TvhDatabase* ADatabase);
