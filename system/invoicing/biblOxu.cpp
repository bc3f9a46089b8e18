/*
 * Answers questions about document kinds from fixed tables and builds small pieces of text for
 * feature columns, account numbers and number formats. The kind functions rest on WZakresach,
 * which tests a code against inclusive ranges, and on the map in PodajRodzajKorekty. The tables
 * are separate lists that describe the same codes, so a new kind usually touches several of them:
 * its correction, the correction tests, the packaging kind and the movement sign. Apart from the
 * feature projection option and the synthetic length, which are read from the configuration,
 * results depend on the arguments alone.
 */
#include "system/invoicing/biblOxu.h"

#include "system/config/KonfiguracjaOxu.h"
#include "tables/FeatureJoins.h"
#include "tables/cache/TreeList.h"

#include <initializer_list>
#include <utility>

namespace {

// Both ends belong to the range, so a single code is written with equal ends, as in {105, 105}.
struct TZakresKodow {
    int32_t Od;
    int32_t Do;
};

bool WZakresach(int32_t AWartosc, std::initializer_list<TZakresKodow> AZakresy)
{
    // The ranges need no order and may overlap, since the first hit ends the search; an empty list
    // gives false.
    for (const TZakresKodow& zakres : AZakresy)
        if (AWartosc >= zakres.Od && AWartosc <= zakres.Do)
            return true;
    return false;
}

int32_t Znak(double AWartosc) { return AWartosc > 0 ? 1 : (AWartosc < 0 ? -1 : 0); }

} // namespace

// Every company database this system serves has been upgraded to the extended columns.
bool SaKolumnyRozszerzone() { return true; }

int32_t PodajRodzajKorekty(int32_t AId_RodzajDok)
{
    // Several kinds may share one correction, as 50 and 52 both give 150, so the map cannot be
    // reversed to a single source kind. The search returns the first match, which means a second
    // entry for the same kind would have no effect.
    static const std::initializer_list<std::pair<int32_t, int32_t>> mapa = {
        {5, 105},   {10, 110},  {11, 111},  {15, 115},  {17, 117},  {19, 119},  {20, 120},  {25, 125},  {30, 130},
        {40, 160},  {41, 118},  {50, 150},  {52, 150},  {70, 170},  {71, 171},  {72, 172},  {74, 174},  {75, 175},
        {80, 180},  {190, 195}, {205, 305}, {207, 307}, {210, 360}, {230, 330}, {240, 340}, {245, 345}, {246, 346},
        {247, 347}, {250, 350}, {265, 365}, {270, 370}, {271, 371}, {272, 372}, {274, 331}, {275, 375}, {276, 374},
        {290, 390}, {296, 396}, {430, 530}, {432, 530}, {433, 530}, {440, 535}, {442, 535}, {443, 535}, {480, 540},
        {481, 541}, {482, 542}, {483, 543}, {484, 550}, {485, 545}, {486, 551}, {487, 552}, {488, 557}, {489, 558}};
    for (const auto& [rodzaj, korekta] : mapa)
        if (rodzaj == AId_RodzajDok)
            return korekta;
    return -1;
}

bool JestKorektaGrupy10(int32_t AId_RodzajDok)
{
    // This set is wider than the results of PodajRodzajKorekty: 112, 185 and 2070 count as
    // corrections although no kind maps to them. Deriving one from the other would therefore
    // change the answers.
    return WZakresach(AId_RodzajDok, {{105, 105}, {110, 112}, {115, 115}, {117, 120}, {125, 125}, {130, 130},
                                      {150, 150}, {160, 160}, {170, 172}, {174, 175}, {180, 180}, {185, 185},
                                      {195, 195}, {2070, 2070}});
}

bool JestKorekta(int32_t AId_RodzajDok)
{
    // The group 10 corrections are taken from the function above, so a code added there counts
    // here too; only the codes from 305 up are listed here.
    return JestKorektaGrupy10(AId_RodzajDok) ||
           WZakresach(AId_RodzajDok, {{305, 305}, {307, 307}, {310, 310}, {330, 331}, {340, 340}, {345, 350},
                                      {361, 366}, {370, 372}, {374, 375}, {377, 377}, {390, 390}, {396, 396},
                                      {530, 530}, {535, 535}, {540, 543}, {545, 545}, {550, 552}, {557, 558},
                                      {560, 560}});
}

