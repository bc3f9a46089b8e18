/*
 * Exposes the print settings of a TDrukarz as groups of typed properties, each group being a
 * TpropSaver. The savers keep no copies: getters and setters work straight on Ustaw or on the
 * current device, so a change made through one group is seen at once by the others. Plain fields
 * go through two macros, while values that need a conversion, a range check or a fallback have
 * methods written out. The TDrukarz pointer is used without a null check, so it must be valid and
 * outlive the saver.
 */
#include "print/devices/drukarz/UstawieniaDrukarza.h"

#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/printer/AllPrinters.h"
#include "system/config/KonfigSekret.h"

// Defines a getter and setter pair for one Ustaw field. The setter casts to the field's own type
// with no range check, so a uint8_t field keeps only the low eight bits: 300 is stored as 44. The
// class must declare both methods with exactly these names and types.
#define USTAW_POLE(Klasa, Nazwa, Typ, Pole)                                                                                \
    Typ Klasa::Nazwa() const { return Typ(FDrukarz->Ustaw.Pole); }                                                        \
    void Klasa::Set##Nazwa(Typ v) { FDrukarz->Ustaw.Pole = decltype(FDrukarz->Ustaw.Pole)(v); }
// The same pair for text fields, which need no cast and take the new value by reference.
#define USTAW_TEKST(Klasa, Nazwa, Pole)                                                                                    \
    QString Klasa::Nazwa() const { return FDrukarz->Ustaw.Pole; }                                                         \
    void Klasa::Set##Nazwa(const QString& v) { FDrukarz->Ustaw.Pole = v; }

TWydrPropSaver::TWydrPropSaver(TDrukarz* drukarz, uint8_t aKind) : TpropSaver(nullptr, aKind), FDrukarz(drukarz) {}

int TWydrPropSaver::RodzajWydruku() const { return FDrukarz->Urzadzenie().RodzajDrukowania(); }
// The kind lives in the device, not in Ustaw. Numbers outside rdGraficzny to rdRTF are ignored and
// the current kind stays, which keeps the cast within the enum. A kind added after rdRTF would be
// refused until this bound is moved, here and in SetRodzajPlikuEmail.
void TWydrPropSaver::SetRodzajWydruku(int v)
{
    if (v >= rdGraficzny && v <= rdRTF)
        FDrukarz->Urzadzenie().SetRodzajDrukowania(TRodzajDrukowania(v));
}
USTAW_TEKST(TWydrPropSaver, FontName, FontName)
USTAW_POLE(TWydrPropSaver, FontSize, int, FontSize)
USTAW_POLE(TWydrPropSaver, PapierCiagly, bool, PapCiagly)
int TWydrPropSaver::Orientacja() const { return FDrukarz->Ustaw.OrientPion ? poPortrait : poLandscape; }
// Ustaw holds only a flag, so every value other than poPortrait is taken as landscape.
void TWydrPropSaver::SetOrientacja(int v) { FDrukarz->Ustaw.OrientPion = v == poPortrait; }
USTAW_POLE(TWydrPropSaver, Zageszczenie, int, Zag)
USTAW_POLE(TWydrPropSaver, RodzTabelkiTekst, int, RodzTabTekst)
USTAW_POLE(TWydrPropSaver, RodzTabelkiGraficznie, int, RodzTabGraf)
USTAW_POLE(TWydrPropSaver, StalyRozmiarTabelki, bool, TableSizeStandart)
QString TWydrPropSaver::RozmiarTabelki() const { return FDrukarz->Ustaw.TableSize.ToDecimalText(); }
// The size travels as decimal text. Text that cannot be parsed leaves the previous size in force,
// as the result is copied only on success.
void TWydrPropSaver::SetRozmiarTabelki(const QString& v)
{
    TPrintLength d;
    if (TPrintLength::TryFromDecimalText(v, d))
        FDrukarz->Ustaw.TableSize = d;
}
USTAW_POLE(TWydrPropSaver, Lpi8, bool, lpi8)
USTAW_POLE(TWydrPropSaver, MarginesLewy, int, MarLew)
USTAW_POLE(TWydrPropSaver, MarginesPrawy, int, MarPraw)
USTAW_POLE(TWydrPropSaver, MarginesGorny, int, MarGor)
USTAW_POLE(TWydrPropSaver, MarginesDolny, int, MarDol)
USTAW_POLE(TWydrPropSaver, StopkaStrony, int, StoStr)
USTAW_POLE(TWydrPropSaver, SposobPodkreslenia, int, SposobPodkreslenia)
USTAW_POLE(TWydrPropSaver, IloscLiniiWydruku, int, IloscLiniiWydruku)
USTAW_POLE(TWydrPropSaver, NrUstawienStrTxt, int, NrUstawienStrTxt)
int TWydrPropSaver::PodpisX() const { return property("PodpisElSygnX").toInt(); }
int TWydrPropSaver::PodpisY() const { return property("PodpisElSygnY").toInt(); }
int TWydrPropSaver::PodpisS() const { return property("PodpisElSygnS").toInt(); }
int TWydrPropSaver::PodpisW() const { return property("PodpisElSygnW").toInt(); }

