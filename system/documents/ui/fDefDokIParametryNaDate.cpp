/*
 * Shows dated parameters in three dependent lists: parameters, the values of the chosen parameter
 * and the definitions linked to the chosen value. Each list is filled from the
 * TDefDokIParametryNaDate object, and a change of row refills the lists to its right. Adding and
 * deleting are passed on to that object through Wykonaj, after which everything is filled again.
 * The window works on an object it was given or, failing that, on one that Run creates and the
 * window owns.
 */
#include "system/documents/ui/fDefDokIParametryNaDate.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/SysUtils.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "foundation/forms/ModalResult.h"

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace {

// Each item carries a database id beside its text. The row number is used to find the object in
// the data lists, the id to name the record to change.
constexpr int IdRole = Qt::UserRole;

// A list under its caption, in its column of the panel's grid.
QListWidget* Lista(QGridLayout* grid, const QString& caption, const QString& name, int column)
{
    // The grid must already be set on a widget, which becomes the parent and owner of the label
    // and the list.
    QWidget* parent = grid->parentWidget();
    grid->addWidget(new QLabel(caption, parent), 0, column);
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setMinimumSize(240, 260);
    grid->addWidget(list, 1, column);
    return list;
}

// An action of the window with its button in the row under the lists.
QAction* Akcja(QWidget* owner, QHBoxLayout* row, const QString& caption, const QString& name)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(name);
    owner->addAction(action);
    auto* button = new QPushButton(caption, row->parentWidget());
    button->setObjectName(QStringLiteral("B_") + name);
    // Without this, Enter pressed in one of the lists could press the button, as push buttons in a
    // dialog are automatic defaults.
    button->setAutoDefault(false);
    row->addWidget(button);
    // The button only triggers the action, so both ways of starting it run the same code.
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return action;
}

// Widens the list to its longest text, a third of the screen at most; never under its first width.
void SzerokoscDoTekstow(QListWidget* list)
{
    const QAbstractItemView* widok = list;
    const int potrzebna = widok->sizeHintForColumn(0) + 2 * list->frameWidth()
                          + list->verticalScrollBar()->sizeHint().width() + 4;
    const QScreen* ekran = list->screen();
    const int najwiecej = ekran != nullptr ? (ekran->availableGeometry().width() - 60) / 3 : potrzebna;
    // On a screen 1920 wide the limit is (1920 - 60) / 3 = 620. A list that needs 700 gets 620,
    // one that needs 400 gets 400, and one that needs 180 stays at 240.
    list->setMinimumWidth(std::max(240, std::min(potrzebna, najwiecej)));
}

// Gives 0 when no row is chosen, which is why callers go on only with an id above 0.
int32_t IdWybranego(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item ? item->data(IdRole).toInt() : 0;
}

QString TekstWybranego(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item ? item->text() : QString();
}

} // namespace

