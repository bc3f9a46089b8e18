/*
 * Works out which settings of a document definition are shown and editable by evaluating a rule
 * table read from a JSON resource. SetProperty takes a group, a kind and a context and asks the
 * rules of each setting whether one of their alternatives holds; an alternative holds when its
 * code sets, options and predicates all agree. The table is parsed once, at first use, into an
 * array indexed like the settings list, so names, rules and parameter objects share one index.
 * Unknown keys, options and setting names, duplicates and gaps throw while it loads.
 */
#include "system/documents/DefDokParams.h"

#include "platform/firebird/FbSQLDA.h"
#include "platform/rtl/Exception.h"
#include "system/config/KonfiguracjaOxu.h"
#include "system/invoicing/biblOxu.h"
#include "tables/shared/zgStr.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

const std::array<QString, TDefDokParams::IloscParametrow>& NazwyParametrow()
{
// Turns each entry of DEFDOK_PARAMS into its own name as text, so a position here equals the
// setting's enum value and its slot in FParams.
#define DEFDOK_PARAM_NAME(name) QStringLiteral(#name),
    static const std::array<QString, TDefDokParams::IloscParametrow> nazwy = {DEFDOK_PARAMS(DEFDOK_PARAM_NAME)};
#undef DEFDOK_PARAM_NAME
    return nazwy;
}

// Inclusive at both ends; a single code is stored with Od equal to Do.
struct TZakresDefDok {
    int32_t Od;
    int32_t Do;
};

// A code set written as "5,10,117-120".
class TKody {
public:
    TKody() = default;
    // Empty pieces are dropped, so an empty text gives no ranges and Zawiera is then false for any
    // code. "5,10,117-120" becomes {5,5}, {10,10} and {117,120}. The hyphen separates the two
    // ends, so a negative code cannot be written: "-5" has an empty first part, which fails to
    // convert and throws.
    explicit TKody(const QString& ATekst)
    {
        for (const QString& czesc : ATekst.split(u',', Qt::SkipEmptyParts)) {
            bool ok1 = false;
            bool ok2 = false;
            const int32_t od = czesc.section(u'-', 0, 0).toInt(&ok1);
            const int32_t doK = czesc.contains(u'-') ? czesc.section(u'-', 1, 1).toInt(&ok2) : od;
            // ok2 stays false for a piece without a hyphen, so it counts only when there is one;
            // "7-" throws because its second part is empty.
            if (!ok1 || (czesc.contains(u'-') && !ok2))
                throw Exception(QStringLiteral("Błędny zbiór kodów w ustawieniach definicji dokumentów: ") + ATekst);
            FZakresy.push_back({od, doK});
        }
    }
    bool Zawiera(int32_t AKod) const
    {
        for (const TZakresDefDok& zakres : FZakresy)
            if (AKod >= zakres.Od && AKod <= zakres.Do)
                return true;
        return false;
    }

private:
    std::vector<TZakresDefDok> FZakresy;
};

// One question to the rules, passed down from TRegula to Predykat. It holds only a reference to
// the context, which must outlive it.
struct TStanDefDok {
    int32_t Grupa;
    int32_t Rodzaj;
    const TDefDokKontekst& Kontekst;
};

bool Opcja(const QString& ANazwa, const TDefDokKontekst& k)
{
    // A key is matched as a whole text: "!381" and "726=2" are names of entries, not expressions
    // that get parsed, so a new comparison needs its own entry.
    static const std::map<QString, bool (*)(const TDefDokKontekst&)> opcje = {
        {QStringLiteral("serwis"), [](const TDefDokKontekst& c) { return c.UzytkownikSerwisowy; }},
        {QStringLiteral("164"), [](const TDefDokKontekst& c) { return c.ObslugaKolumnyKs; }},
        {QStringLiteral("193"), [](const TDefDokKontekst& c) { return c.AkceptacjaDokumentow; }},
        {QStringLiteral("!381"), [](const TDefDokKontekst& c) { return !c.EdycjaGenNrDostawyPartii; }},
        {QStringLiteral("726=2"), [](const TDefDokKontekst& c) { return c.MMAutoRealizacja == 2; }},
        {QStringLiteral("814"), [](const TDefDokKontekst& c) { return c.MiesVAT; }},
        {QStringLiteral("999=1"), [](const TDefDokKontekst& c) { return c.GenNrDostawyPartii == 1; }},
        {QStringLiteral("1091"), [](const TDefDokKontekst& c) { return c.AutoAkceptPoz; }},
        {QStringLiteral("2008"), [](const TDefDokKontekst& c) { return c.RodzajGrupKartDoZakresuPoz; }},
        {QStringLiteral("2046"), [](const TDefDokKontekst& c) { return c.DokPrzesylElektron; }},
        {QStringLiteral("2226"), [](const TDefDokKontekst& c) { return c.PokazSposZaliczeniaDoKosztow; }}};
    const auto it = opcje.find(ANazwa);
    if (it == opcje.end())
        throw Exception(QStringLiteral("Nieznana opcja w ustawieniach definicji dokumentów: ") + ANazwa);
    return it->second(k);
}

