#pragma once

#include "windows/browse/propSaverFBP.h"

class TfRE_FORMABAZYINFO;

// The settings of an info list window besides the list window's: the details panel's place, the grid
// panel's size, the selected columns and the ten column sets with their names and layouts. Empty column
// lists are kept as "@".
class TpropSaverFBPInfo : public TpropSaverFBP {
    Q_OBJECT
    Q_PROPERTY(QString DodInfoPos READ DodInfoPos WRITE SetDodInfoPos)
    Q_PROPERTY(int BrowseWidth READ BrowseWidth WRITE SetBrowseWidth)
    Q_PROPERTY(int BrowseHeigth READ BrowseHeigth WRITE SetBrowseHeigth)
    Q_PROPERTY(QString SelColumns READ SelColumns WRITE SetSelColumns)
    Q_PROPERTY(QString FilterDefOddzial READ FilterDefOddzial WRITE SetFilterDefOddzial)
    Q_PROPERTY(QString SelectedColumns0 READ SelectedColumns0 WRITE SetSelectedColumns0)
    Q_PROPERTY(QString SelectedColumns1 READ Legacy WRITE SetLegacy)
    Q_PROPERTY(QString SelectedColumns2 READ Legacy WRITE SetLegacy)
    Q_PROPERTY(QString SelectedColumns3 READ Legacy WRITE SetLegacy)
    Q_PROPERTY(QString SelectedColumns4 READ Legacy WRITE SetLegacy)
    Q_PROPERTY(QString SelectedColumns5 READ Legacy WRITE SetLegacy)
    Q_PROPERTY(QString SelectedColumns6 READ Legacy WRITE SetLegacy)
    Q_PROPERTY(QString SelectedColumns7 READ Legacy WRITE SetLegacy)
    Q_PROPERTY(QString SelectedColumns8 READ Legacy WRITE SetLegacy)
    Q_PROPERTY(QString SelectedColumns9 READ Legacy WRITE SetLegacy)
    Q_PROPERTY(int NrUstawien READ NrUstawien WRITE SetNrUstawien)
    Q_PROPERTY(QString SelectedColumnsNames READ SelectedColumnsNames WRITE SetSelectedColumnsNames)
    Q_PROPERTY(QString DBGmainColWidths READ DBGmainColWidths WRITE SetDBGmainColWidths)

public:
    using TpropSaverFBP::TpropSaverFBP;

    // The position by its name: "dipLeft", "dipDown" or "dipNone".
    virtual QString DodInfoPos() const;
    virtual void SetDodInfoPos(const QString& Value);
    int BrowseWidth() const;
    void SetBrowseWidth(int Value);
    int BrowseHeigth() const;
    void SetBrowseHeigth(int Value);
    QString SelColumns() const;
    void SetSelColumns(const QString& Value);
    // The branch filter manager's definition; empty and ignored without a manager.
    QString FilterDefOddzial() const;
    void SetFilterDefOddzial(const QString& Value);
    QString SelectedColumns0() const;
    void SetSelectedColumns0(const QString& Value);
    // The sets of an older format, one per property: written empty, ignored when read.
    QString Legacy() const { return QStringLiteral("@"); }
    void SetLegacy(const QString&) {}
    int NrUstawien() const;
    void SetNrUstawien(int Value);
    QString SelectedColumnsNames() const;
    void SetSelectedColumnsNames(const QString& Value);
    QString DBGmainColWidths() const;
    void SetDBGmainColWidths(const QString& Value);

private:
    TfRE_FORMABAZYINFO* Info() const;
};