TfDefDokIParametryNaDate::TfDefDokIParametryNaDate(QWidget* AOwner) : TformaEDYCJAWsp(AOwner)
{
    setWindowTitle(QStringLiteral("Parametry"));
    auto* grid = new QGridLayout(Pedycja);
    grid->setContentsMargins(8, 4, 8, 8);
    grid->setHorizontalSpacing(8);
    LB_Parametry = Lista(grid, QStringLiteral("Parametry"), QStringLiteral("LB_Parametry"), 0);
    LB_wart = Lista(grid, QStringLiteral("Wartości"), QStringLiteral("LB_wart"), 1);
    LB_DefDok = Lista(grid, QStringLiteral("Definicje"), QStringLiteral("LB_DefDok"), 2);
    auto* wartosci = new QHBoxLayout;
    auto* definicje = new QHBoxLayout;
    grid->addLayout(wartosci, 2, 1);
    grid->addLayout(definicje, 2, 2);
    AD_AddWart = Akcja(this, wartosci, QStringLiteral("Dodaj wartość"), QStringLiteral("AD_AddWart"));
    AD_DeleteWart = Akcja(this, wartosci, QStringLiteral("Usuń wartość"), QStringLiteral("AD_DeleteWart"));
    AD_AddDef = Akcja(this, definicje, QStringLiteral("Dodaj definicję"), QStringLiteral("AD_AddDef"));
    AD_DeleteDef = Akcja(this, definicje, QStringLiteral("Usuń definicję"), QStringLiteral("AD_DeleteDef"));
    // The panel takes what its captions and lists need; the window's buttons go under it.
    Pedycja->setGeometry(QRect(QPoint(0, 0), grid->sizeHint().expandedTo(QSize(760, 328))));
    resize(Pedycja->width(), Pedycja->height() + OdstepPodPEdycja + 2);
    // The keys move the choice as well as the mouse: the lists below always follow it.
    connect(LB_Parametry, &QListWidget::currentRowChanged, this, [this] { WypelnijWartosci(); });
    // Together with the connection above this makes a chain: a new parameter refills the values,
    // and the new current value refills the definitions.
    connect(LB_wart, &QListWidget::currentRowChanged, this, [this] { WypelnijDefDok(); });
    // The four actions go through Wykonaj, so that the lists are filled again after each of them.
    connect(AD_AddWart, &QAction::triggered, this, [this] { Wykonaj([this] { AddWart(); }); });
    connect(AD_DeleteWart, &QAction::triggered, this, [this] { Wykonaj([this] { DeleteWart(); }); });
    connect(AD_AddDef, &QAction::triggered, this, [this] { Wykonaj([this] { AddDef(); }); });
    connect(AD_DeleteDef, &QAction::triggered, this, [this] { Wykonaj([this] { DeleteDef(); }); });
}

TfDefDokIParametryNaDate::~TfDefDokIParametryNaDate() = default;

bool TfDefDokIParametryNaDate::Run()
{
    // A parameter object is created only when none has been set. It stays for later calls, because
    // the pointer is then no longer null.
    if (FDefDokIParametryNaDate == nullptr) {
        FWlasneParametry = std::make_unique<TDefDokIParametryNaDate>();
        FWlasneParametry->CreateParameters();
        FDefDokIParametryNaDate = FWlasneParametry.get();
    }
    WypelnijParametry();
    return exec() == mrOk;
}

void TfDefDokIParametryNaDate::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    // The base class handles the button first; only then does the window close with the result
    // that Run reports as true.
    done(mrOk);
}

void TfDefDokIParametryNaDate::WypelnijParametry()
{
    LB_Parametry->clear();
    for (const auto& param : FDefDokIParametryNaDate->listaParamNaDate) {
        auto* item = new QListWidgetItem(param->OpisParam, LB_Parametry);
        item->setData(IdRole, param->ID_PARAMETRNADATE);
    }
    SzerokoscDoTekstow(LB_Parametry);
    DopasujDoList();
    // Choosing the first row refills the values through the signal. In an empty list the row stays
    // at -1 and Qt sends no signal, so the direct call below is what clears the dependent lists.
    LB_Parametry->setCurrentRow(LB_Parametry->count() > 0 ? 0 : -1);
    WypelnijWartosci();
}

void TfDefDokIParametryNaDate::WypelnijWartosci()
{
    LB_wart->clear();
    const int row = LB_Parametry->currentRow();
    // The current row serves as an index into listaParamNaDate. This holds because the items were
    // added in that order and the list is not sorted. When no parameter is found, the list of
    // values stays empty.
    if (const TParamNaDate* param = FDefDokIParametryNaDate->listaParamNaDate.GetParamNaDate(row))
        for (const auto& value : param->ListaParamNaDateWart) {
            auto* item = new QListWidgetItem(DateToStr(value->DATAOBOWIAZYWANIA) + QStringLiteral("  \t")
                                                 + value->OpisWart,
                                             LB_wart);
            item->setData(IdRole, value->ID_PARAMNADATEWART);
        }
    SzerokoscDoTekstow(LB_wart);
    DopasujDoList();
    LB_wart->setCurrentRow(LB_wart->count() > 0 ? 0 : -1);
    WypelnijDefDok();
}

