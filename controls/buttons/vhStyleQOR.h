#pragma once

#include "controls/buttons/vhStyle.h"

#include <QColor>

class QAction;
class QFrame;
class QLabel;
class TvhPngSpeedButton;

// The edition's style, bound to the main window: the look comes from the key "Active" of section
// "Docking" in the program's ini file, and switching it on builds the dark status panel at the bottom of
// the main window with the company and user buttons and the version label (their captions are the main
// window's). The buttons run the main window's actions AS_ZmianaFirmy and AS_ZmianaUzyt.
class TvhStyleQOR : public TvhStyle {
    Q_OBJECT

public:
    explicit TvhStyleQOR(QWidget* AMnu);

    static TvhStyleQOR* Instance();

    void PrepareWin10Main() override;
    void PrepareWin10Panel() override;
    bool ConfiguredWin10Look() const override;
    virtual void CreateStatusPanel();
    virtual QColor GetColorForModule(const QAction* aAction) const;
    virtual QColor GetColorForModule(int aTag) const;

    // Each status button as wide as its caption in the company button's font, its image and 5 pixels.
    void RefreshStatusPanel();

    QFrame* StatusPanel() const { return fStatusPanel; }
    TvhPngSpeedButton* CompanyButton() const { return fCompanyButton; }
    TvhPngSpeedButton* UserButton() const { return fUserButton; }
    QLabel* VersionLabel() const { return fVersionLabel; }

    // The program's ini file: beside the executable, named like it with ".ini".
    static QString ProgramIniFile();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TvhPngSpeedButton* CreateStatusButton(const QString& AHint, const QColor& AFontColor, const QString& AAction);
    void PlacePanel();

    TvhPngSpeedButton* fUserButton = nullptr;
    QLabel* fVersionLabel = nullptr;
    TvhPngSpeedButton* fCompanyButton = nullptr;
    QFrame* fStatusPanel = nullptr;
};

// The look of the program's style; false without a style.
bool IsWin10Look();
