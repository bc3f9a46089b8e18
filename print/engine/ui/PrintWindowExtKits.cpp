/*
 * Runs the kit page of the settings window, where kits of print settings are listed, added,
 * edited, deleted, switched on or off, exported and imported. Each list line carries its kit's ID
 * under Qt::UserRole, and the handlers turn the selected line back into a kit of fPrintParamList
 * through that ID. A handler that changes the kits therefore also has to update the line or refill
 * the list. Editing opens a second window of the same class on the same fPrintParamList, so the
 * active kit is switched for that time and put back afterwards.
 */
#include "print/engine/ui/PrintWindowExt.h"

#include "foundation/forms/WindowRights.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Finally.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/PrintSaverINI.h"
#include "print/engine/settings/SaveParam.h"
#include "print/engine/ui/SelectDir.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

#include <memory>

namespace {

constexpr int KitMessageSize = 100;

} // namespace

// Needs TSDefiniowanie to exist, as it is the parent of the list and the buttons. The first four
// buttons are 34 apart, a height of 30 plus a gap of 4 (26, 60, 94, 128); the next top, 172,
// leaves a gap of 14 that sets export and import apart.
void TfPrintWindowExt::BuildDefiniowanie()
{
    auto* caption = new QLabel(QStringLiteral("Wzorzec wydruku"), TSDefiniowanie);
    caption->move(8, 8);
    LZestawy = new QListWidget(TSDefiniowanie);
    LZestawy->setGeometry(8, 26, 486, 400);
    const auto button = [this](QStyle::StandardPixmap aGlyph, const QString& aHint, int aTop) {
        auto* result = new QPushButton(style()->standardIcon(aGlyph), QString(), TSDefiniowanie);
        result->setToolTip(aHint);
        result->setGeometry(502, aTop, 34, 30);
        return result;
    };
    BDodajZestaw = button(QStyle::SP_FileDialogNewFolder, QStringLiteral("Dodaj wzorzec kopiując zaznaczony"), 26);
    BPoprawZestaw = button(QStyle::SP_FileDialogDetailedView, QStringLiteral("Popraw wzorzec wydruku"), 60);
    BUsunZestaw = button(QStyle::SP_TrashIcon, QStringLiteral("Usuń wzorzec wydruku"), 94);
    BDostepnoscZestawu = button(QStyle::SP_DialogApplyButton, QStringLiteral("Ustaw dostępność wzorca wydruku"), 128);
    BEksportZestawow = button(QStyle::SP_DialogSaveButton, QStringLiteral("Eksportuj wzorce wydruku"), 172);
    BImportZestawow = button(QStyle::SP_DialogOpenButton, QStringLiteral("Importuj wzorce wydruku"), 206);
    PMEksport = new QMenu(this);
    MIEksportAktualny = PMEksport->addAction(QStringLiteral("Tylko aktualny wzorzec wydruku"));
    MIEksportWszystkie = PMEksport->addAction(QStringLiteral("Wszystkie wzorce wydruku"));

    connect(BDodajZestaw, &QPushButton::clicked, this, &TfPrintWindowExt::AddKitClick);
    connect(BPoprawZestaw, &QPushButton::clicked, this, &TfPrintWindowExt::EditKitClick);
    connect(BUsunZestaw, &QPushButton::clicked, this, &TfPrintWindowExt::DeleteKitClick);
    connect(BDostepnoscZestawu, &QPushButton::clicked, this, &TfPrintWindowExt::ToggleKitClick);
    // The right is asked for here, before the menu opens, because the two export actions don't
    // check it themselves.
    connect(BEksportZestawow, &QPushButton::clicked, this, [this] {
        if (KitRightGranted())
            PMEksport->popup(BEksportZestawow->mapToGlobal(BEksportZestawow->rect().center()));
    });
    connect(MIEksportAktualny, &QAction::triggered, this, &TfPrintWindowExt::ExportCurrentKit);
    connect(MIEksportWszystkie, &QAction::triggered, this, &TfPrintWindowExt::ExportAllKits);
    connect(BImportZestawow, &QPushButton::clicked, this, &TfPrintWindowExt::ImportKitsClick);
}

