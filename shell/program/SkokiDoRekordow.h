#pragma once

#include "shell/alerts/SkokiPoTabelach.h"

// "Pokaż" of the program: a user's account ("id_uzytkownik") in the account editor, without changes; any
// other record from its table.
class TShowFromIdProgramu : public TShowFromIdTabel {
public:
    bool ShowFromIdF2Exists(const QString& aIdName) override;
    void ShowFromIdF2(const QString& IdName, int64_t IdValue, int32_t AddIdValue, int32_t Id_RodzajDok) override;
};

// Installs the program's go-to and show services, for the alerts' "Idź do" and "Pokaż".
void ZainstalujSkokiDoRekordow();
