#include "system/config/KonfigType.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "system/config/Konfiguracja.h"

std::function<void(int32_t, const QString&)> PostAlertHandler;

namespace {

// Parameter changes are posted with this alert definition.
constexpr int32_t ParamChangeAlert = 3;
constexpr int32_t ParamKindCount = 19;

// A name from the system database by id; empty when there is none.
QString NameById(const QString& sql, int32_t id)
{
    if (!GlobalSystemDatabase || !GlobalSystemTransaction)
        return QString();
    TvhSQL query;
    query.SetDatabase(GlobalSystemDatabase);
    query.SetTransaction(GlobalSystemTransaction);
    query.SetSQL(sql);
    if (!GlobalSystemTransaction->Active())
        GlobalSystemTransaction->vhBeginTrans(QStringLiteral("-c"));
    query.Param(0).SetAsInteger(id);
    QString name;
    if (query.vhExecQuery(QStringLiteral("-a-e")) && !query.Eof())
        name = query.Field(0).AsString();
    query.vhClose(QStringLiteral("-a-e"));
    return name;
}

QString ShownText(const QString& formatted, const QString& raw)
{
    if (!formatted.isEmpty())
        return formatted;
    return raw.isEmpty() || raw == QStringLiteral("0") ? QStringLiteral("[PUSTA WARTOŚĆ]") : raw;
}

} // namespace

TDefParam::TDefParam(int32_t aIdValue, const QString& aName, TKonfigType* aType, const QString& aDefValue)
    : FIdValue(aIdValue), FName(aName), FKonfType(aType), FDefaultValue(aDefValue)
{
}

TParamValue& TDefParam::EnsureValue()
{
    if (!FValue)
        FValue = std::make_unique<TParamValue>(FIdValue);
    return *FValue;
}

TDefParam* TKonfigManager::RejestrujParametr(int32_t aIdValue, const QString& aName, TKonfigType* aKonfType,
                                             int32_t aParamType, const QString& aDefValue)
{
    if (aParamType < 0 || aParamType >= ParamKindCount)
        return nullptr;
    auto def = std::make_unique<TDefParam>(aIdValue, aName, aKonfType, aDefValue);
    def->FVisible = true;
    FParamsList.push_back(std::move(def));
    return FParamsList.back().get();
}

TDefParam* TKonfigManager::Find(int32_t aID_Param, const TKonfigType* aKonfigType) const
{
    for (const auto& def : FParamsList)
        if (def->IdValue() == aID_Param && def->KonfType() == aKonfigType)
            return def.get();
    return nullptr;
}

QString TKonfigManager::FindDefValue(int32_t aID_Param, const TKonfigType* aKonfigType) const
{
    const TDefParam* def = aKonfigType ? Find(aID_Param, aKonfigType) : nullptr;
    return def ? def->DefaultValue() : QString();
}

bool TKonfigManager::Contains(const TDefParam* aDefParam) const
{
    for (const auto& def : FParamsList)
        if (def.get() == aDefParam)
            return true;
    return false;
}

TKonfigType::TKonfigType(const QString& aName, std::unique_ptr<TKonfigReadSave> aReaderSaver, const bool* aReadAlways)
    : FName(aName), FStore(std::move(aReaderSaver)), FReadAlways(aReadAlways)
{
}

TDefParam* TKonfigType::FindDefParam(int32_t aID_Param) const
{
    for (const TKonfigManager* manager : FManagers)
        if (TDefParam* def = manager->Find(aID_Param, this))
            return def;
    return nullptr;
}

TParamValue& TKonfigType::HeldValue(TDefParam& aDefParam)
{
    if (!aDefParam.Value()) {
        TParamValue& value = aDefParam.EnsureValue();
        FStore->loadParam(aDefParam.IdValue(), Id_Subject, value);
        value.OdczytajWartoscZZrodla = false;
        value.OldValue = value.Value();
    } else if (aDefParam.Value()->OdczytajWartoscZZrodla || (FReadAlways && *FReadAlways)) {
        FStore->loadParam(aDefParam.IdValue(), Id_Subject, *aDefParam.Value());
        aDefParam.Value()->OdczytajWartoscZZrodla = false;
    }
    return *aDefParam.Value();
}

TParamValue* TKonfigType::GetParam(int32_t aID_Param)
{
    for (const TKonfigManager* manager : FManagers) {
        if (TDefParam* def = manager->Find(aID_Param, this)) {
            TParamValue& value = HeldValue(*def);
            if (value.IsNull())
                value.SetAsString(manager->FindDefValue(aID_Param, this));
            return &value;
        }
    }
    return nullptr;
}

