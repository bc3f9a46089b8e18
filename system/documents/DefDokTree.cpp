/*
 * Builds the nodes of the definition tree and interprets two text fields of a group. The group
 * constructor splits the numbering format into components once, while the year pattern and the
 * character range are worked out from their texts at each call. The other constructor arguments
 * are stored as given, without range checks.
 */
#include "system/documents/DefDokTree.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"

namespace {

// The integer of the n-th "_" part of a range text, or the fallback when that part is not a number.
int32_t CzescZakresu(const QString& AZakres, int32_t ANumer, int32_t ADomyslna)
{
    // toInt returns 0 on failure, so ok is what separates a real 0 from a part that is not a
    // number. With "5_20", part 1 gives 5 and part 2 gives 20; with "5_x", part 2 gives the
    // fallback.
    bool ok = false;
    const int32_t value = Global::GetNazwaPola(AZakres, ANumer, u'_').toInt(&ok);
    return ok ? value : ADomyslna;
}

} // namespace

TDefDokTree::TDefDokTree(TRodzajDefDokTree ARodzaj, int32_t AId, int32_t AId_GrupaDok, int32_t AId_RodzajDok,
                         int32_t AId_SpisDok, const QString& AOpisDok)
    : TRodzajNode(ARodzaj), Id_GrupaDok(AId_GrupaDok), Id_RodzajDok(AId_RodzajDok), Id_SpisDok(AId_SpisDok),
      OpisDok(AOpisDok), FId(AId)
{
}

// AId_SpisDok comes before AId_GrupaDok here, the reverse of TDefDokTree; both are int32_t, so a
// swap compiles unnoticed.
TRodzDokTree::TRodzDokTree(TRodzajDefDokTree ARodzaj, int32_t AId, int32_t AId_SpisDok, int32_t AId_GrupaDok,
                           const QString& ANazwaRodzDok)
    : TRodzajNode(ARodzaj), Id_SpisDok(AId_SpisDok), Id_GrupaDok(AId_GrupaDok), NazwaRodzDok(ANazwaRodzDok), FId(AId)
{
}

TGrupaDokTree::TGrupaDokTree(TRodzajDefDokTree, int32_t AId, int32_t ANumMc, int32_t ANumUzyt, int32_t ANumAkwiz,
                             int32_t ANumWyrNr, int32_t ANumWyrNr2, int32_t AIleDniObowZamow, int32_t AIleMcAnaliz,
                             int32_t AID_DEFDOKSZYBKI, const QString& ANazwa, const QString& AFormatNumeracji,
                             int32_t ANumRapKBI, int32_t ANumNrZlecKsieg, int32_t APodpDodNrDok,
                             int32_t AFormatDodNrDok, int32_t ARozmiarDodNrDok, int32_t ANiePokazOknoDodNrDok,
                             const QString& ANumNrZlecKsiegZakresZnakow, bool ADolaczDefDok, bool ADolaczMiesiac,
                             bool ANumEwiPomSt, int32_t ANumKodWydzialuProd, bool ANrDokWydzial)
    : TRodzajNode(ddGrupa), IleDniObowZamow(AIleDniObowZamow), IleMcAnaliz(AIleMcAnaliz),
      FormatNumeracji(AFormatNumeracji), NumMc(ANumMc), NumUzyt(ANumUzyt), NumAkwiz(ANumAkwiz), NumWyrNr(ANumWyrNr),
      NumWyrNr2(ANumWyrNr2), NumNrZlecKsieg(ANumNrZlecKsieg), ID_DEFDOKSZYBKI(AID_DEFDOKSZYBKI),
      NumKodWydzialuProd(ANumKodWydzialuProd), NrDokWydzial(ANrDokWydzial), NumRapKBI(ANumRapKBI),
      PodpDodNrDok(APodpDodNrDok), FormatDodNrDok(AFormatDodNrDok), RozmiarDodNrDok(ARozmiarDodNrDok),
      NiePokazOknoDodNrDok(ANiePokazOknoDodNrDok), NumNrZlecKsiegZakresZnakow(ANumNrZlecKsiegZakresZnakow),
      DolaczDefDok(ADolaczDefDok), DolaczMiesiac(ADolaczMiesiac), NumEwiPomSt(ANumEwiPomSt), FId(AId), FNazwa(ANazwa)
{
    // The text before the first "%" is not a component; each later field is name~separator.
    const int32_t pola = Global::GetIloscPol(FormatNumeracji, u'%');
    // For "%MM~/%RRRR" the fields are an empty text, "MM~/" and "RRRR", so the loop runs for 2 and
    // 3 and yields MM followed by "/" and RRRR followed by nothing.
    for (int32_t i = 2; i <= pola; ++i) {
        const QString pole = Global::GetNazwaPola(FormatNumeracji, i, u'%');
        auto skladnik = std::make_unique<TSkladnikNumeracji>();
        skladnik->Nazwa = pole.section(u'~', 0, 0);
        // Stays empty when the field has no "~".
        skladnik->ZnakRozdzielajacy = pole.section(u'~', 1, 1);
        FListaSkladnikowNum.AddSkaldnik(std::move(skladnik));
    }
}

QString TGrupaDokTree::GetRok() const
{
    // The longer pattern is tested first because "RRRR" also contains "RR"; a format with neither
    // gives an empty string.
    if (FormatNumeracji.contains(QStringLiteral("RRRR")))
        return QStringLiteral("RRRR");
    if (FormatNumeracji.contains(QStringLiteral("RR")))
        return QStringLiteral("RR");
    return QString();
}

int32_t TGrupaDokTree::GetNumNrZlecKsiegZakresOd() const
{
    return CzescZakresu(NumNrZlecKsiegZakresZnakow, 1, 1);
}

int32_t TGrupaDokTree::GetNumNrZlecKsiegZakresDo() const
{
    // Falls back to 10, as the lower end falls back to 1, so without usable numbers the range is 1
    // to 10.
    return CzescZakresu(NumNrZlecKsiegZakresZnakow, 2, 10);
}
