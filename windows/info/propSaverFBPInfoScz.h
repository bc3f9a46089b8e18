#pragma once

#include "windows/info/propSaverFBPInfo.h"

class TfRE_FORMABAZYINFOSZCZEG;

// The settings of a details list window besides the info window's: the details columns, the active tab
// and the tabs the user hid.
class TpropSaverFBPInfoScz : public TpropSaverFBPInfo {
    Q_OBJECT
    Q_PROPERTY(QString SczegColumns READ SczegColumns WRITE SetSczegColumns)
    Q_PROPERTY(int PCIndex READ PCIndex WRITE SetPCIndex)
    Q_PROPERTY(QString SczegColumns0 READ LegacyScz WRITE SetLegacyScz)
    Q_PROPERTY(QString SczegColumns1 READ LegacyScz WRITE SetLegacyScz)
    Q_PROPERTY(QString SczegColumns2 READ LegacyScz WRITE SetLegacyScz)
    Q_PROPERTY(QString SczegColumns3 READ LegacyScz WRITE SetLegacyScz)
    Q_PROPERTY(QString SczegColumns4 READ LegacyScz WRITE SetLegacyScz)
    Q_PROPERTY(QString SczegColumns5 READ LegacyScz WRITE SetLegacyScz)
    Q_PROPERTY(QString SczegColumns6 READ LegacyScz WRITE SetLegacyScz)
    Q_PROPERTY(QString SczegColumns7 READ LegacyScz WRITE SetLegacyScz)
    Q_PROPERTY(QString SczegColumns8 READ LegacyScz WRITE SetLegacyScz)
    Q_PROPERTY(QString SczegColumns9 READ LegacyScz WRITE SetLegacyScz)
    Q_PROPERTY(QString TabsInSzczeg READ TabsInSzczeg WRITE SetTabsInSzczeg)

public:
    using TpropSaverFBPInfo::TpropSaverFBPInfo;

    QString SczegColumns() const;
    void SetSczegColumns(const QString& Value);
    virtual int PCIndex() const;
    // A page that does not exist is ignored.
    virtual void SetPCIndex(int Value);
    // The details columns of an older format: written empty, ignored when read.
    QString LegacyScz() const { return QString(); }
    void SetLegacyScz(const QString&) {}
    QString TabsInSzczeg() const;
    void SetTabsInSzczeg(const QString& Value);

private:
    TfRE_FORMABAZYINFOSZCZEG* Szczeg() const;
};