// An unknown name throws when Spelniony reaches it, not while the table loads.
bool Predykat(const QString& ANazwa, const TStanDefDok& s)
{
    if (ANazwa == QLatin1String("opakowania"))
        return PodajRodzajOpakowan(s.Grupa, s.Rodzaj) != 0;
    if (ANazwa == QLatin1String("korekta"))
        return PodajRodzajKorekty(s.Rodzaj) != -1;
    if (ANazwa == QLatin1String("korektaGrupy10"))
        return JestKorektaGrupy10(s.Rodzaj);
    if (ANazwa == QLatin1String("korektaWszystkich"))
        return JestKorekta(s.Rodzaj);
    if (ANazwa == QLatin1String("nieKorekta"))
        return !JestKorekta(s.Rodzaj);
    // Zero passes as well as a negative sign; a result of 1 or more fails.
    if (ANazwa == QLatin1String("znakPonizej1"))
        return ZnakRuchuDok(s.Grupa, s.Kontekst.Id_SpisDok, s.Rodzaj, false, 0) < 1;
    throw Exception(QStringLiteral("Nieznany warunek w ustawieniach definicji dokumentów: ") + ANazwa);
}

// All conditions of one alternative.
class TWarunek {
public:
    explicit TWarunek(const QJsonObject& AObiekt)
    {
        // Any other key throws, since a misspelt one would otherwise be ignored and leave the
        // alternative wider than written.
        static const QStringList klucze = {QStringLiteral("g"), QStringLiteral("ng"), QStringLiteral("k"),
                                           QStringLiteral("nk"), QStringLiteral("e"), QStringLiteral("opt"),
                                           QStringLiteral("p")};
        for (const QString& klucz : AObiekt.keys())
            if (!klucze.contains(klucz))
                throw Exception(QStringLiteral("Nieznany klucz w ustawieniach definicji dokumentów: ") + klucz);
        // Fills the set only when the key is present, because absent and empty differ: without "g"
        // every group passes, while "g" with an empty text creates a set containing nothing, so no
        // group passes. Codes must be JSON strings; a bare number reads as empty text.
        const auto kody = [&](const char* klucz, std::optional<TKody>& cel) {
            if (AObiekt.contains(QLatin1String(klucz)))
                cel.emplace(AObiekt.value(QLatin1String(klucz)).toString());
        };
        kody("g", FGrupy);
        kody("ng", FNieGrupy);
        kody("k", FRodzaje);
        kody("nk", FNieRodzaje);
        kody("e", FWpisy);
        // A missing key gives an empty list, which imposes no condition; several names separated
        // by commas must all hold.
        FOpcje = AObiekt.value(QLatin1String("opt")).toString().split(u',', Qt::SkipEmptyParts);
        FPredykaty = AObiekt.value(QLatin1String("p")).toString().split(u',', Qt::SkipEmptyParts);
        // The results are thrown away: trying each option on a default context makes an unknown
        // name throw during loading.
        const TDefDokKontekst proba;
        for (const QString& opcja : FOpcje)
            Opcja(opcja, proba);
    }

    bool Spelniony(const TStanDefDok& s) const
    {
        // A set that was not given is passed over. With g "5,10" and nk "117-120", group 5 with
        // kind 118 fails here, while group 5 with kind 121 goes on to the options.
        if ((FGrupy && !FGrupy->Zawiera(s.Grupa)) || (FNieGrupy && FNieGrupy->Zawiera(s.Grupa)) ||
            (FRodzaje && !FRodzaje->Zawiera(s.Rodzaj)) || (FNieRodzaje && FNieRodzaje->Zawiera(s.Rodzaj)) ||
            (FWpisy && !FWpisy->Zawiera(s.Kontekst.Id_SpisDok)))
            return false;
        for (const QString& opcja : FOpcje)
            if (!Opcja(opcja, s.Kontekst))
                return false;
        for (const QString& predykat : FPredykaty)
            if (!Predykat(predykat, s))
                return false;
        return true;
    }

private:
    std::optional<TKody> FGrupy;
    std::optional<TKody> FNieGrupy;
    std::optional<TKody> FRodzaje;
    std::optional<TKody> FNieRodzaje;
    std::optional<TKody> FWpisy;
    QStringList FOpcje;
    QStringList FPredykaty;
};