// Rebuilds the lines from the kit list, which drops the selection; a caller that wants to keep it
// must remember the kit's ID first. A null kit list leaves the page empty.
void TfPrintWindowExt::FillKitList()
{
    LZestawy->clear();
    const TSaveParamList* kits = fPrintParamList->ListKitOfParams();
    for (int i = 0; kits && i < kits->Count(); ++i) {
        const auto* kit = static_cast<const TKitOfParams*>(kits->GetParamFromIndex(i));
        // Kits marked as deleted can still be in the list, so a row number is not a kit index:
        // with the second of three kits deleted, row 1 shows the kit at index 2.
        if (kit->Deleted())
            continue;
        auto* line = new QListWidgetItem(kit->Name(), LZestawy);
        line->setData(Qt::UserRole, kit->ID());
        // A kit hidden from users is drawn greyed; a selected line takes the highlight colours.
        line->setForeground(palette().color(kit->UserEnabled() ? QPalette::Active : QPalette::Disabled,
                                            QPalette::WindowText));
    }
}

TKitOfParams* TfPrintWindowExt::SelectedKit() const
{
    const QListWidgetItem* line = LZestawy->currentItem();
    // Qt can keep a current item that is not selected, so both are tested before a button acts on
    // a kit. Callers must expect nullptr.
    if (!line || !line->isSelected())
        return nullptr;
    return static_cast<TKitOfParams*>(fPrintParamList->ListKitOfParams()->GetParam(line->data(Qt::UserRole).toInt()));
}

// Add, edit, delete, toggle, export and import all ask for this one right.
bool TfPrintWindowExt::KitRightGranted() const
{
    return WindowRights::JestPrawo(KitRightsWindow, KitRightsAction, true);
}

void TfPrintWindowExt::AddKitClick()
{
    if (KitRightGranted())
        EditKit(Global::F3, nullptr);
}

void TfPrintWindowExt::EditKitClick()
{
    if (!KitRightGranted())
        return;
    TKitOfParams* kit = SelectedKit();
    if (!kit)
        return;
    if (kit->Predefined()) {
        Inf(QStringLiteral("Nie można poprawiać predefiniowanych wzorców wydruków."), KitMessageSize);
        return;
    }
    EditKit(Global::F5, kit);
}

void TfPrintWindowExt::DeleteKitClick()
{
    if (!KitRightGranted())
        return;
    const TKitOfParams* kit = SelectedKit();
    if (!kit)
        return;
    if (kit->Predefined()) {
        Inf(QStringLiteral("Nie można usunąć predefiniowanych wzorców wydruku."), KitMessageSize);
        return;
    }
    if (!Pytanie(QStringLiteral("Czy na pewno usunąć wzorzec wydruku?")))
        return;
    // The ID is copied while the kit is still valid, and the kit is not touched after Delete.
    // takeItem hands the line over to the caller, so it has to be deleted here.
    const int32_t id = kit->ID();
    delete LZestawy->takeItem(LZestawy->currentRow());
    fPrintParamList->ListKitOfParams()->Delete(id);
}

