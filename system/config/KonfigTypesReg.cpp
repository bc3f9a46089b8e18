/*
 * Builds the six configuration scopes from one constant table and keeps them in the register that
 * owns them. RejestrujTypyKonfiguracji has to run first, because the other two methods work
 * through the raw pointers it sets. After that managers can be added, and
 * UstawKontekstDlaTypowKonfiguracji points the user and workstation scopes at their current
 * subjects. One flag of the register, handed to the scopes by address, tells whether reads go back
 * to the database.
 */
#include "system/config/KonfigTypesReg.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "system/config/Konfiguracja.h"

namespace {

// Company parameter: every configuration read goes to the database.
constexpr int32_t ParamReadFromDatabase = 755;

struct TScopeRow {
    const char16_t* Code;
    const char16_t* Name;
    bool InSystem;
    int32_t WindowId;
    int32_t OperId;
    TKonfigSubject Subject;
    int32_t EditRight;
    const char16_t* BitmapName;
};

// The position of a row is the index of its scope: StoreOf and the kt pointers rely on the same
// order, so row 4 must stay the workstation scope of the company database. Moving a row alone
// would pair a scope with another scope's store.
const TScopeRow Scopes[] = {
    {u"00", u"Parametry zapisywane w firmie", false, 37480, 318, TKonfigSubject::None, 37740, u"ICNK_K_FIRMA"},
    {u"01", u"Parametry użytkownika zapisywane w systemie", true, 37500, 24, TKonfigSubject::User, 37750,
     u"ICNK_K_USER_SYS"},
    {u"02", u"Parametry programu", true, 37470, 22, TKonfigSubject::None, 37770, u"ICNK_K_PROGRAM"},
    {u"03", u"Parametry stanowiska zapisywane w systemie", true, 37490, 23, TKonfigSubject::Station, 37760,
     u"ICNK_K_STAN_SYS"},
    {u"04", u"Parametry stanowiska zapisywane w firmie", false, 37510, 319, TKonfigSubject::Station, 37790,
     u"ICNK_K_STAN_FIRMA"},
    {u"05", u"Parametry użytkownika zapisywane w firmie", false, 37520, 320, TKonfigSubject::User, 37780,
     u"ICNK_K_USER_FIRM"},
};

// The button picture of a scope is its tree picture's name with this ending.
const QString BtnBitmapSuffix = QStringLiteral("_32_16");

// A picture of the program's resources by name.
QImage BitmapResource(const QString& name) { return QImage(QStringLiteral(":/bitmaps/%1.png").arg(name)); }

std::unique_ptr<TKonfigReadSave> StoreOf(int index)
{
    switch (index) {
    case 0: return std::make_unique<TKonfiguracjaFirmyReadSave>();
    case 1: return std::make_unique<TKonfiguracjaUzytkownikaReasSave>();
    case 2: return std::make_unique<TKonfiguracjaProgramuReadSave>();
    case 3: return std::make_unique<TKonfiguracjaStanowiskaReasSave>();
    case 4: return std::make_unique<TKonfiguracjaStanowiskaFirmyReadSave>();
    default: return std::make_unique<TKonfiguracjaUzytkownikFirmaReasSave>();
    }
}

} // namespace

void TKonfigTypesRegister::RejestrujTypyKonfiguracji()
{
    // Holds until UstawKontekstDlaTypowKonfiguracji replaces it with the company's own setting.
    ReadParamsFromDatabase = true;
    for (int i = 0; i < 6; ++i) {
        const TScopeRow& row = Scopes[i];
        // The scope is given the flag's address, not its value, so the register must stay in place
        // while its scopes are in use.
        auto type = std::make_unique<TKonfigType>(QString::fromUtf16(row.Name), StoreOf(i), &ReadParamsFromDatabase);
        type->DataBaseToOper = row.InSystem ? GlobalSystemDatabase : GlobalFirmaDatabase;
        type->RejestrOperWindowID = row.WindowId;
        type->RejestrOperID = row.OperId;
        type->Subject = row.Subject;
        if (row.Subject != TKonfigSubject::None) {
            type->WriteSubjectToOper = true;
            type->SubjectRegOperText = row.Subject == TKonfigSubject::User ? QStringLiteral("Zmiana dla użytkownika (ID)")
                                                                           : QStringLiteral("Zmiana dla stanowiska (ID)");
        }
        type->RodzajBazyOkna = row.InSystem ? rboSystem : rboFirma;
        type->helptopic = QString::fromUtf16(row.Code);
        type->UstawNumerPrawaDoEdycji(row.EditRight);
        type->BitmapName = QString::fromUtf16(row.BitmapName);
        type->Bitmap = BitmapResource(type->BitmapName);
        // For the company scope, ICNK_K_FIRMA gives ICNK_K_FIRMA_32_16.
        type->BtnBitmapName = type->BitmapName + BtnBitmapSuffix;
        type->BtnBitmap = BitmapResource(type->BtnBitmapName);
        FTypes[size_t(i)] = std::move(type);
    }
    // These pointers own nothing, FTypes does. A second registration would destroy the scopes that
    // managers and readers already point to.
    ktFirma = FTypes[0].get();
    ktUzytkownika = FTypes[1].get();
    ktProgramu = FTypes[2].get();
    ktStanowiska = FTypes[3].get();
    ktStanowiskoFirma = FTypes[4].get();
    ktUzytkownikFirma = FTypes[5].get();
}

void TKonfigTypesRegister::AddKonfigManager(TKonfigManager* aManager)
{
    for (TKonfigType* type : {ktFirma, ktUzytkownika, ktStanowiska, ktStanowiskoFirma, ktProgramu, ktUzytkownikFirma})
        type->AddManager(aManager);
}

void TKonfigTypesRegister::UstawKontekstDlaTypowKonfiguracji()
{
    ReadParamsFromDatabase = ktFirma->GetParamBool(ParamReadFromDatabase);
    ktFirma->RozpocznijCzytanieZeZrodla();
    // Without a configuration module the scopes are bound to subject 0.
    const int32_t user = Konfig ? Konfig->AktUser() : 0;
    const int32_t station = Konfig ? Konfig->AktStanowiskoId() : 0;
    for (TKonfigType* type : {ktUzytkownika, ktStanowiska, ktStanowiskoFirma, ktUzytkownikFirma}) {
        // Whatever is not a user scope gets the workstation's id, which holds only because the
        // list leaves out the scopes with no subject.
        type->Id_Subject = type->Subject == TKonfigSubject::User ? user : station;
        type->RozpocznijCzytanieZeZrodla();
    }
}