// Any of its alternatives; none means never.
class TRegula {
public:
    TRegula() = default;
    explicit TRegula(const QJsonValue& AWartosc)
    {
        // A missing key arrives as an undefined value and is rejected, so "show" and "edit" are
        // mandatory. The list [] is never met, whereas [{}] has one alternative without conditions
        // and is met always.
        if (!AWartosc.isArray())
            throw Exception(QStringLiteral("Reguła ustawień definicji dokumentów nie jest listą."));
        for (const QJsonValue& alternatywa : AWartosc.toArray())
            FAlternatywy.emplace_back(alternatywa.toObject());
    }
    bool Spelniona(const TStanDefDok& s) const
    {
        for (const TWarunek& warunek : FAlternatywy)
            if (warunek.Spelniony(s))
                return true;
        return false;
    }

private:
    std::vector<TWarunek> FAlternatywy;
};

struct TRegulyParametru {
    TRegula Pokaz;
    TRegula Edycja;
    TRegula TylkoPokaz;
    // Tells a missing onlyShow from an empty one: when false, SetProperty leaves OnlyShow alone,
    // while an empty list sets it to false.
    bool MaTylkoPokaz = false;
};

std::array<TRegulyParametru, TDefDokParams::IloscParametrow> WczytajReguly()
{
    QFile plik(QStringLiteral(":/system/documents/DefDokParams.json"));
    if (!plik.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Brak tabeli ustawień definicji dokumentów."));
    QJsonParseError blad{};
    const QJsonDocument dokument = QJsonDocument::fromJson(plik.readAll(), &blad);
    if (blad.error != QJsonParseError::NoError)
        throw Exception(QStringLiteral("Błędna tabela ustawień definicji dokumentów: ") + blad.errorString());
    std::array<TRegulyParametru, TDefDokParams::IloscParametrow> reguly;
    std::array<bool, TDefDokParams::IloscParametrow> opisane{};
    // A missing "settings" array gives no iterations, and the completeness check below then throws
    // for the first setting, WyrNr.
    for (const QJsonValue& wpis : dokument.object().value(QLatin1String("settings")).toArray()) {
        const QJsonObject obiekt = wpis.toObject();
        TRegulyParametru regula;
        regula.Pokaz = TRegula(obiekt.value(QLatin1String("show")));
        const QJsonValue edycja = obiekt.value(QLatin1String("edit"));
        // Pokaz has to be built before this line because "same" copies it. A list reads as empty
        // text in toString and so becomes a rule of its own.
        regula.Edycja = edycja.toString() == QLatin1String("same") ? regula.Pokaz : TRegula(edycja);
        regula.MaTylkoPokaz = obiekt.contains(QLatin1String("onlyShow"));
        if (regula.MaTylkoPokaz)
            regula.TylkoPokaz = TRegula(obiekt.value(QLatin1String("onlyShow")));
        // One entry can serve several settings; each listed name gets its own copy of the rule.
        for (const QJsonValue& nazwa : obiekt.value(QLatin1String("names")).toArray()) {
            const auto it = std::find(NazwyParametrow().begin(), NazwyParametrow().end(), nazwa.toString());
            if (it == NazwyParametrow().end())
                throw Exception(QStringLiteral("Nieznane ustawienie definicji dokumentów: ") + nazwa.toString());
            const auto indeks = static_cast<size_t>(it - NazwyParametrow().begin());
            // A second entry for a name would silently replace the first.
            if (opisane[indeks])
                throw Exception(QStringLiteral("Ustawienie definicji dokumentów opisane dwa razy: ") + *it);
            opisane[indeks] = true;
            reguly[indeks] = regula;
        }
    }
    // Without this check a forgotten setting would keep rules with no alternatives and be neither
    // shown nor editable.
    for (size_t i = 0; i < opisane.size(); ++i)
        if (!opisane[i])
            throw Exception(QStringLiteral("Brak reguły ustawienia definicji dokumentów: ") + NazwyParametrow()[i]);
    return reguly;
}

const std::array<TRegulyParametru, TDefDokParams::IloscParametrow>& Reguly()
{
    // Loaded at the first call and then kept. If loading throws, the static stays uninitialised
    // and the next call tries again.
    static const auto reguly = WczytajReguly();
    return reguly;
}

} // namespace