TParamValue* TKonfigType::GetParam(TDefParam* aDefParam)
{
    if (!aDefParam)
        return nullptr;
    TParamValue& value = HeldValue(*aDefParam);
    if (value.IsNull() && !FManagers.empty()) {
        const TKonfigManager* owner = FManagers.back();
        for (const TKonfigManager* manager : FManagers)
            if (manager->Contains(aDefParam)) {
                owner = manager;
                break;
            }
        value.SetAsString(owner->FindDefValue(aDefParam->IdValue(), this));
    }
    return &value;
}

bool TKonfigType::GetParamBool(int32_t aID_Param)
{
    const TParamValue* value = GetParam(aID_Param);
    return value && value->AsBoolean();
}

int32_t TKonfigType::GetParamInt(int32_t aID_Param)
{
    const TParamValue* value = GetParam(aID_Param);
    return value ? value->AsInteger() : 0;
}

QString TKonfigType::GetParamStr(int32_t aID_Param)
{
    const TParamValue* value = GetParam(aID_Param);
    return value ? value->AsString() : QString();
}

QString TKonfigType::AlertText(int32_t aID_Param, const TParamValue& aValue) const
{
    QString text = FName + QStringLiteral("<br>");
    if (Id_Subject != 0 && !FManagers.empty()) {
        if (Subject == TKonfigSubject::User)
            text += QStringLiteral("Użytkownik: ")
                + NameById(QStringLiteral("SELECT NAZWISKOIMIE FROM UZYTKOWNIK WHERE ID_UZYTKOWNIK = ?"), Id_Subject);
        else if (Subject == TKonfigSubject::Station)
            text += QStringLiteral("Stanowisko: ")
                + NameById(QStringLiteral("SELECT NAZWASTANOWISKA FROM STANOW WHERE ID_STANOW = ?"), Id_Subject);
        text += QStringLiteral("<br>");
    }
    QString label = QString::number(aID_Param);
    QString newText;
    QString oldText;
    if (const TDefParam* def = FindDefParam(aID_Param)) {
        label = def->Name();
        newText = def->Format(aValue);
        TParamValue old(aValue.Id_Param());
        old.SetValue(aValue.OldValue);
        oldText = def->Format(old);
    }
    return text + label + QStringLiteral(":<br><b>") + ShownText(oldText, aValue.OldValue) + QStringLiteral("</b> -> <b>")
        + ShownText(newText, aValue.Value()) + QStringLiteral("</b>");
}

void TKonfigType::WriteLog(int32_t aID_Param, int32_t aSubject, const TParamValue& aValue)
{
    if (FRejestr.Database() != DataBaseToOper || !FRejestr.Database())
        FRejestr.SetDatabase(DataBaseToOper);
    FRejestr.SetId_Uzytkownik(Konfig ? Konfig->AktUser() : 0);
    const TDefParam* def = FindDefParam(aID_Param);
    QString text = QStringLiteral("F5: Parametr: id - %1, nazwa - %2").arg(aID_Param).arg(def ? def->Name() : QString());
    if (WriteSubjectToOper)
        text += QStringLiteral(";%1 - %2").arg(SubjectRegOperText).arg(aSubject);
    text += QStringLiteral(";Stara wartość parametru: ") + aValue.OldValue;
    text += QStringLiteral(";Nowa wartość parametru: ") + aValue.Value();
    FRejestr.AddOper(nullptr, RejestrOperID, aID_Param, text, QString());
}

bool TKonfigType::SetParam(int32_t aID_Param, TParamValue& aValue)
{
    const QString alert = EnableChangeParamAlert ? AlertText(aID_Param, aValue) : QString();
    const bool saved = FStore->saveParam(aID_Param, Id_Subject, aValue);
    if (saved) {
        WriteLog(aID_Param, Id_Subject, aValue);
        aValue.OldValue = aValue.Value();
    }
    if (EnableChangeParamAlert && PostAlertHandler)
        PostAlertHandler(ParamChangeAlert, alert);
    return saved;
}

bool TKonfigType::SetParam(int32_t aID_Param, int32_t aSubject, TParamValue& aValue)
{
    const bool saved = FStore->saveParam(aID_Param, aSubject, aValue);
    if (saved)
        WriteLog(aID_Param, aSubject, aValue);
    return saved;
}

void TKonfigType::RozpocznijCzytanieZeZrodla()
{
    for (const TKonfigManager* manager : FManagers)
        for (const auto& def : manager->ParamsList())
            if (def->KonfType() == this && def->Value())
                def->Value()->OdczytajWartoscZZrodla = true;
}