int32_t PodajRodzajOpakowan(int32_t AId_GrupaDok, int32_t k)
{
    // The group is chosen first and the kind is looked up only inside it: kind 40 gives 62 in
    // group 10 but 0 in group 20.
    switch (AId_GrupaDok) {
    case 10:
        if (WZakresach(k, {{5, 5}, {10, 11}, {50, 50}, {80, 80}}))
            return 60;
        if (WZakresach(k, {{15, 15}, {19, 19}, {41, 41}, {52, 52}, {190, 190}}))
            return 61;
        if (k == 40)
            return 62;
        if (k == 17)
            return 63;
        // Corrections are merged more coarsely than their source kinds. Kind 5 gives 60 and kind
        // 15 gives 61, yet their corrections 105 and 115 both give 151.
        if (WZakresach(k, {{105, 105}, {110, 112}, {115, 115}, {118, 119}, {150, 150}, {180, 180}, {195, 195},
                           {2070, 2070}}))
            return 151;
        // These are the corrections of kinds 17 and 40, which have packaging kinds 63 and 62 of
        // their own but share 153 once corrected.
        if (k == 117 || k == 160)
            return 153;
        return 0;
    case 20:
        if (WZakresach(k, {{205, 205}, {207, 207}, {250, 250}, {265, 265}, {275, 275}, {290, 290}, {296, 296}}))
            return 280;
        if (WZakresach(k, {{270, 272}, {274, 274}, {276, 276}}))
            return 281;
        // Corrections of the kinds under 280 and of those under 281 meet here: 205 leads to 305
        // and 270 to 370, and both give 376.
        if (WZakresach(k, {{305, 305}, {307, 307}, {331, 331}, {350, 350}, {365, 365}, {370, 372}, {374, 375},
                           {390, 390}, {396, 396}}))
            return 376;
        if (k == 310)
            return 377;
        if (k == 312)
            return 378;
        return 0;
    case 30:
        if (k == 410)
            return 492;
        if (k == 420)
            return 493;
        if (WZakresach(k, {{430, 430}, {432, 433}}))
            return 490;
        if (WZakresach(k, {{440, 440}, {442, 443}, {481, 481}, {488, 489}}))
            return 491;
        if (WZakresach(k, {{480, 480}, {482, 482}, {484, 484}}))
            return 494;
        if (WZakresach(k, {{483, 483}, {485, 487}}))
            return 495;
        if (k == 530)
            return 546;
        if (k == 535)
            return 547;
        // The corrections here come from two packaging kinds: 480 gives 494 and 481 gives 491,
        // while their corrections 540 and 541 both give 548.
        if (WZakresach(k, {{540, 542}, {550, 550}, {557, 558}, {560, 560}}))
            return 548;
        if (WZakresach(k, {{543, 543}, {545, 545}, {551, 552}}))
            return 549;
        return 0;
    default:
        return 0;
    }
}

int32_t ZnakRuchuDok(int32_t AId_GrupaDok, int32_t AId_SpisDok, int32_t k, bool AZKwota, double AKwota)
{
    int32_t znak = 0;
    switch (AId_GrupaDok) {
    case 10:
        // In group 10 the listed kinds are the exceptions and any other code gives -1, even an
        // unknown one. Packaging kinds follow their source kinds: 61 and 63 give 0 like 15 and 17,
        // and 60 gives -1 like 5.
        znak = WZakresach(k, {{15, 15}, {17, 17}, {19, 20}, {22, 22}, {41, 41}, {52, 52}, {61, 61}, {63, 63},
                              {152, 152}, {154, 154}, {190, 190}})
                   ? 0
                   : -1;
        break;
    case 20:
        znak = WZakresach(k, {{312, 312}, {378, 379}}) ? 0 : 1;
        break;
    case 30:
        // In group 30 AId_SpisDok takes precedence over the kind: with 40 there, kind 490 gives
        // -1, although by kind alone it would give 1. When neither is listed the sign stays 0.
        if (WZakresach(AId_SpisDok, {{40, 40}, {90, 90}, {105, 105}, {107, 107}, {115, 115}, {130, 130}, {150, 150},
                                     {1440, 1440}}))
            znak = -1;
        else if (WZakresach(AId_SpisDok,
                            {{50, 50}, {100, 100}, {110, 110}, {120, 120}, {140, 140}, {160, 160}, {170, 170}}))
            znak = 1;
        else if (WZakresach(k, {{490, 490}, {492, 492}, {495, 496}, {546, 546}, {549, 549}, {555, 555}}))
            znak = 1;
        else if (WZakresach(k, {{491, 491}, {493, 494}, {547, 548}, {556, 556}}))
            znak = -1;
        break;
    default:
        break;
    }
    // The amount matters only with AZKwota: a sign of -1 and an amount of -12.5 give 1, and a zero
    // amount gives 0 whatever the kind.
    return AZKwota ? Znak(znak * AKwota) : znak;
}

QString PodajRodzajeKorekt(int32_t AId_RodzajDok, bool AZDodatkowymi)
{
    // The order is the mapped correction, then 310, then the extra code from the switch. Kind 205
    // gives "305,310,314" with AZDodatkowymi and "305,314" without it. A kind with no correction
    // gives an empty string, which text built around the list has to allow for.
    QStringList czesci;
    if (const int32_t korekta = PodajRodzajKorekty(AId_RodzajDok); korekta != -1)
        czesci << QString::number(korekta);
    if (AId_RodzajDok == 205 && AZDodatkowymi)
        czesci << QStringLiteral("310");
    switch (AId_RodzajDok) {
    case 205:
    case 270:
    case 275:
        czesci << QStringLiteral("314");
        break;
    case 207:
    case 272:
        czesci << QStringLiteral("317");
        break;
    case 230:
    case 274:
        czesci << QStringLiteral("316");
        break;
    case 240:
    case 271:
        czesci << QStringLiteral("315");
        break;
    default:
        break;
    }
    return czesci.join(u',');
}