// Unlike editing and deleting, this also works on predefined kits. Only the flag and the state
// change, and the line is recoloured in place, so the selection stays.
void TfPrintWindowExt::ToggleKitClick()
{
    if (!KitRightGranted())
        return;
    TKitOfParams* kit = SelectedKit();
    if (!kit)
        return;
    const bool enabled = kit->UserEnabled();
    const QString question = (enabled ? QStringLiteral("Deaktywować") : QStringLiteral("Aktywować"))
                             + QStringLiteral(" wzorzec <B>") + kit->Name() + QStringLiteral("</B>?");
    if (!PytanieDomTak(question, KitMessageSize))
        return;
    kit->SetUserEnabled(!enabled);
    // A kit in state spsNew keeps it, since overwriting it with spsChanged would lose the mark
    // that the kit is new.
    if (kit->State() != spsNew)
        kit->SetState(spsChanged);
    LZestawy->currentItem()->setForeground(
        palette().color(kit->UserEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
}

void TfPrintWindowExt::ExportCurrentKit()
{
    TKitOfParams* kit = SelectedKit();
    if (!kit) {
        Inf(QStringLiteral("Nie wybrano wzorca wydruku."), KitMessageSize);
        return;
    }
    if (kit->Predefined()) {
        Inf(QStringLiteral("Predefiniowane wzorce wydruków nie są eksportowane."), KitMessageSize);
        return;
    }
    TSaveParamList one;
    // The kit still belongs to the list of fPrintParamList, so this temporary list must not own it
    // when it goes out of scope.
    one.fOwnsObjects = false;
    one.Add(kit);
    ExportKits(&one);
}

void TfPrintWindowExt::ExportAllKits() { ExportKits(fPrintParamList->ListKitOfParams()); }

void TfPrintWindowExt::ExportKits(TSaveParamList* aKits)
{
    QString folder;
    // Leaving the folder choice without a folder ends the export before anything is written.
    if (!CzyWybranoKatalog(Global::GetTempDir(), false, folder, QStringLiteral("Wybór katalogu do eksportu wzorców wydruku")))
        return;
    const Global::TKlepsydraScope wait;
    TPrintSaverINIEkspImp(nullptr, QString(), folder).EksportKits(fPrintParamList, aKits);
}

void TfPrintWindowExt::ImportKitsClick()
{
    if (!KitRightGranted())
        return;
    QString folder;
    if (!CzyWybranoKatalog(Global::GetTempDir(), false, folder, QStringLiteral("Wybór katalogu do importu wzroców wydruków")))
        return;
    const TKitOfParams* selected = SelectedKit();
    // Only the ID is kept across the import, because FillKitList discards the old lines; -1 stands
    // for no selection.
    const int32_t selectedID = selected ? selected->ID() : -1;
    {
        const Global::TKlepsydraScope wait;
        TPrintSaverINIEkspImp(nullptr, QString(), folder).ImportKits(fPrintParamList);
    }
    FillKitList();
    // Finds the line by ID, as the import may have moved it to another row. If no line has that
    // ID, nothing is selected again.
    for (int i = 0; i < LZestawy->count(); ++i)
        if (LZestawy->item(i)->data(Qt::UserRole).toInt() == selectedID)
            LZestawy->setCurrentRow(i);
}

// Control values are collected first, because ShowSettings refills the controls at the end and
// would otherwise overwrite unsaved input. The nested window works on the shared fPrintParamList,
// so the list must be set before SetDefinedParams is called.
void TfPrintWindowExt::EditKit(Global::Tklawisz aMode, TKitOfParams* aKit)
{
    CollectSettings();
    const int32_t active = fPrintParamList->KitOfParams();
    const std::unique_ptr<TfPrintWindowExt> editor(CreateKitEdit(this));
    editor->fKlawiszEdycjiZestaw = aMode;
    editor->fPrintParamList = fPrintParamList;
    // The active kit comes back also after a failed edit; the edit's error is then the one reported.
    const TFinally back([this, active] {
        fPrintParamList->SetKitOfParams(active);
        ShowSettings();
    });
    // The edited kit must be active before SetDefinedParams and ShowModal, as the editor works on
    // the active kit.
    if (aMode == Global::F5 && aKit)
        fPrintParamList->SetKitOfParams(aKit->ID());
    editor->SetDefinedParams();
    if (editor->ShowModal() == ResultOk) {
        // Read before the guard above restores the earlier kit, so this is still the kit the
        // editor left active. F3 appends a line for it, while F5 only renames the current one.
        const TKitOfParams* kit = fPrintParamList->GetActKitOfParams();
        if (aMode == Global::F3) {
            auto* line = new QListWidgetItem(kit->Name(), LZestawy);
            line->setData(Qt::UserRole, kit->ID());
            line->setForeground(palette().color(QPalette::Active, QPalette::WindowText));
        } else if (QListWidgetItem* line = LZestawy->currentItem()) {
            line->setText(kit->Name());
        }
    }
}
