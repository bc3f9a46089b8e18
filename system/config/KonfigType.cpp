/*
 * Keeps configuration parameters in memory between their store and the window that edits them. A
 * manager registers definitions; a definition holds its value once its scope has loaded it from
 * the store, and the scope loads it again when the value is flagged for rereading. An edit goes
 * through read, editor and save: the default handlers set in the definition's constructor pass the
 * work to the scope, which writes to the store, logs the change and may post an alert. Lookups
 * match number and scope together and go through the managers added to the scope, so these must be
 * added first. Formatters, renderers and editors sit in one shared list, freed with the last
 * definition list.
 */
#include "system/config/KonfigType.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhFields.h"
#include "database/vhTransaction.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WholeFile.h"
#include "system/config/Konfiguracja.h"
#include "system/config/ParamFormatters.h"
#include "system/config/ParamKinds.h"
#include "system/tables/obiektyTabelSystem.h"
#include "tables/generated/system-database.h"

#include <QTreeWidgetItem>

std::function<void(int32_t, const QString&)> PostAlertHandler;
std::function<bool(int32_t, int32_t, bool)> JestPrawoDoAkcjiHandler;

namespace {

// Parameter changes are posted with this alert definition.
constexpr int32_t ParamChangeAlert = 3;

// A text of a system-database row read through its table class by the row's id; empty when there is none.
QString TextById(TvhQuery& query, const TField* column, int32_t id)
{
    // Without the system database the caller gets an empty name, and the alert text is still
    // built.
    if (!GlobalSystemDatabase || !GlobalSystemTransaction)
        return QString();
    query.SetDatabase(GlobalSystemDatabase);
    query.SetTransaction(GlobalSystemTransaction);
    query.SqlSet(QStringLiteral("*"), query.PrimaryTableName(), query.IdColumns() + QStringLiteral(" = :ID"));
    query.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    QString text;
    // The column has to belong to the query passed in, because it is read at the row the query has
    // just opened on.
    if (query.vhOpen(QStringLiteral("-a-e")) && !query.Eof())
        text = column->AsString();
    query.vhClose(QStringLiteral("-a-e"));
    return text;
}

// The formatted text wins, even over a raw "0". With no formatted text, "15" is shown as it is,
// while "" and "0" both give the placeholder.
QString ShownText(const QString& formatted, const QString& raw)
{
    if (!formatted.isEmpty())
        return formatted;
    return raw.isEmpty() || raw == QStringLiteral("0") ? QStringLiteral("[PUSTA WARTOŚĆ]") : raw;
}

} // namespace

namespace SharedParamObjects {
namespace {

int ListCount = 0;

// Built on the first call, so a definition list created during static initialization of another
// file already finds it usable.
std::vector<std::unique_ptr<TSharedParamObject>>& Objects()
{
    static std::vector<std::unique_ptr<TSharedParamObject>> objects;
    return objects;
}

} // namespace

void Add(TSharedParamObject* aObject)
{
    // Each instance may have one owning pointer here; a second one for the same object would
    // delete it twice.
    if (aObject && !Contains(aObject))
        Objects().emplace_back(aObject);
}

bool Contains(const TSharedParamObject* aObject)
{
    for (const auto& object : Objects())
        if (object.get() == aObject)
            return true;
    return false;
}

TSharedParamObject* FindOf(const std::function<bool(const TSharedParamObject*)>& match)
{
    for (const auto& object : Objects())
        if (match(object.get()))
            return object.get();
    return nullptr;
}

// The last definition list takes the shared instances with it.
void ListCreated() { ++ListCount; }
void ListDestroyed()
{
    // Clearing ends the life of all instances handed out by Instance<T>(), so no definition may
    // use its formatter, renderer or editor after this.
    if (--ListCount == 0)
        Objects().clear();
}

} // namespace SharedParamObjects