const std::array<QString, IloscOpisowSposobuPobierania>& OpisySposobuPobierania()
{
    // The position in the array is the code, so entries can't be reordered or removed; code 1
    // keeps its place with an empty text. Too many entries fail to compile, but too few would
    // silently leave empty texts at the end.
    static const std::array<QString, IloscOpisowSposobuPobierania> opisy = {
        QStringLiteral("Pobierz z dokumentu lub zapytaj jak nie ma"),
        QString(),
        QStringLiteral("Użyj zapamiętanej, lub zapytaj i zapamiętaj"),
        QStringLiteral("Zawsze zapytaj"),
        QStringLiteral("Pobierz z powiązań ze zlecenia"),
        QStringLiteral("Pobierz z powiązań z pozycji"),
        QStringLiteral("Pobierz z powiązań z nagłówka"),
        QStringLiteral("Pobierz z rozdzielnika z nagłówka"),
        QStringLiteral("Pobierz z rozdzielnika z pozycji"),
        QStringLiteral("Pobierz z powiązań z jednostki organizacyjnej"),
        QStringLiteral("Pobierz z powiązań z jednostki kadrowej"),
        QStringLiteral("Pobierz z powiązań ze spłacanych dokumentów"),
        QStringLiteral("Pobierz z powiązań z miejsca sprzedaży"),
        QStringLiteral("Pobierz z powiązań z miejsca zakupu"),
        QStringLiteral("Pobierz z powiązań z magazynu"),
        QStringLiteral("Rezerwa dla magazynu MM"),
        QStringLiteral("Pobierz z dokumentu spłacanego HM"),
        QStringLiteral("Pobierz z powiązań z grupy środków trwałych"),
        QStringLiteral("Pobierz z powiązań środka trwałego"),
        QStringLiteral("Pobierz z powiązań ewidencji środków trwałych"),
        QStringLiteral("Pobierz z powiązań pozycji MRK"),
        QStringLiteral("Pobierz z pozycji"),
        QStringLiteral("Pobierz z powiązań z samochodu")};
    return opisy;
}

QString KolumnyCechy(const QString& AColumn, const QString& AAlias, const QString& ALabel, int32_t ATypCechy,
                     int32_t ANumer, bool ARzutujCechy)
{
    // Without projection every feature type reads the _S column and ANumer is ignored. With it,
    // type 2 and ANumer 4 turn column X into X_N and append ">4" after the whole column text;
    // types 3 and 5 change only the suffix, and other types stay with _S.
    QString sufiks = QStringLiteral("_S");
    QString numer;
    if (ARzutujCechy) {
        switch (ATypCechy) {
        case 2:
            sufiks = QStringLiteral("_N");
            numer = u'>' + QString::number(ANumer);
            break;
        case 3:
            sufiks = QStringLiteral("_D");
            break;
        case 5:
            sufiks = QStringLiteral("_DC");
            break;
        default:
            break;
        }
    }
    return tables::KolumnaZlacza(AColumn + sufiks, AAlias, ALabel) + numer;
}

std::unique_ptr<TJoinTable> UtworzJoinTableCechy(int32_t ATableDefId, const QString& ATableCaption,
                                                 const QString& ATablePrefix, const QString& AColumn,
                                                 const QString& AAlias, const QString& ALabel,
                                                 const QString& AJoinColumn, const QString& AOwnerJoinColumn,
                                                 TJoinType AJoinType, int32_t ATypCechy, int32_t ANumer)
{
    // While no configuration object exists the feature is treated as not projected, so the join
    // can still be built.
    const bool rzutuj = KonfOxu != nullptr && KonfOxu->GetRzutujCechy();
    return std::make_unique<TJoinTable>(ATableDefId, ATableCaption, ATablePrefix,
                                        KolumnyCechy(AColumn, AAlias, ALabel, ATypCechy, ANumer, rzutuj), AJoinColumn,
                                        AOwnerJoinColumn, AJoinType);
}

void PoprawKreskeKonta(QString& ANrKonta, int32_t ADlugoscSyntetyki)
{
    // Only 2 and 3 are accepted as lengths; any other value, such as 0 or 4, is replaced by 3. An
    // empty account number is left as it is.
    const int32_t dlugosc = ADlugoscSyntetyki == 2 || ADlugoscSyntetyki == 3 ? ADlugoscSyntetyki : 3;
    if (!ANrKonta.isEmpty())
        ANrKonta = UstawKreskePoSyntetyce(ANrKonta, dlugosc);
}

void PoprawKreskeKonta(QString& ANrKonta) { PoprawKreskeKonta(ANrKonta, GetDlugoscSyntetyki()); }

void FormatWyswietlania(int32_t ADecimals, bool ASeparatorTysiecy, bool, QString& AFormat)
{
    // The previous content of AFormat is replaced. Two decimals with the separator give ",##0.00";
    // zero or negative decimals leave out the point as well.
    AFormat = ASeparatorTysiecy ? QStringLiteral(",##0") : QStringLiteral("##0");
    if (ADecimals > 0)
        AFormat += u'.' + QString(ADecimals, u'0');
}
