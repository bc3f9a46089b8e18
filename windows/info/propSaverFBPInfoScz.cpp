/*
 * Adds the details panel's columns, current tab and hidden tabs to the saved settings, passing
 * them to the window and doing nothing without one.
 */
#include "windows/info/propSaverFBPInfoScz.h"

#include "controls/pages/vhXPageControl.h"
#include "windows/info/fRE_FORMABAZYINFOSZCZEG.h"

TfRE_FORMABAZYINFOSZCZEG* TpropSaverFBPInfoScz::Szczeg() const
{
    return qobject_cast<TfRE_FORMABAZYINFOSZCZEG*>(SavedClass);
}

QString TpropSaverFBPInfoScz::SczegColumns() const { return Szczeg() != nullptr ? Szczeg()->SzczegColumns() : QString(); }

void TpropSaverFBPInfoScz::SetSczegColumns(const QString& Value)
{
    // Only stores the list; the query takes it up when SetJoinTable or KolumnySzczeg prepares it.
    if (Szczeg() != nullptr)
        Szczeg()->SetSzczegColumns(Value);
}

int TpropSaverFBPInfoScz::PCIndex() const { return Szczeg() != nullptr ? Szczeg()->PC_dodinfo()->currentIndex() : 0; }

void TpropSaverFBPInfoScz::SetPCIndex(int Value)
{
    // With three tabs 0 to 2 pass; the -1 of an empty page control is ignored.
    if (Szczeg() != nullptr && Value >= 0 && Value < Szczeg()->PC_dodinfo()->count())
        Szczeg()->PC_dodinfo()->setCurrentIndex(Value);
}

QString TpropSaverFBPInfoScz::TabsInSzczeg() const
{
    return Szczeg() != nullptr ? Szczeg()->GetTabsInSzczeg() : QString();
}

void TpropSaverFBPInfoScz::SetTabsInSzczeg(const QString& Value)
{
    if (Szczeg() != nullptr)
        Szczeg()->ApplyTabsInSzczeg(Value);
}