// The branch gets a plain pointer that the destructor does not take back, so the definition must
// outlive any walk over the branch's definitions. The handlers take the definition as an argument
// instead of capturing it, and can be replaced after construction.
TDefParam::TDefParam(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                     const QString& aDefValue)
    : FIdValue(aIdValue), FName(aName), FBranch(aBranch), FKonfType(aType), FDefaultValue(aDefValue)
{
    if (aBranch)
        aBranch->AddDefParam(this);
    OnStartEditParam = [](TDefParam& def, bool& editOK) {
        // The editor starts from what is stored now: another workstation may have changed it since it was held.
        if (def.FValue)
            def.FValue->OdczytajWartoscZZrodla = true;
        TParamValue* value = def.ReadParam();
        def.PrepareEditor();
        // With nothing to edit, editOK keeps the false that EditParam gave it.
        if (!value || !def.FEditor)
            return;
        // Taken after the read, which has already put the default into an empty value. Confirming
        // an untouched default therefore compares equal in OnSaveParam and writes nothing.
        value->OldValue = value->Value();
        editOK = def.FEditor->EditParam(*value);
    };
    // The editor changed the held value in place: a refused write puts the stored one back.
    OnSaveParam = [](TDefParam& def) {
        TParamValue* value = def.FValue.get();
        if (!value || !def.FKonfType || value->Value() == value->OldValue)
            return;
        try {
            // On success SetParam moves OldValue up to the new value, so a second SaveParam
            // without another edit does nothing.
            def.FKonfType->SetParam(def.FIdValue, *value);
        } catch (...) {
            value->SetValue(value->OldValue);
            throw;
        }
    };
    OnReadParam = [](TDefParam& def) {
        if (def.FKonfType)
            def.FKonfType->GetParam(&def);
    };
}

TDefParam::~TDefParam() = default;

// The editor is shared by the definitions that use its class, so the name and help number left by
// the previous edit have to be replaced before each new one.
void TDefParam::PrepareEditor()
{
    if (!FEditor)
        return;
    FEditor->EditParamName = FName;
    // The topic is text joined from the branches and must read as a number. A definition with an
    // editor also needs a branch, since the topic lookup raises without one.
    FEditor->HelpContext = StrToInt(GetBranchHelpTopic());
}

// Gives an empty value without touching the store. Later loads write into this same object, so the
// reference stays good as long as the definition lives.
TParamValue& TDefParam::EnsureValue()
{
    if (!FValue)
        FValue = std::make_unique<TParamValue>(FIdValue);
    return *FValue;
}

TParamValue* TDefParam::ReadParam()
{
    if (OnReadParam)
        OnReadParam(*this);
    // Fetched after the handler, which may have created the value; still null when the definition
    // has no scope and nothing else made one.
    return FValue.get();
}

// A true result only means that the held value was changed and confirmed; it reaches the store
// through SaveParam.
bool TDefParam::EditParam()
{
    bool editOK = false;
    if (OnStartEditParam)
        OnStartEditParam(*this, editOK);
    return editOK;
}

void TDefParam::SaveParam()
{
    if (OnSaveParam)
        OnSaveParam(*this);
}

bool TDefParam::CanSaveParam()
{
    bool canSaveParam = true;
    if (OnBeforeSaveParam)
        OnBeforeSaveParam(*this, canSaveParam);
    return canSaveParam;
}

void TDefParam::AfterEdit()
{
    if (OnAfterEdit)
        OnAfterEdit(*this);
    // Followers are told after the definition's own handler. If B follows parameter 12, B's
    // handler receives B itself, but the number 12 and the scope of the changed parameter.
    for (TDefParam* tracking : FParamList)
        if (tracking->OnTrackParamChange)
            tracking->OnTrackParamChange(*tracking, FIdValue, FKonfType);
}

void TDefParam::AfterFormat(const TParamValue& aValue)
{
    if (OnAfterFormatParam)
        OnAfterFormatParam(*this, aValue);
    FormatValue = aValue.Value();
}

// Stored as a plain pointer without a check for duplicates: following twice means being called
// twice, and the follower must live as long as aParam can be edited.
void TDefParam::AddTrackParam(TDefParam& aParam) { aParam.FParamList.push_back(this); }

void TDefParam::SetClearValue(const QString& aValue)
{
    ClearValue = aValue;
    // A separate flag, so that an empty ClearValue can also be a valid value to clear to.
    IsClearEnable = true;
}

void TDefParam::SetAccessRight(int32_t aNumber)
{
    // CanEdit asks about the right only when this flag is set; the number alone does not switch
    // the check on.
    FIsRight = true;
    FRightNumber = aNumber;
}

