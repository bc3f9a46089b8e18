#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class QWidget;

// The colour scheme of the desktop, told apart by its inactive caption colours.
enum TJakieKoloryXP { jkxpOther, jkxpBlue, jkxpOlive, jkxpSilver };

// The colours the controls take to match the desktop's look. The classic look is the "Windows" widget
// style; any other style counts as the styled look. The system colours are those of the application's
// palette: the inactive caption is the inactive highlight, its text the inactive highlighted text.
class Txptheme : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    static bool ThemesEnabled();
    static bool IsWindowsXP();
    // The comparison behind IsWindowsXP for a version text "PPP.MMM.mmm".
    static bool IsWindowsXPText(const QString& versionText);
    static QColor BackGroundColor();
    static QColor BorderColor();
    static QColor FrameDarkColor();
    static QColor FrameLightColor();
    static TJakieKoloryXP JakieKoloryXP();

    // A theme manager is never used here: these do nothing.
    static void CreateMgr();
    static void FreeMgr();
    static void TransformForm(QWidget* form);
    static void TransformControls(QWidget* parent, QWidget* form);
    static void CorectTabsOnPageControls(QWidget* form);
};
