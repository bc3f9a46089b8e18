/*
 * Fills, reads and focuses the firm, account and password fields on behalf of a login window that
 * owns the widgets. A window normally fills the firm list and the defaults first and then applies
 * the command line, so that its values win. Messages go through the FPokaz callback, which lets
 * each window show them in its own manner.
 */
#include "system/session/ui/PolaLogowania.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/Konfiguracja.h"
#include "system/session/DM_system.h"
#include "system/session/LoginParametry.h"
#include "windows/main/fRE_MNU.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

TPolaLogowania::TPolaLogowania(TDMsystem& ADM, QComboBox* AFirma, QLineEdit* AUzytkownik, QLineEdit* AHaslo,
                               TPokaz APokaz)
    : FDM(ADM), FFirma(AFirma), FUzytkownik(AUzytkownik), FHaslo(AHaslo), FPokaz(std::move(APokaz))
{
}

void TPolaLogowania::WypelnijFirmy()
{
    // Cleared before the check, so a program that connects to no firm gets an empty list and
    // Firma() returns none.
    FFirma->clear();
    if (!FDM.NeedConectToFirma)
        return;
    FDM.FillComboFirm(FFirma, QString());
    if (FFirma->count() == 0) {
        FPokaz(QStringLiteral("Nie założono firmy.") + u' ' + QStringLiteral("Uruchom program \"Kalverno\""));
        // Leaves by exception: the caller's remaining steps are skipped, not just this method.
        Abort();
    }
}

void TPolaLogowania::UstawDomyslne()
{
    if (FDM.OnlyAdmin()) {
        if (FUzytkownik->text().isEmpty())
            FUzytkownik->setText(QStringLiteral("Admin"));
    } else {
        // Konfig may be null; that is treated like an empty last user and gives "Admin".
        const QString ostatni = Konfig ? Konfig->LastUser() : QString();
        FUzytkownik->setText(ostatni.isEmpty() ? QStringLiteral("Admin") : ostatni);
    }
    FHaslo->clear();
}

bool TPolaLogowania::Zastosuj(const TParametryLogowania& AParametry)
{
    for (const QString& blad : AParametry.Bledy)
        FPokaz(blad);
    if (AParametry.Uzytkownik)
        FUzytkownik->setText(*AParametry.Uzytkownik);
    if (AParametry.Haslo)
        FHaslo->setText(*AParametry.Haslo);
    bool znaleziona = true;
    if (AParametry.Firma) {
        int index = -1;
        for (int i = 0; i < FFirma->count() && index < 0; ++i) {
            // Only the listed name is put in capitals, so the parameter must already be: a listed
            // "Alfa" matches "ALFA" but not "Alfa". The loop stops at the first match.
            if (FFirma->itemText(i).toUpper() == *AParametry.Firma)
                index = i;
        }
        if (index >= 0) {
            FFirma->setCurrentIndex(index);
        } else {
            FPokaz(QStringLiteral("Brak firmy ") + *AParametry.Firma + QStringLiteral(" w spisie dostępnych firm."));
            znaleziona = false;
        }
    }
    // The lock holds even when the firm was not found; the caller has to deal with a list nobody
    // can change.
    if (AParametry.BlokadaFirmy)
        FFirma->setEnabled(false);
    return znaleziona;
}

std::optional<int32_t> TPolaLogowania::Firma() const
{
    if (FFirma->currentIndex() < 0)
        return std::nullopt;
    // The id travels as the item's data, so the order of the list does not matter.
    return FFirma->currentData().toInt();
}

void TPolaLogowania::Fokus(TPoleLogowania APole)
{
    switch (APole) {
    case TPoleLogowania::Uzytkownik:
        FUzytkownik->setFocus();
        break;
    case TPoleLogowania::Haslo:
        FHaslo->setFocus();
        break;
    case TPoleLogowania::Firma:
        // The list may be hidden or locked by the command line; the focus then stays where it is.
        if (FFirma->isVisible() && FFirma->isEnabled())
            FFirma->setFocus();
        break;
    case TPoleLogowania::Zadne:
        break;
    }
}

bool TPolaLogowania::UstalUzytkownika(bool AOnlyConfirmAktUser, bool& AZamknijProgram, bool ACloseAppIfCancel,
                                      const std::function<bool()>& APokaz)
{
    // When confirming, the account name already in the field is kept, so the caller must have
    // filled it beforehand.
    FUzytkownik->setEnabled(!AOnlyConfirmAktUser);
    if (AOnlyConfirmAktUser) {
        FHaslo->setFocus();
    } else {
        FUzytkownik->clear();
        FUzytkownik->setFocus();
    }
    // The cancel rule holds for this showing only, also when showing fails.
    const auto zamknij = ValueForScope(AZamknijProgram, ACloseAppIfCancel, bool(AZamknijProgram));
    return APokaz();
}

TfRE_MNU* GlowneOknoProgramu()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<TfRE_MNU*>(widget))
            return main;
    }
    // Null is a normal answer, for which callers must be ready.
    return nullptr;
}