QString TDefParam::DefaultValue() const
{
    QString value = FDefaultValue;
    // The handler sees the registered default and may replace it. The cast is needed because
    // handlers take a changeable definition, while this method is const.
    if (OnGetDefaultValue)
        OnGetDefaultValue(const_cast<TDefParam&>(*this), value);
    return value;
}

bool TDefParam::Enable() const
{
    bool enable = true;
    if (OnCheckParamEnable)
        OnCheckParamEnable(const_cast<TDefParam&>(*this), FIdValue, FKonfType, enable);
    return enable;
}

bool TDefParam::Visible() const
{
    if (!FVisible)
        return false;
    bool isVisible = true;
    if (OnCheckParamVisible)
        OnCheckParamVisible(const_cast<TDefParam&>(*this), isVisible);
    // A scope without the edit right hides its parameters altogether instead of showing them
    // locked.
    return isVisible && (!FKonfType || FKonfType->PrawoDoEdycji());
}

bool TDefParam::CanEdit() const
{
    // The last argument lets the rights module show its refusal to the user, so this belongs to an
    // attempt to edit and not to drawing or counting.
    if (FIsRight && JestPrawoDoAkcjiHandler && !JestPrawoDoAkcjiHandler(FRightNumber, 0, true))
        return false;
    bool go = true;
    if (OnBeforeParamEdit)
        OnBeforeParamEdit(const_cast<TDefParam&>(*this), FIdValue, FKonfType, go);
    return go && !ReadOnly;
}

QString TDefParam::GetFullKonfigPatch() const
{
    if (!FBranch)
        throw Exception(QStringLiteral("Parametr %1 nie ma gałęzi.").arg(FIdValue));
    QStringList names;
    // Walks from the branch up to the root and prepends, so the root comes first: C under B under
    // A gives "A - B - C".
    for (const TKonfigBranch* branch = FBranch; branch; branch = branch->Parent())
        names.prepend(branch->Name);
    return names.join(QStringLiteral(" - "));
}

QString TDefParam::GetBranchHelpTopic() const
{
    if (!FBranch)
        throw Exception(QStringLiteral("Parametr %1 nie ma gałęzi.").arg(FIdValue));
    QString topic;
    // Topics are joined from the root down without a separator: "10" above "02" gives "1002". The
    // fallback applies only when no branch on the path has a topic.
    for (const TKonfigBranch* branch = FBranch; branch; branch = branch->Parent())
        topic.prepend(branch->helptopic);
    return topic.isEmpty() ? QStringLiteral("10200") : topic;
}

QString TDefParam::GetFullHelpTopic() const
{
    // The number is padded to four digits and never cut. Parameter 37 with no scope and no branch
    // topics gives "10200" + "00" + "0037", that is "10200000037".
    return GetBranchHelpTopic() + (FKonfType ? FKonfType->helptopic : QStringLiteral("00"))
        + QStringLiteral("%1").arg(FIdValue, 4, 10, QLatin1Char('0'));
}

void TDefParam::SetFormatter(TParamFormatter* value)
{
    FFormatter = value;
    // Before the definition is in a list the pointer is only remembered; TDefParamList::Add hands
    // it to the shared list later. The renderer and editor setters follow the same rule.
    if (value && FRootParamList)
        TDefParamList::AddEditor(value);
}

void TDefParam::SetRenderer(TParamRenderer* value)
{
    FRenderer = value;
    if (value && FRootParamList)
        TDefParamList::AddEditor(value);
}

void TDefParam::SetEditor(TParamEditor* value)
{
    FEditor = value;
    if (value && FRootParamList)
        TDefParamList::AddEditor(value);
}

QString TDefParam::Format(const TParamValue& aValue) const
{
    // The result is a copy, which matters because a formatter reuses one value: AlertText can
    // format the new and the old text in turn and keep both.
    return FFormatter ? FFormatter->getFormat(aValue).Value() : aValue.Value();
}

TDefParamList::TDefParamList() { SharedParamObjects::ListCreated(); }

TDefParamList::~TDefParamList()
{
    // Must come before ListDestroyed, which may free the shared instances the definitions point
    // to. Left to the member's own destructor, the definitions would go after them.
    FItems.clear();
    SharedParamObjects::ListDestroyed();
}