TDefDokKontekst TDefDokKontekst::Odczytaj(int32_t AId_RodzajDok)
{
    TDefDokKontekst kontekst;
    kontekst.Id_SpisDok = PodajzQueryFirmy(QStringLiteral("ID_SPISDOK"), QStringLiteral("RODZAJDOK"),
                                           QStringLiteral("ID_RODZAJDOK = ") + QString::number(AId_RodzajDok))
                              .AsInteger();
    // Without a configuration object the user counts as ordinary; with one, any type other than
    // utZwykly satisfies "serwis".
    kontekst.UzytkownikSerwisowy = Konfig != nullptr && Konfig->AktUserType() != utZwykly;
    // The list entry and user type are already set; the rest keeps its defaults, under which
    // "814", "999=1" and "!381" hold and the other numbered options do not.
    if (KonfOxu == nullptr)
        return kontekst;
    kontekst.ObslugaKolumnyKs = KonfOxu->GetObslugaKolumnyKs();
    kontekst.AkceptacjaDokumentow = KonfOxu->GetAkceptacjaDokumentow();
    kontekst.EdycjaGenNrDostawyPartii = KonfOxu->GetEdycjaGenNrDostawyPartii();
    kontekst.MMAutoRealizacja = KonfOxu->GetMMAutoRealizacja();
    kontekst.MiesVAT = KonfOxu->GetMiesVAT();
    kontekst.GenNrDostawyPartii = KonfOxu->GetGenNrDostawyPartii();
    kontekst.AutoAkceptPoz = KonfOxu->GetAutoAkceptPoz();
    kontekst.RodzajGrupKartDoZakresuPoz = KonfOxu->GetRodzajGrupKartDoZakresuPoz();
    kontekst.DokPrzesylElektron = KonfOxu->GetDokPrzesylElektron();
    kontekst.PokazSposZaliczeniaDoKosztow = KonfOxu->GetPokazSposZaliczeniaDoKosztow();
    return kontekst;
}

TDefDokParams::TDefDokParams()
{
    // The accessors dereference these pointers unchecked, so each slot needs its object from the
    // start.
    for (auto& param : FParams)
        param = std::make_unique<TDefDokParam>();
}

// An index past the list throws std::out_of_range; a negative one becomes a huge size_t and throws
// too.
QString TDefDokParams::NazwaParametru(int32_t AIndex) { return NazwyParametrow().at(static_cast<size_t>(AIndex)); }

void TDefDokParams::SetProperty(int32_t AId_GrupaDok, int32_t AId_RodzajDok, int32_t AId_DefDok)
{
    SetProperty(AId_GrupaDok, AId_RodzajDok, AId_DefDok, TDefDokKontekst::Odczytaj(AId_RodzajDok));
}

void TDefDokParams::SetProperty(int32_t AId_GrupaDok, int32_t AId_RodzajDok, int32_t AId_DefDok,
                                const TDefDokKontekst& AKontekst)
{
    // The ids must be stored before UstawEtykieteMMPrzyjecie runs, because it reads FId_RodzajDok.
    FId_GrupaDok = AId_GrupaDok;
    FId_RodzajDok = AId_RodzajDok;
    FId_DefDok = AId_DefDok;
    const TStanDefDok stan{AId_GrupaDok, AId_RodzajDok, AKontekst};
    // Flags are overwritten in place, so the object can be reused for another definition and
    // references from the accessors stay valid.
    for (size_t i = 0; i < FParams.size(); ++i) {
        const TRegulyParametru& regula = Reguly()[i];
        FParams[i]->Show = regula.Pokaz.Spelniona(stan);
        FParams[i]->Edit.Edit = regula.Edycja.Spelniona(stan);
        if (regula.MaTylkoPokaz)
            FParams[i]->Edit.OnlyShow = regula.TylkoPokaz.Spelniona(stan);
    }
    UstawEtykieteMMPrzyjecie(AKontekst.Id_SpisDok);
}

void TDefDokParams::UstawEtykieteMMPrzyjecie(int32_t AId_SpisDok)
{
    struct TEtykieta {
        int32_t Tag;
        const char16_t* Tekst;
    };
    // Tag 0 with an empty text is the result when no case applies, and it wipes what an earlier
    // SetProperty left.
    TEtykieta etykieta{0, u""};
    // The first match wins: kind 420 gets tag 1 even with list entry 40, but kind 493 with entry
    // 40 gets tag 2, because the entry is tested before that kind.
    if (FId_RodzajDok == 420)
        etykieta = {1, u"Automatyczny dokument MM+"};
    else if (AId_SpisDok == 40)
        etykieta = {2, u"Dok. PZ dla mag. konsygnacyjnych"};
    else if (FId_RodzajDok == 493)
        etykieta = {3, u"Automatyczny dokument opak. MM+"};
    else if (FId_RodzajDok == 446)
        etykieta = {4, u"Automatyczny dok. PW grupowa zamiana kart."};
    else if (FId_RodzajDok == 444)
        etykieta = {5, u"Automatyczny dok. PW zamiana kartoteki"};
    else if (FId_RodzajDok == 445)
        etykieta = {6, u"Automatyczny dok. PW zamiana kartotek"};
    MMPrzyjecie().Tag = etykieta.Tag;
    MMPrzyjecie().DisplayLabel = QString::fromUtf16(etykieta.Tekst);
}
