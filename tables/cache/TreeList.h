#pragma once

#include "platform/rtl/StringList.h"

#include <QHash>
#include <QString>
#include <array>

#include <functional>

class TQWZORPlanuKont;

// The company's synthetic length of an account number (2 or 3). The company configuration fills the hook;
// until then, and for any other value, the length is 3.
extern std::function<int()> DlugoscSyntetykiHook;
int GetDlugoscSyntetyki();

// The dashed number of an account: no dash inside the synthetic part of K characters, one right after it.
QString UstawKreskePoSyntetyce(const QString& nr, int dlugoscSyntetyki);

// One account of the tree.
class TmyKonto : public TObject {
public:
    QString Nr;
    QString NrKreski;
    QString NrNazwa;
    QString NrNazwaKonta;
    std::array<int, 5> ID_Analityka{};
    std::array<int, 5> DlAnal{};
    std::array<int, 5> DlAnalPo{};
    int Index = 0;

    // The dashed number followed by the analytic segments of the full account number tekst.
    QString GetNrKreskiAnalityka(const QString& tekst) const;
};

// The chart of accounts of one account query, sorted and keyed by account number. Owns its items. The
// numbers are kept in the Polish collation, as the rows are sorted, whatever the machine's locale: under
// another locale's collation an account with a diacritic could come between an account and its sub-accounts.
class TmyTreeList : public TStringList {
public:
    // The query is expected open and is not owned; dlugoscSyntetyki is the company's synthetic length.
    explicit TmyTreeList(TQWZORPlanuKont* aQWzorPlanuKont, int dlugoscSyntetyki = GetDlugoscSyntetyki());
    ~TmyTreeList() override;

    void Clear() override;
    void AktDrzewo();
    TmyKonto* GetKonto(int Index) const;
    TmyKonto* ZnajdzKonto(const QString& co);
    TmyKonto* ZnajdzKontoNajblizsze(const QString& co);
    bool KontoJestNadrzedne(const QString& Konto);

    bool NeedRefresh() const { return fNeedRefresh; }
    void SetNeedRefresh(bool value) { fNeedRefresh = value; }

private:
    struct TAnalityka {
        QString Nazwa;
        int NaIluZnakach = 0;
        int NaIluPoNip = 0;
    };

    void OdswiezJesliTrzeba();
    void WczytajAnalityki();
    void PrzejdzDo(int kursor);
    void DodajPodkonta(const TmyKonto& rodzic);
    const TmyKonto& DodajKonto(const QString& nrKreski);
    void FreeItems();
    // True when the number is in the tree; index is its position or where it would go.
    bool Znajdz(const QString& nr, int& index) const;

    TQWZORPlanuKont* fTempQWzorPlanuKont;
    int fDlugoscSyntetyki;
    bool fNeedRefresh = false;
    QHash<int, TAnalityka> fAnalityki;
    std::vector<int> fIds;
    int fKursor = 0;
};