void TDefParamList::Add(std::unique_ptr<TDefParam> aDefParam)
{
    // Set first, so that from now on the setters register new instances themselves. The calls
    // below take over those set earlier; null and already known ones are ignored.
    aDefParam->FRootParamList = this;
    AddEditor(aDefParam->FEditor);
    AddEditor(aDefParam->FFormatter);
    AddEditor(aDefParam->FRenderer);
    FItems.push_back(std::move(aDefParam));
}

TKonfigBranch::TKonfigBranch(const QString& aName, const QImage& aBitmap) : Name(aName), Bitmap(aBitmap) {}

TKonfigBranch::~TKonfigBranch() = default;

void TKonfigBranch::AddBranch(std::unique_ptr<TKonfigBranch> aBranch)
{
    if (!FChildList)
        FChildList = std::make_unique<std::vector<std::unique_ptr<TKonfigBranch>>>();
    aBranch->FParent = this;
    FChildList->push_back(std::move(aBranch));
}

TKonfigBranch* TKonfigBranch::GetChildBranch(int32_t Index) const
{
    // A branch that never had children gives null for any index, while one with children throws
    // std::out_of_range for a bad index, negative ones included.
    return FChildList ? FChildList->at(size_t(Index)).get() : nullptr;
}

// Sets the scope for the whole subtree. It has to run before SetNode, which copies the scope into
// the node's binding.
void TKonfigBranch::ClearAllNodeConections(TKonfigType* aKonfType)
{
    FNode = nullptr;
    FKonfType = aKonfType;
    if (FChildList)
        for (const auto& child : *FChildList)
            child->ClearAllNodeConections(aKonfType);
}

void TKonfigBranch::SetNode(QTreeWidgetItem* value)
{
    FNode = value;
    if (!value)
        return;
    // Replaces the previous binding, so the data of a node bound earlier no longer points to a
    // live object and must not be read.
    FBind = std::make_unique<TBindBranchNode>(this, FKonfType);
    // Stored as void*, so readers have to cast it back to exactly TBindBranchNode*. The branch
    // keeps ownership.
    value->setData(0, BindBranchNodeRole, QVariant::fromValue(static_cast<void*>(FBind.get())));
    value->setData(0, BranchImageIndexRole, BitmapIndex);
}

int32_t TBindBranchNode::GetVisibleDefParamsCount() const
{
    int32_t count = 0;
    for (int32_t i = 0; i < Branch->DefParamsCount(); ++i) {
        const TDefParam* def = Branch->GetDefParam(i);
        // Without a scope the definitions of all scopes count. Child branches are not included.
        if (def->Visible() && (!KonfType || def->KonfType() == KonfType))
            ++count;
    }
    return count;
}

TDefParam* TKonfigManager::RejestrujParametr(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch,
                                             TKonfigType* aKonfType, int32_t aParamType, const QString& aDefValue)
{
    // A definition created here is already listed in its branch by its constructor; the move below
    // only settles who owns it.
    std::unique_ptr<TDefParam> def = CreateParamKind(aParamType, aIdValue, aName, aBranch, aKonfType, aDefValue);
    if (!def)
        return nullptr;
    // Definitions start hidden, and Visible() would refuse them without this.
    def->FVisible = true;
    TDefParam* added = def.get();
    FParamsList.Add(std::move(def));
    return added;
}

// Registration does not refuse duplicates; for the same number and scope the definition registered
// first is found.
TDefParam* TKonfigManager::Find(int32_t aID_Param, const TKonfigType* aKonfigType) const
{
    for (int32_t i = 0; i < FParamsList.Count(); ++i) {
        TDefParam* def = FParamsList.GetItem(i);
        if (def->IdValue() == aID_Param && def->KonfType() == aKonfigType)
            return def;
    }
    return nullptr;
}

QString TKonfigManager::FindDefValue(int32_t aID_Param, const TKonfigType* aKonfigType) const
{
    // A null scope gives an empty default instead of matching a definition registered without a
    // scope.
    const TDefParam* def = aKonfigType ? Find(aID_Param, aKonfigType) : nullptr;
    return def ? def->DefaultValue() : QString();
}

