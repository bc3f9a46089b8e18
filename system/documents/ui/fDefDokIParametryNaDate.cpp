#include "system/documents/ui/fDefDokIParametryNaDate.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/SysUtils.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "foundation/forms/ModalResult.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int IdRole = Qt::UserRole;

QListWidget* Lista(QWidget* parent, const QString& caption, const QString& name, int left, int width)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(left, 4, width, 18);
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setGeometry(left, 24, width, 260);
    return list;
}

QAction* Akcja(QWidget* owner, QWidget* panel, const QString& caption, const QString& name, int left, int top)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(name);
    owner->addAction(action);
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QStringLiteral("B_") + name);
    button->setAutoDefault(false);
    button->setGeometry(left, top, 140, 25);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return action;
}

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
    resize(760, 360);
    Pedycja->setGeometry(0, 0, 760, 328);
    LB_Parametry = Lista(Pedycja, QStringLiteral("Parametry"), QStringLiteral("LB_Parametry"), 8, 240);
    LB_wart = Lista(Pedycja, QStringLiteral("Wartości"), QStringLiteral("LB_wart"), 256, 240);
    LB_DefDok = Lista(Pedycja, QStringLiteral("Definicje"), QStringLiteral("LB_DefDok"), 504, 248);
    AD_AddWart = Akcja(this, Pedycja, QStringLiteral("Dodaj wartość"), QStringLiteral("AD_AddWart"), 256, 292);
    AD_DeleteWart = Akcja(this, Pedycja, QStringLiteral("Usuń wartość"), QStringLiteral("AD_DeleteWart"), 400, 292);
    AD_AddDef = Akcja(this, Pedycja, QStringLiteral("Dodaj definicję"), QStringLiteral("AD_AddDef"), 504, 292);
    AD_DeleteDef = Akcja(this, Pedycja, QStringLiteral("Usuń definicję"), QStringLiteral("AD_DeleteDef"), 648, 292);
    // The keys move the choice as well as the mouse: the lists below always follow it.
    connect(LB_Parametry, &QListWidget::currentRowChanged, this, [this] { WypelnijWartosci(); });
    connect(LB_wart, &QListWidget::currentRowChanged, this, [this] { WypelnijDefDok(); });
    connect(AD_AddWart, &QAction::triggered, this, [this] { Wykonaj([this] { AddWart(); }); });
    connect(AD_DeleteWart, &QAction::triggered, this, [this] { Wykonaj([this] { DeleteWart(); }); });
    connect(AD_AddDef, &QAction::triggered, this, [this] { Wykonaj([this] { AddDef(); }); });
    connect(AD_DeleteDef, &QAction::triggered, this, [this] { Wykonaj([this] { DeleteDef(); }); });
}

TfDefDokIParametryNaDate::~TfDefDokIParametryNaDate() = default;

bool TfDefDokIParametryNaDate::Run()
{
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
    done(mrOk);
}

void TfDefDokIParametryNaDate::WypelnijParametry()
{
    LB_Parametry->clear();
    for (const auto& param : FDefDokIParametryNaDate->listaParamNaDate) {
        auto* item = new QListWidgetItem(param->OpisParam, LB_Parametry);
        item->setData(IdRole, param->ID_PARAMETRNADATE);
    }
    LB_Parametry->setCurrentRow(LB_Parametry->count() > 0 ? 0 : -1);
    WypelnijWartosci();
}

void TfDefDokIParametryNaDate::WypelnijWartosci()
{
    LB_wart->clear();
    const int row = LB_Parametry->currentRow();
    if (const TParamNaDate* param = FDefDokIParametryNaDate->listaParamNaDate.GetParamNaDate(row))
        for (const auto& value : param->ListaParamNaDateWart) {
            auto* item = new QListWidgetItem(DateToStr(value->DATAOBOWIAZYWANIA) + QStringLiteral("  \t")
                                                 + value->OpisWart,
                                             LB_wart);
            item->setData(IdRole, value->ID_PARAMNADATEWART);
        }
    LB_wart->setCurrentRow(LB_wart->count() > 0 ? 0 : -1);
    WypelnijDefDok();
}

void TfDefDokIParametryNaDate::WypelnijDefDok()
{
    LB_DefDok->clear();
    const TParamNaDate* param = FDefDokIParametryNaDate->listaParamNaDate.GetParamNaDate(LB_Parametry->currentRow());
    const TParamNaDateWart* value = param ? param->ListaParamNaDateWart.GetParamNaDateWart(LB_wart->currentRow()) : nullptr;
    if (value)
        for (const auto& link : value->listaParamNaDateDefDok) {
            auto* item = new QListWidgetItem(link->OpisDefDok, LB_DefDok);
            item->setData(IdRole, link->ID_PARAMNADATEDEFDOK);
        }
    LB_DefDok->setCurrentRow(LB_DefDok->count() > 0 ? 0 : -1);
}

void TfDefDokIParametryNaDate::Wykonaj(const std::function<void()>& AAkcja)
{
    RunGuarded(AAkcja);
    WypelnijParametry();
}

void TfDefDokIParametryNaDate::AddWart()
{
    const TParamNaDate* param = FDefDokIParametryNaDate->listaParamNaDate.GetParamNaDate(LB_Parametry->currentRow());
    if (param)
        FDefDokIParametryNaDate->AddWartParamWithWindow(param->NRPARAM, param->RODZAJPOLA);
}

void TfDefDokIParametryNaDate::DeleteWart()
{
    const int32_t id = IdWybranego(LB_wart);
    if (id > 0
        && Pytanie(QStringLiteral("Czy skasować wartość : \r\n") + TekstWybranego(LB_Parametry) + QStringLiteral("\r\n")
                   + TekstWybranego(LB_wart)))
        FDefDokIParametryNaDate->DeleteWartParamWithWindow(id);
}

void TfDefDokIParametryNaDate::AddDef()
{
    const int32_t id = IdWybranego(LB_wart);
    if (id > 0)
        FDefDokIParametryNaDate->AddDefDokWithWindow(id);
}

void TfDefDokIParametryNaDate::DeleteDef()
{
    const int32_t id = IdWybranego(LB_DefDok);
    if (id > 0
        && Pytanie(QStringLiteral("Czy skasować definicję : \r\n") + TekstWybranego(LB_Parametry)
                   + QStringLiteral("\r\n") + TekstWybranego(LB_wart) + QStringLiteral("\r\n")
                   + TekstWybranego(LB_DefDok)))
        FDefDokIParametryNaDate->DeleteDefDokWithWindow(id);
}