TStanPropSaver::TStanPropSaver(TDrukarz* drukarz, uint8_t aKind) : TpropSaver(nullptr, aKind), FDrukarz(drukarz) {}

QString TStanPropSaver::NazwaDrukarki() const
{
    TAllPrinter& d = FDrukarz->Urzadzenie();
    // No current printer: nothing to keep.
    const int i = d.WybranaDrukarka();
    return i >= 0 && i < d.Printers().size() ? d.Printers().at(i) : QString();
}
// The printer is matched by name, because its index depends on the current list. A name that is
// not in the list gives -1 and leaves the selection unchanged, and a printer already selected is
// not selected again.
void TStanPropSaver::SetNazwaDrukarki(const QString& v)
{
    TAllPrinter& d = FDrukarz->Urzadzenie();
    const int i = int(d.Printers().indexOf(v));
    if (i >= 0 && i != d.WybranaDrukarka())
        d.SetPrinterIndex(i);
}
USTAW_POLE(TStanPropSaver, DrukowacPoleceniemSystemowym, bool, DrukowacPoleceniemSystemowym)
USTAW_TEKST(TStanPropSaver, PolecenieSystemowe, PolecenieSystemowe)
QString TStanPropSaver::AktKodyTxt() const { return FDrukarz->Urzadzenie().AktDruk(); }
// This reaches the same device value as KodyTxt in TPropSaverWspolne, so whichever of the two is
// set last wins.
void TStanPropSaver::SetAktKodyTxt(const QString& v) { FDrukarz->Urzadzenie().SetAktDruk(v); }

TPropSaverWspolne::TPropSaverWspolne(TDrukarz* drukarz, uint8_t aKind) : TpropSaver(nullptr, aKind), FDrukarz(drukarz) {}