bool TKonfigManager::Contains(const TDefParam* aDefParam) const
{
    for (int32_t i = 0; i < FParamsList.Count(); ++i)
        if (FParamsList.GetItem(i) == aDefParam)
            return true;
    return false;
}

void TKonfigManager::CreateHelpTopicFile(const QString& filename) const
{
    QString text;
    for (int32_t i = 0; i < FParamsList.Count(); ++i) {
        const TDefParam* def = FParamsList.GetItem(i);
        const QString topic = def->GetFullHelpTopic();
        text += QStringLiteral("%1.\r\n").arg(i + 1);
        text += u' ' + def->GetFullKonfigPatch() + QStringLiteral(" -> ") + def->Name() + QStringLiteral("\r\n");
        text += topic + QStringLiteral("\r\n");
        text += QStringLiteral("<A NAME=\"") + topic + QStringLiteral("\"></A>\r\n");
        text += QStringLiteral("\r\n");
    }
    // Opened only after the whole text is built, so a definition without a branch raises before
    // the file is touched.
    TWholeFile file(filename, TWholeFile::TAccess::Usual);
    file.Write(CodePage::Encode(text, CodePage::Ansi));
    file.Commit();
}

// aReadAlways is kept as a pointer and looked at on later reads, so switching the flag takes
// effect at once. It must outlive the scope; null means values are reread only on request.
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
        // Held only once read, so that a failed read is tried again on the next use.
        TParamValue loaded(aDefParam.IdValue());
        FStore->loadParam(aDefParam.IdValue(), Id_Subject, loaded);
        loaded.OldValue = loaded.Value();
        aDefParam.EnsureValue() = loaded;
    } else if (aDefParam.Value()->OdczytajWartoscZZrodla || (FReadAlways && *FReadAlways)) {
        // Loads straight into the held object, so pointers returned earlier see the new value. The
        // flag is cleared only after the load, so a load that raises is repeated next time.
        // OldValue is not moved here; the edit handler sets it after its own read.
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
            // The default goes into the held value only and is not written to the store.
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
        // The manager is chosen by the definition's identity, so another manager with the same
        // number does not supply its default. When none contains it, the last one added is asked.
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

// A number unknown to the managers reads as false here, as 0 in GetParamInt and as empty text in
// GetParamStr; only GetParam tells it apart by returning null.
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

// Relies on aValue.OldValue still being the replaced text, so SetParam calls it before moving
// OldValue on.
QString TKonfigType::AlertText(int32_t aID_Param, const TParamValue& aValue) const
{
    QString text = FName + QStringLiteral("<br>");
    // Scopes are recognized by the first manager's pointers only; any other scope with an owner
    // gets just the line break.
    if (Id_Subject != 0 && !FManagers.empty()) {
        const TKonfigManager& first = *FManagers.front();
        if (this == first.ktUzytkownika || this == first.ktUzytkownikFirma) {
            TQUzytkownik users(nullptr, GlobalSystemDatabase);
            text += QStringLiteral("Użytkownik: ") + TextById(users, users.NAZWISKOIMIE, Id_Subject);
        } else if (this == first.ktStanowiska || this == first.ktStanowiskoFirma) {
            systemdb::TQStanow stations;
            text += QStringLiteral("Stanowisko: ") + TextById(stations, stations.NAZWASTANOWISKA, Id_Subject);
        }
        text += QStringLiteral("<br>");
    }
    QString label = QString::number(aID_Param);
    QString newText;
    QString oldText;
    if (const TDefParam* def = FindDefParam(aID_Param)) {
        label = def->Name();
        newText = def->Format(aValue);
        // A scratch value carries the old text, because the formatter takes a TParamValue and
        // aValue has to keep the new one.
        TParamValue old(aValue.Id_Param());
        old.SetValue(aValue.OldValue);
        oldText = def->Format(old);
    }
    return text + label + QStringLiteral(":<br><b>") + ShownText(oldText, aValue.OldValue) + QStringLiteral("</b> -> <b>")
        + ShownText(newText, aValue.Value()) + QStringLiteral("</b>");
}

void TKonfigType::WriteLog(int32_t aID_Param, int32_t aSubject, const TParamValue& aValue)
{
    // DataBaseToOper is a public field that can be set or changed after construction, so the
    // register is brought in line before each entry.
    if (FRejestr.Database() != DataBaseToOper || !FRejestr.Database())
        FRejestr.SetDatabase(DataBaseToOper);
    FRejestr.SetId_Uzytkownik(Konfig ? Konfig->AktUser() : 0);
    const TDefParam* def = FindDefParam(aID_Param);
    QString text = QStringLiteral("F5: Parametr: id - %1, nazwa - %2").arg(aID_Param).arg(def ? def->Name() : QString());
    if (WriteSubjectToOper)
        text += QStringLiteral(";%1 - %2").arg(SubjectRegOperText).arg(aSubject);
    QString oldText = aValue.OldValue;
    QString newText = aValue.Value();
    // A password goes in as its asterisks: the stored form of older programs could be turned back.
    if (dynamic_cast<const TDPStringPassword*>(def)) {
        TParamValue old(aValue.Id_Param());
        old.SetValue(aValue.OldValue);
        // The text is copied out before the next call, which reuses the formatter's single value.
        // With no definition found, the cast gives null and the raw texts are logged.
        oldText = TPFStringPassword::getInstance()->getFormat(old).Value();
        newText = TPFStringPassword::getInstance()->getFormat(aValue).Value();
    }
    text += QStringLiteral(";Stara wartość parametru: ") + oldText;
    text += QStringLiteral(";Nowa wartość parametru: ") + newText;
    FRejestr.AddOper(nullptr, RejestrOperID, aID_Param, text, QString());
}

bool TKonfigType::SetParam(int32_t aID_Param, TParamValue& aValue)
{
    // The store comes first: if it raises, nothing is logged or posted and OldValue is unchanged,
    // which lets OnSaveParam put the old text back.
    const TKonfZapis zapis = FStore->Zapisz(aID_Param, Id_Subject, aValue.Value());
    // Nothing was written, so there is no log entry or alert, yet the result is still true.
    if (!zapis.Zapisano) {
        aValue.OldValue = aValue.Value();
        return true;
    }
    // The old side is what the write replaced, read under its row lock, not the text this program held.
    aValue.OldValue = zapis.Poprzednia;
    WriteLog(aID_Param, Id_Subject, aValue);
    // Built before the next line overwrites OldValue. Say this program held "5", another
    // workstation stored "7" and the user enters "9": log and alert both show 7 to 9, and OldValue
    // then becomes "9".
    const QString alert = EnableChangeParamAlert ? AlertText(aID_Param, aValue) : QString();
    aValue.OldValue = aValue.Value();
    // Posted last: if the handler raises, OldValue already equals the stored text, so the restore
    // in OnSaveParam keeps the new value.
    if (EnableChangeParamAlert && PostAlertHandler)
        PostAlertHandler(ParamChangeAlert, alert);
    return true;
}

bool TKonfigType::SetParam(int32_t aID_Param, int32_t aSubject, TParamValue& aValue)
{
    const TKonfZapis zapis = FStore->Zapisz(aID_Param, aSubject, aValue.Value());
    if (zapis.Zapisano) {
        // Logged from a copy, so the caller's OldValue stays as it was.
        TParamValue logged(aValue);
        logged.OldValue = zapis.Poprzednia;
        WriteLog(aID_Param, aSubject, logged);
    }
    return true;
}

void TKonfigType::RozpocznijCzytanieZeZrodla()
{
    for (const TKonfigManager* manager : FManagers)
        for (int32_t i = 0; i < manager->ParamsList().Count(); ++i) {
            const TDefParam* def = manager->ParamsList().GetItem(i);
            // Only marks the values; each is loaded at its next GetParam, and until then pointers
            // handed out earlier show the old text. The scope check is needed because a manager
            // holds definitions of several scopes.
            if (def->KonfType() == this && def->Value())
                def->Value()->OdczytajWartoscZZrodla = true;
        }
}

void TKonfigType::ReadEditRights()
{
    // Asks without showing a refusal, unlike CanEdit. Until this has run, a scope with a nonzero
    // right number counts as not editable and its parameters stay hidden; number 0 needs no right
    // and ignores the kept answer.
    FPrawoDoEdycjiCache = !JestPrawoDoAkcjiHandler || JestPrawoDoAkcjiHandler(FNumerPrawaDoEdycji, 0, false);
}
