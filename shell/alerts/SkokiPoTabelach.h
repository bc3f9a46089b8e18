#pragma once

#include "shell/alerts/GoToFromId.h"
#include "shell/alerts/ShowFromId.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include <QDialog>
#include <QLatin1String>
#include <QString>
#include <cstdint>
#include <optional>

class QTableWidget;

// Record jumps by the table definitions, for a program without the windows of the ERP's modules: a record
// named by its id field ("id_kontrah") is shown from the table that field keys, the table named by the field
// without a table alias and without "id_" whose definition holds the field. "Pokaż" shows the record's
// values, "Idź do" the table's list standing on the record.

// The table of a record and its key column, from the table definitions.
struct TTabelaRekordu {
    QString Tabela;
    QString Klucz;
};

// The table that the id field keys; none for a name that names no table of the definitions.
std::optional<TTabelaRekordu> TabelaRekordu(const QString& AIdName);

// The values of one record of the company database, read-only, each under its column's label.
class TfRekord : public QDialog {
    Q_OBJECT

public:
    // Reads the record; raises when the table has no record of that id.
    TfRekord(const TTabelaRekordu& ATabela, int64_t AId, QWidget* AOwner = nullptr);

    QTableWidget* SG_Rekord = nullptr;
};

// The rows of one table of the company database as a read-only list.
class TfRekordyTabeli : public TfRE_formaBazyProsta {
    Q_OBJECT

public:
    // The lists of the go-to kinds keep their settings under this id plus the kind.
    static constexpr int32_t kWindowId = 60400;

    TfRekordyTabeli(const TTabelaRekordu& ATabela, Global::TTypeGoTO ARodzaj, QWidget* AOwner = nullptr);
    void Mcreate(bool Dictionary) override;
    // Shown modally, the list stands over the middle of the main window, no larger than it: the place it keeps is
    // one in the main window's list area, which a window of its own does not share.
    void FormShow() override;

private:
    // Titles the columns made before the fields had their labels.
    void TytulujKolumny();

    TTabelaRekordu FTabela;
    Global::TTypeGoTO FRodzaj;
};

// "Idź do": the list of the table that the kind's id field keys, standing on the record; none for a kind
// without a table. The modal one belongs to the main window.
class TGoToFromIdTabel : public TGoToFromId {
public:
    TfRE_formaBazyProsta* GetGotoWindow(Global::TTypeGoTO typeGoTo, int32_t ID) override;
    TfRE_formaBazyProsta* GetGotoModalWindow(Global::TTypeGoTO typeGoTo, int32_t ID) override;
};

// "Pokaż": the record's values, modally.
class TShowFromIdTabel : public TvhShowFromId {
public:
    bool ShowFromIdF2Exists(const QString& aIdName) override;
    void ShowFromIdF2(const QString& IdName, int64_t IdValue, int32_t AddIdValue, int32_t Id_RodzajDok) override;
    // Every entry shows, through ShowFromIdF2, the record that its first id parameter names ("AId_Kontrah": the
    // contractor); a second id is not needed for that. An entry whose parameter names no id field shows nothing.
#define VH_SHOW_TABEL(name, parameters, arguments) \
    void name parameters override { PokazWpis(QLatin1String(#parameters), VH_SHOW_TABEL_ARGUMENTY arguments); }
#define VH_SHOW_TABEL_ARGUMENTY(...) __VA_ARGS__
    VH_SHOW_FROM_ID_ENTRIES(VH_SHOW_TABEL)
#undef VH_SHOW_TABEL_ARGUMENTY
#undef VH_SHOW_TABEL

    // The id field an entry's parameters name first: "(int32_t AId_Kontrah)" names ID_KONTRAH; empty when
    // the first parameter is no id.
    static QString PoleParametru(QLatin1String AParametry);

private:
    void PokazWpis(QLatin1String AParametry, int64_t AId, int64_t ADrugieId = 0);
    void PokazWpis(QLatin1String AParametry, const QString& AIdName, int64_t AId);
};