USTAW_POLE(TPropSaverWspolne, TypLiter, int, TypLit)
USTAW_TEKST(TPropSaverWspolne, KatalogPlikow, KatalogPlikow)
USTAW_POLE(TPropSaverWspolne, FormDefNrDok, bool, FormDefNrDok)
USTAW_POLE(TPropSaverWspolne, OsadzanieCzionek, bool, OsadzanieCzcionek)
USTAW_TEKST(TPropSaverWspolne, ZnakArkusz, ZnakArkusz)
USTAW_POLE(TPropSaverWspolne, RozszerzenieArkusza, int, RozszerzenieArkusza)
QString TPropSaverWspolne::KodyTxt() const { return FDrukarz->Urzadzenie().AktDruk(); }
void TPropSaverWspolne::SetKodyTxt(const QString& v) { FDrukarz->Urzadzenie().SetAktDruk(v); }
// A stored height below 50 counts as not set. Then the page height from the device's control codes
// is used, multiplied by 25.4 (inches to millimetres) and truncated: 12 gives 304.8, so 304. If
// that is below 50 too, as with 1, which gives 25, the result is 280.
int TPropSaverWspolne::WysokoscTekst1() const
{
    if (FDrukarz->Ustaw.WysokoscTekst1 >= 50)
        return FDrukarz->Ustaw.WysokoscTekst1;
    const int zKodow = int((FDrukarz->Urzadzenie().KodySter.WysStr * TPrintLength::FromDecimalText(QStringLiteral("25.4"))).Trunc());
    return zKodow >= 50 ? zKodow : 280;
}
// Stored as given; the limit of 50 applies on reading only. After setting 20 the field holds 20,
// but the getter does not return it.
void TPropSaverWspolne::SetWysokoscTekst1(int v) { FDrukarz->Ustaw.WysokoscTekst1 = v; }
// Works like the height, except that the second choice is the width reported by the driver and the
// last one is 200.
int TPropSaverWspolne::SzerokoscTekst1() const
{
    if (FDrukarz->Ustaw.SzerokoscTekst1 >= 50)
        return FDrukarz->Ustaw.SzerokoscTekst1;
    const int zDrivera = FDrukarz->Urzadzenie().GetSzerokoscMMZDrivera();
    return zDrivera >= 50 ? zDrivera : 200;
}
void TPropSaverWspolne::SetSzerokoscTekst1(int v) { FDrukarz->Ustaw.SzerokoscTekst1 = v; }
// Pages 2 and 3 do not ask the device: below 50 the height is 280 and the width 200, so an unset 0
// still gives a usable page.
int TPropSaverWspolne::WysokoscTekst2() const { return FDrukarz->Ustaw.WysokoscTekst2 < 50 ? 280 : FDrukarz->Ustaw.WysokoscTekst2; }
void TPropSaverWspolne::SetWysokoscTekst2(int v) { FDrukarz->Ustaw.WysokoscTekst2 = v; }
int TPropSaverWspolne::SzerokoscTekst2() const { return FDrukarz->Ustaw.SzerokoscTekst2 < 50 ? 200 : FDrukarz->Ustaw.SzerokoscTekst2; }
void TPropSaverWspolne::SetSzerokoscTekst2(int v) { FDrukarz->Ustaw.SzerokoscTekst2 = v; }
int TPropSaverWspolne::WysokoscTekst3() const { return FDrukarz->Ustaw.WysokoscTekst3 < 50 ? 280 : FDrukarz->Ustaw.WysokoscTekst3; }
void TPropSaverWspolne::SetWysokoscTekst3(int v) { FDrukarz->Ustaw.WysokoscTekst3 = v; }
int TPropSaverWspolne::SzerokoscTekst3() const { return FDrukarz->Ustaw.SzerokoscTekst3 < 50 ? 200 : FDrukarz->Ustaw.SzerokoscTekst3; }
void TPropSaverWspolne::SetSzerokoscTekst3(int v) { FDrukarz->Ustaw.SzerokoscTekst3 = v; }
// Continuous paper has a width only, with the same limit and fallback as the widths of pages 2 and
// 3.
int TPropSaverWspolne::SzerokoscTekstCiagly() const
{
    return FDrukarz->Ustaw.SzerokoscTekstCiagly < 50 ? 200 : FDrukarz->Ustaw.SzerokoscTekstCiagly;
}
void TPropSaverWspolne::SetSzerokoscTekstCiagly(int v) { FDrukarz->Ustaw.SzerokoscTekstCiagly = v; }
int TPropSaverWspolne::RodzajPlikuEmail() const { return FDrukarz->Ustaw.RodzajPlikuEmail; }
void TPropSaverWspolne::SetRodzajPlikuEmail(int v)
{
    if (v >= rdGraficzny && v <= rdRTF)
        FDrukarz->Ustaw.RodzajPlikuEmail = TRodzajDrukowania(v);
}
int TPropSaverWspolne::SkalaPodgladu() const { return FDrukarz->Ustaw.SkalaPodgladu; }
// Unlike the kinds, which are refused when out of range, the scale is pulled to the nearest limit:
// 20 becomes 50 and 400 becomes 300. The getter returns the field as it is.
void TPropSaverWspolne::SetSkalaPodgladu(int v) { FDrukarz->Ustaw.SkalaPodgladu = std::clamp(v, 50, 300); }

TPodpiszPDFUstawieniaPropSaver::TPodpiszPDFUstawieniaPropSaver(TDrukarz* drukarz) : TpropSaver(nullptr), FDrukarz(drukarz) {}

USTAW_TEKST(TPodpiszPDFUstawieniaPropSaver, Autor, PodpisAutor)
USTAW_TEKST(TPodpiszPDFUstawieniaPropSaver, Powod, PodpisPowod)
USTAW_POLE(TPodpiszPDFUstawieniaPropSaver, RodzajPodpisu, int, PodpisRodzaj)
USTAW_POLE(TPodpiszPDFUstawieniaPropSaver, CertPlik, bool, PodpisCertZPlik)
USTAW_TEKST(TPodpiszPDFUstawieniaPropSaver, PlikCerty, PodpisCertZPlikPath)
QString TPodpiszPDFUstawieniaPropSaver::Haslo() const
{
    const QString& haslo = FDrukarz->Ustaw.PodpisCertZPlikHaslo;
    return haslo.isEmpty() ? QString() : KonfigSekret::Zaszyfruj(haslo);
}
// Expects the encrypted form that the getter produces, not the password as typed. Code that has
// the readable password must put it into Ustaw directly.
void TPodpiszPDFUstawieniaPropSaver::SetHaslo(const QString& v) { FDrukarz->Ustaw.PodpisCertZPlikHaslo = KonfigSekret::OdszyfrujHaslo(v); }
USTAW_POLE(TPodpiszPDFUstawieniaPropSaver, CertKlucz, bool, PodpisCertZKlucz)
USTAW_TEKST(TPodpiszPDFUstawieniaPropSaver, Certyfikat, PodpisCertZKluczPath)
USTAW_POLE(TPodpiszPDFUstawieniaPropSaver, PodpiszDokPDF, bool, PodpiszDokPDF)