// Needs the current rows of both other lists, the parameter first and then the value within it. If
// either is not found, the list is left empty.
void TfDefDokIParametryNaDate::WypelnijDefDok()
{
    LB_DefDok->clear();
    const TParamNaDate* param = FDefDokIParametryNaDate->listaParamNaDate.GetParamNaDate(LB_Parametry->currentRow());
    const TParamNaDateWart* value = param ? param->ListaParamNaDateWart.GetParamNaDateWart(LB_wart->currentRow()) : nullptr;
    if (value)
        for (const auto& link : value->listaParamNaDateDefDok) {
            auto* item = new QListWidgetItem(link->OpisDefDok, LB_DefDok);
            // This is the id of the link, not of the definition, and DeleteDef passes it on as
            // such.
            item->setData(IdRole, link->ID_PARAMNADATEDEFDOK);
        }
    SzerokoscDoTekstow(LB_DefDok);
    DopasujDoList();
    LB_DefDok->setCurrentRow(LB_DefDok->count() > 0 ? 0 : -1);
}

void TfDefDokIParametryNaDate::DopasujDoList()
{
    // The window only grows. If the lists need 900 and the panel has 760, dw is 140: the panel and
    // the window become 140 wider and the buttons move 140 to the right. With dw of 0 or less
    // nothing changes.
    const int dw = Pedycja->layout()->minimumSize().width() - Pedycja->width();
    if (dw <= 0)
        return;
    Pedycja->resize(Pedycja->width() + dw, Pedycja->height());
    resize(width() + dw, height());
    for (QWidget* button : {BBzapisz, BBanuluj, BBpomoc})
        button->move(button->x() + dw, button->y());
}

// The actions change the data object, not the lists, so the lists are rebuilt from it afterwards,
// also when the user cancelled. The choice goes back to the first rows.
void TfDefDokIParametryNaDate::Wykonaj(const std::function<void()>& AAkcja)
{
    RunGuarded(AAkcja);
    WypelnijParametry();
}

void TfDefDokIParametryNaDate::AddWart()
{
    const TParamNaDate* param = FDefDokIParametryNaDate->listaParamNaDate.GetParamNaDate(LB_Parametry->currentRow());
    // The new value is requested by the parameter's number and kind, not by its row id. Without a
    // chosen parameter nothing happens.
    if (param)
        FDefDokIParametryNaDate->AddWartParamWithWindow(param->NRPARAM, param->RODZAJPOLA);
}

void TfDefDokIParametryNaDate::DeleteWart()
{
    // The conditions run from left to right: a chosen value, the permission to delete it, and the
    // user's answer. The first that fails ends the action.
    const int32_t id = IdWybranego(LB_wart);
    // The refusal comes before the question, as in the browse of the values.
    if (id > 0 && FDefDokIParametryNaDate->MoznaUsunacWartosc(id)
        && Pytanie(QStringLiteral("Czy skasować wartość : \r\n") + TekstWybranego(LB_Parametry) + QStringLiteral("\r\n")
                   + TekstWybranego(LB_wart)))
        FDefDokIParametryNaDate->DeleteWartParamWithWindow(id);
}

void TfDefDokIParametryNaDate::AddDef()
{
    // Definitions are added to the chosen value, so without one no window is opened.
    const int32_t id = IdWybranego(LB_wart);
    if (id > 0)
        FDefDokIParametryNaDate->AddDefDokWithWindow(id);
}

void TfDefDokIParametryNaDate::DeleteDef()
{
    const int32_t id = IdWybranego(LB_DefDok);
    // The question names the parameter, the value and the definition, because the same definition
    // can be linked to values of several parameters.
    if (id > 0
        && Pytanie(QStringLiteral("Czy skasować definicję : \r\n") + TekstWybranego(LB_Parametry)
                   + QStringLiteral("\r\n") + TekstWybranego(LB_wart) + QStringLiteral("\r\n")
                   + TekstWybranego(LB_DefDok)))
        FDefDokIParametryNaDate->DeleteDefDokWithWindow(id);
}
