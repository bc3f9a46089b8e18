/*
 * Builds the nineteen kinds of configuration parameter and carries their settings to the objects
 * that show and edit them. A constructor attaches formatter, renderer and editor instances that
 * parameters share; settings given later stay in the parameter itself. PrepareFormater,
 * PrepareRenderer and PrepareEditor then copy those settings onto the attached instances. Because
 * preparing another parameter of the same kind overwrites what was copied, a parameter has to be
 * prepared immediately before its instances are used. Kinds that offer choices also hand over
 * their list, which most of them fill through Add methods, while the table and field kinds build
 * it during preparation.
 */
#include "system/config/ParamKinds.h"

#include "database/DefFields.h"
#include "database/vhQuery.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "system/config/ParamEditors.h"
#include "system/config/ParamFormatters.h"
#include "system/config/ParamRenderers.h"

namespace {

// Gives null both when nothing is attached and when the attached object is of another class.
// Callers test the result, so a parameter whose formatter, renderer or editor was replaced by
// another type is skipped quietly and not miscast.
template <typename T, typename Shared> T* SharedAs(Shared* shared) { return dynamic_cast<T*>(shared); }

// Alignment lives on the shared renderer and not on the parameter, so each PrepareRenderer that
// uses this sets it again; otherwise the alignment of the parameter drawn before would remain in
// force.
void SetRendererFlags(const TDefParam& def, int32_t flags)
{
    if (auto* renderer = SharedAs<TPRString>(def.Renderer()))
        renderer->FormatFlags = flags;
}

// The name, and the branch's help topic where the parameter sits in a branch.
void PrepareEditorName(TDefParam& def)
{
    // The qualified call bypasses virtual dispatch. Overrides such as TDPCurrency::PrepareEditor
    // call this helper, so a plain PrepareEditor() here would land back in them and recurse
    // without end.
    if (def.Branch())
        def.TDefParam::PrepareEditor();
    else if (def.Editor())
        def.Editor()->EditParamName = def.Name();
}

// Fills the lists of both preset kinds. They differ only in anyPreset: nullopt means the first
// entry carries no preset at all, while a contained string, even an empty one, is a preset in its
// own right.
void AddPresets(TParamList& list, const QStringList& aNames, const QStringList& aValues, const QString& aAnyString,
                const std::optional<QString>& anyPreset)
{
    list.AddPreset(aAnyString, anyPreset);
    // The names decide the number of entries. With names A and B and the single value 1, A gets 1
    // and B gets an empty text; values beyond the last name are ignored.
    for (int i = 0; i < aNames.size(); ++i)
        list.AddPreset(aNames[i], i < aValues.size() ? aValues[i] : QString());
}

// The editor receives a plain pointer and the parameter keeps ownership of the list. The callers
// pass resultType 0 for lists whose entries carry their own number, 1 where the position in the
// list is stored, and 2 where the text itself is stored.
void SetComboList(const TDefParam& def, const TParamList* list, int32_t resultType)
{
    if (auto* editor = SharedAs<TPESimpleComboList>(def.Editor()))
        editor->SetDictionaryList(list, resultType);
}

// Takes the shared pointer, unlike SetComboList, and uses the same numbers as there: 0 for entries
// with their own number, 1 for positions.
void SetFormatterList(const TDefParam& def, const std::shared_ptr<TParamList>& list, int32_t formatType)
{
    if (auto* formatter = SharedAs<TPFStringList>(def.Formatter()))
        formatter->SetDictionaryList(list, formatType);
}

// Serves both TDPDefaultStringValues and TDPDefaultStringValuesLong, so it has an effect for the
// latter only if its editor also casts to TPEDefaultStringValues.
void SetPresetList(const TDefParam& def, const TParamList* list)
{
    if (auto* editor = SharedAs<TPEDefaultStringValues>(def.Editor()))
        editor->SetValueList(list);
}

// The field types whose stored values are numbers: small integer, integer, word, Boolean, BCD.
bool HasNumberValues(TFieldType type)
{
    return type == ftSmallint || type == ftInteger || type == ftWord || type == ftBoolean || type == ftBCD;
}

} // namespace

TDPBoolean::TDPBoolean(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                       const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFBoolean::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPEBoolean::getInstance());
}

// The two texts are public fields that may be changed at any time; a change reaches the formatter
// at the next call of this method.
void TDPBoolean::PrepareFormater()
{
    if (auto* formatter = SharedAs<TPFBoolean>(Formatter())) {
        formatter->BooleanTrue = BooleanTrue;
        formatter->BooleanFalse = BooleanFalse;
    }
}

void TDPBoolean::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Centre); }

TDPInteger::TDPInteger(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                       const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFNoChange::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPEInteger::getInstance());
}

// The flag is what marks the limit as given. FMaxValue starts at 0, so without the flag a
// deliberate maximum of 0 could not be told from no maximum. SetMinValue follows the same rule.
void TDPInteger::SetMaxValue(int32_t value)
{
    FMaxValue = value;
    FMaxValueSet = true;
}

void TDPInteger::SetMinValue(int32_t value)
{
    FMinValue = value;
    FMinValueSet = true;
}

void TDPInteger::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Right); }

void TDPInteger::PrepareEditor()
{
    TDefParam::PrepareEditor();
    auto* editor = SharedAs<TPEInteger>(Editor());
    if (!editor)
        return;
    // Each limit is passed on independently, so a parameter may have only a maximum, only a
    // minimum, both or neither.
    if (FMaxValueSet)
        editor->SetMaxValue(FMaxValue);
    if (FMinValueSet)
        editor->SetMinValue(FMinValue);
}

TDPTableDictionaryList::TDPTableDictionaryList(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch,
                                               TKonfigType* aType, const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFStringList::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPESimpleComboList::getInstance());
}

TDPTableDictionaryList::~TDPTableDictionaryList() = default;

// Only stores the description of the query; nothing is read until the next preparation. aSqlWhere
// is the bare condition, since BuildList puts the WHERE keyword in front of it.
void TDPTableDictionaryList::SetDictionary(const QString& aTable, const QString& aIdColum,
                                           const QString& aDisplayColumn, const QString& aSqlWhere, bool aAddBlankItem,
                                           const QString& aBlankItemText)
{
    FTable = aTable;
    FIdColumn = aIdColum;
    FDisplayColumn = aDisplayColumn;
    FSqlWhere = aSqlWhere;
    FAddBlankItem = aAddBlankItem;
    FBlankItemText = aBlankItemText;
}

// Reads the table into FList. Both PrepareFormater and PrepareEditor come here, so preparing a
// parameter for display and for editing runs the query twice, and rows changed in between show up.
void TDPTableDictionaryList::BuildList()
{
    // The list object is created once and afterwards only cleared and refilled, so a pointer
    // handed to the editor or formatter by an earlier preparation still refers to the current
    // list. As clearing comes before the query, a failed read leaves the list empty.
    if (!FList)
        FList = std::make_shared<TParamList>();
    FList->Clear();
    TvhQuery query;
    // The table and column texts enter the statement as they stand, so they must already be valid
    // SQL. The id is selected first and the display text second, which is the order the reads of
    // Fields()[0] and Fields()[1] below depend on.
    QStringList sql{QStringLiteral("SELECT ") + FIdColumn + QStringLiteral(", ") + FDisplayColumn
                    + QStringLiteral(" FROM ") + FTable};
    if (!FSqlWhere.isEmpty())
        sql << QStringLiteral("WHERE ") + FSqlWhere;
    sql << QStringLiteral("ORDER BY ") + FDisplayColumn;
    query.SetSQL(sql);
    if (!query.vhOpen(QString()))
        throw Exception(
            QStringLiteral("Nie można odczytać listy wartości parametru %1 z tabeli %2").arg(Name(), FTable));
    // The blank item takes id 0 and goes in front of the rows. If the first row has id 7, the list
    // starts with the blank item and then 7; if the first row already has id 0, no blank item is
    // added, and an empty result stays an empty list. Eof is tested first because the field can be
    // read only while there is a current row.
    if (!query.Eof() && query.Fields()[0]->AsInteger() != 0 && FAddBlankItem)
        FList->Add(FBlankItemText, 0);
    for (; !query.Eof(); query.Next())
        FList->Add(query.Fields()[1]->AsString(), query.Fields()[0]->AsInteger());
    query.vhClose(QString());
}

void TDPTableDictionaryList::PrepareFormater()
{
    BuildList();
    SetFormatterList(*this, FList, 0);
}

void TDPTableDictionaryList::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Left); }

// The list is rebuilt before it is handed over, because PrepareFormater may not have run and FList
// is null until the first build.
void TDPTableDictionaryList::PrepareEditor()
{
    TDefParam::PrepareEditor();
    BuildList();
    SetComboList(*this, FList.get(), 0);
}

// The list exists from construction on, because the Add methods write to it before any
// preparation. The constructors of TDPDefaultStringValues, TDPStringValues and TDPIntegerList
// create theirs for the same reason.
TDPStringListIndex::TDPStringListIndex(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch,
                                       TKonfigType* aType, const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
    , FList(std::make_shared<TParamList>())
{
    SetFormatter(TPFStringList::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPESimpleComboList::getInstance());
}

TDPStringListIndex::~TDPStringListIndex() = default;

// The order of adding is significant: the stored value is a position, so inserting or reordering
// texts changes the meaning of values already saved.
void TDPStringListIndex::AddString(const QString& aString) { FList->Add(aString); }

void TDPStringListIndex::AddStrings(const QStringList& aStrings)
{
    for (const QString& text : aStrings)
        FList->Add(text);
}

void TDPStringListIndex::AddVariant(const QVariantList& aValues)
{
    for (const QVariant& value : aValues)
        FList->Add(value.toString());
}

// Looks the text up directly in the list, without the shared formatter, so it works without any
// preparation. With three texts in the list, " 2 " gives the last one, while "0", "3" and "abc"
// all give an empty text.
QString TDPStringListIndex::GetFormatValue(const QString& aValue) const
{
    bool ok = false;
    int index = aValue.trimmed().toInt(&ok);
    // Text that is not a number becomes -1, which the range test below turns into the empty
    // result.
    if (!ok)
        index = -1;
    return index >= 1 && index < FList->Count() ? FList->Text(index) : QString();
}

void TDPStringListIndex::PrepareFormater() { SetFormatterList(*this, FList, 1); }

void TDPStringListIndex::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Left); }

void TDPStringListIndex::PrepareEditor()
{
    TDefParam::PrepareEditor();
    SetComboList(*this, FList.get(), 1);
}

TDPString::TDPString(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                     const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFNoChange::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPEString::getInstance());
}

void TDPString::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Left); }

TDPCurrency::TDPCurrency(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                         const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFCurrency::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPECurrency::getInstance());
}

// Precision has to be copied here and again in PrepareEditor, since the formatter and the editor
// are separate objects that each hold their own.
void TDPCurrency::PrepareFormater()
{
    if (auto* formatter = SharedAs<TPFCurrency>(Formatter()))
        formatter->Precision = Precision;
}

void TDPCurrency::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Right); }

void TDPCurrency::PrepareEditor()
{
    // Used in place of TDefParam::PrepareEditor, which then runs only for a parameter in a branch;
    // one without a branch just has its name set on the editor.
    PrepareEditorName(*this);
    if (auto* editor = SharedAs<TPECurrency>(Editor()))
        editor->Precision = Precision;
}

// The base constructor has already attached the plain currency formatter and editor. Both are
// replaced here, while its renderer and the right alignment from TDPCurrency::PrepareRenderer stay
// in use.
TDPCurrencyOnOff::TDPCurrencyOnOff(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                                   const QString& aDefValue)
    : TDPCurrency(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFCurrencyOnOff::getInstance());
    SetEditor(TPECurrencyOnOff::getInstance());
}

void TDPCurrencyOnOff::SetOffValues(Currency aOffValue, const QString& aOffString)
{
    FOffValue = aOffValue;
    FOffString = aOffString;
}

void TDPCurrencyOnOff::PrepareFormater()
{
    // The base step casts to TPFCurrency, so Precision arrives only if the on/off formatter is
    // also a TPFCurrency. The off values are then added to the same object.
    TDPCurrency::PrepareFormater();
    if (auto* formatter = SharedAs<TPFCurrencyOnOff>(Formatter())) {
        formatter->OffString = FOffString;
        formatter->CurrencyOffValue = FOffValue;
    }
}

// Does not go through TDPCurrency::PrepareEditor, so it has to copy Precision itself. The off text
// is not passed on here; only the formatter receives it.
void TDPCurrencyOnOff::PrepareEditor()
{
    PrepareEditorName(*this);
    if (auto* editor = SharedAs<TPECurrencyOnOff>(Editor())) {
        editor->Precision = Precision;
        editor->CurrencyOffValue = FOffValue;
    }
}

TDPDataSetField::TDPDataSetField(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                                 const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFStringList::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPESimpleComboList::getInstance());
}

TDPDataSetField::~TDPDataSetField() = default;

// Call this before the first preparation. BuildList keeps its first successful result, so a field
// set afterwards does not change the list.
void TDPDataSetField::SetField(int32_t aTableID, const QString& aFieldName)
{
    FTableID = aTableID;
    FFieldName = aFieldName;
}

// Builds the list once from the registered definition of the field, unlike TDPTableDictionaryList,
// which queries its table at each preparation.
void TDPDataSetField::BuildList()
{
    if (FListBuilt)
        return;
    const TdefTabeli* table = GetDefTabeli(FTableID);
    // A missing table, a table without field definitions and an unknown field name all end as null
    // here and raise the same exception. FList and FListBuilt are still untouched at that point,
    // so the next preparation tries again.
    const TdefPola* field = table && table->defPol ? table->defPol->PodajPole(FFieldName) : nullptr;
    if (!field)
        throw Exception(QStringLiteral("Parametr %1: tabela nr %2 nie ma zdefiniowanego pola %3")
                            .arg(Name())
                            .arg(FTableID)
                            .arg(FFieldName));
    FList = std::make_shared<TParamList>();
    // For a field of another type the list stays empty but is not null, so the formatter and
    // editor still get a valid list.
    if (HasNumberValues(field->FieldType)) {
        const QVariantList values = field->wartosci.toList();
        const QVariantList descriptions = field->opisy.toList();
        // The values decide the number of entries. Values 1, 2, 3 with descriptions A and B give A
        // for 1, B for 2 and an empty text for 3.
        for (int i = 0; i < values.size(); ++i)
            FList->Add(i < descriptions.size() ? descriptions[i].toString() : QString(), values[i].toInt());
    }
    // Set last, so that only a completely built list counts as built.
    FListBuilt = true;
}

void TDPDataSetField::PrepareFormater()
{
    BuildList();
    SetFormatterList(*this, FList, 0);
}

void TDPDataSetField::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Left); }

void TDPDataSetField::PrepareEditor()
{
    PrepareEditorName(*this);
    BuildList();
    SetComboList(*this, FList.get(), 0);
}

TDPDefaultStringValues::TDPDefaultStringValues(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch,
                                               TKonfigType* aType, const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
    , FList(std::make_unique<TParamList>())
{
    SetFormatter(TPFNoChange::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPEDefaultStringValues::getInstance());
}

TDPDefaultStringValues::~TDPDefaultStringValues() = default;

// Each call adds the entry aAnyString again ahead of its own names, so a list meant to have it
// once is filled with a single call.
void TDPDefaultStringValues::AddDefaultStrings(const QStringList& aNames, const QStringList& aValues,
                                               const QString& aAnyString)
{
    AddPresets(*FList, aNames, aValues, aAnyString, std::nullopt);
}

void TDPDefaultStringValues::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Left); }

void TDPDefaultStringValues::PrepareEditor()
{
    TDefParam::PrepareEditor();
    SetPresetList(*this, FList.get());
}

TDPDate::TDPDate(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                 const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFDate::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPEDate::getInstance());
}

void TDPDate::PrepareFormater()
{
    if (auto* formatter = SharedAs<TPFDate>(Formatter()))
        formatter->NullString = NullString;
}

void TDPDate::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Right); }

// Keeps the formatter, renderer and left alignment of TDPString and exchanges only the editor;
// TDPFile and TDPStringValues are built the same way.
TDPDirectory::TDPDirectory(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                           const QString& aDefValue)
    : TDPString(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetEditor(TPEDirectory::getInstance());
}

void TDPDirectory::SetDirDialogOps(bool aCreateDir, const QString& aDirEditLabel, const QString& aDialogLabel)
{
    FCreateDir = aCreateDir;
    FDirEditLabel = aDirEditLabel;
    FDialogLabel = aDialogLabel;
}

void TDPDirectory::PrepareEditor()
{
    TDefParam::PrepareEditor();
    if (auto* editor = SharedAs<TPEDirectory>(Editor())) {
        editor->CreateDir = FCreateDir;
        editor->DirEditLabel = FDirEditLabel;
        editor->DialogLabel = FDialogLabel;
    }
}

TDPFile::TDPFile(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                 const QString& aDefValue)
    : TDPString(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetEditor(TPEFile::getInstance());
}

void TDPFile::PrepareEditor()
{
    TDefParam::PrepareEditor();
    if (auto* editor = SharedAs<TPEFile>(Editor())) {
        editor->SaveOnlyFileName = SaveOnlyFileName;
        editor->FileFilter = FileFilter;
    }
}

// The one kind that does not draw with TPRString, which is why its PrepareRenderer sets the flags
// itself and does not use SetRendererFlags.
TDPColor::TDPColor(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                   const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFNoChange::getInstance());
    SetRenderer(TPRColor::getInstance());
    SetEditor(TPEColor::getInstance());
}

void TDPColor::PrepareRenderer()
{
    if (Text.isEmpty())
        return;
    if (auto* renderer = SharedAs<TPRColor>(Renderer())) {
        renderer->Text = Text;
        renderer->FormatFlags = DrawTextFormat::Left;
    }
}

TDPStringValues::TDPStringValues(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                                 const QString& aDefValue)
    : TDPString(aIdValue, aName, aBranch, aType, aDefValue)
    , FList(std::make_unique<QStringList>())
{
    SetEditor(TPEStringValues::getInstance());
}

TDPStringValues::~TDPStringValues() = default;

void TDPStringValues::AddString(const QString& aString) { *FList << aString; }

void TDPStringValues::AddStrings(const QStringList& aStrings) { *FList << aStrings; }

void TDPStringValues::PrepareEditor()
{
    PrepareEditorName(*this);
    // The editor gets a pointer into this parameter, which must therefore outlive the editor's use
    // of the list. FList is never replaced, so texts added later appear in the same list.
    if (auto* editor = SharedAs<TPEStringValues>(Editor()))
        editor->ValueList = FList.get();
}

// The base class supplies the list and the combo editor. The list formatter it attached is
// replaced, because the stored value here is the text itself and not a position to be looked up.
TDPStringListValues::TDPStringListValues(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch,
                                         TKonfigType* aType, const QString& aDefValue)
    : TDPStringListIndex(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFNoChange::getInstance());
}

void TDPStringListValues::PrepareEditor()
{
    PrepareEditorName(*this);
    // The 2 is what separates this kind from its base, which passes 1 for the same list and
    // editor: here the chosen text is the result, so reordering the list leaves saved values
    // valid.
    SetComboList(*this, FList.get(), 2);
}

TDPIntegerList::TDPIntegerList(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                               const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
    , FList(std::make_unique<QStringList>())
{
    SetFormatter(TPFNoChange::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPEIntegerList::getInstance());
}

TDPIntegerList::~TDPIntegerList() = default;

// Numbers are kept as decimal text because the list is a QStringList; 15 is stored as "15".
// Duplicates are not filtered out.
void TDPIntegerList::AddInteger(int32_t aValue) { *FList << QString::number(aValue); }

void TDPIntegerList::AddIntegers(const QList<int32_t>& aValues)
{
    for (const int32_t value : aValues)
        AddInteger(value);
}

void TDPIntegerList::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Left); }

void TDPIntegerList::PrepareEditor()
{
    TDefParam::PrepareEditor();
    if (auto* editor = SharedAs<TPEIntegerList>(Editor()))
        editor->SetDictionaryList(FList.get());
}

TDPIntegerOnOff::TDPIntegerOnOff(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                                 const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFIntegerOnOff::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPEIntegerOnOff::getInstance());
}

// The value and its text take effect at the next preparation. The formatter receives both, the
// editor only the value.
void TDPIntegerOnOff::SetOffValues(int32_t aOffValue, const QString& aOffString)
{
    FOffValue = aOffValue;
    FOffString = aOffString;
}

void TDPIntegerOnOff::PrepareFormater()
{
    if (auto* formatter = SharedAs<TPFIntegerOnOff>(Formatter())) {
        formatter->IntegerOffValue = FOffValue;
        formatter->OffString = FOffString;
    }
}

void TDPIntegerOnOff::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Right); }

void TDPIntegerOnOff::PrepareEditor()
{
    TDefParam::PrepareEditor();
    if (auto* editor = SharedAs<TPEIntegerOnOff>(Editor()))
        editor->IntegerOffValue = FOffValue;
}

// Adds no settings of its own, so only the alignment is prepared here; everything particular to
// passwords lies in the attached formatter and editor.
TDPStringPassword::TDPStringPassword(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType,
                                     const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
{
    SetFormatter(TPFStringPassword::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPEStringPassword::getInstance());
}

void TDPStringPassword::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Left); }

TDPDefaultStringValuesLong::TDPDefaultStringValuesLong(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch,
                                                       TKonfigType* aType, const QString& aDefValue)
    : TDefParam(aIdValue, aName, aBranch, aType, aDefValue)
    , FList(std::make_unique<TParamList>())
{
    SetFormatter(TPFNoChange::getInstance());
    SetRenderer(TPRString::getInstance());
    SetEditor(TPEDefaultStringValuesLong::getInstance());
}

TDPDefaultStringValuesLong::~TDPDefaultStringValuesLong() = default;

void TDPDefaultStringValuesLong::AddDefaultStrings(const QStringList& aNames, const QStringList& aValues,
                                                   const QString& aAnyString)
{
    // The optional holds a string here, so the first entry does carry a preset, in contrast to the
    // nullopt passed by TDPDefaultStringValues.
    AddPresets(*FList, aNames, aValues, aAnyString, QString());
}

void TDPDefaultStringValuesLong::PrepareRenderer() { SetRendererFlags(*this, DrawTextFormat::Left); }

void TDPDefaultStringValuesLong::PrepareEditor()
{
    TDefParam::PrepareEditor();
    SetPresetList(*this, FList.get());
}

// The caller owns the result and must check it for null. It gets a parameter with default settings
// only; limits, lists, dictionary or field have to be set on the concrete class before the first
// preparation.
std::unique_ptr<TDefParam> CreateParamKind(int32_t aParamType, int32_t aIdValue, const QString& aName,
                                           TKonfigBranch* aBranch, TKonfigType* aType, const QString& aDefValue)
{
    // The numbers are the contract with the callers: a new kind needs a new number, and
    // renumbering a case would create a different class for the same aParamType.
    switch (aParamType) {
    case 0:
        return std::make_unique<TDPBoolean>(aIdValue, aName, aBranch, aType, aDefValue);
    case 1:
        return std::make_unique<TDPInteger>(aIdValue, aName, aBranch, aType, aDefValue);
    case 2:
        return std::make_unique<TDPTableDictionaryList>(aIdValue, aName, aBranch, aType, aDefValue);
    case 3:
        return std::make_unique<TDPStringListIndex>(aIdValue, aName, aBranch, aType, aDefValue);
    case 4:
        return std::make_unique<TDPString>(aIdValue, aName, aBranch, aType, aDefValue);
    case 5:
        return std::make_unique<TDPCurrency>(aIdValue, aName, aBranch, aType, aDefValue);
    case 6:
        return std::make_unique<TDPCurrencyOnOff>(aIdValue, aName, aBranch, aType, aDefValue);
    case 7:
        return std::make_unique<TDPDataSetField>(aIdValue, aName, aBranch, aType, aDefValue);
    case 8:
        return std::make_unique<TDPDefaultStringValues>(aIdValue, aName, aBranch, aType, aDefValue);
    case 9:
        return std::make_unique<TDPDate>(aIdValue, aName, aBranch, aType, aDefValue);
    case 10:
        return std::make_unique<TDPDirectory>(aIdValue, aName, aBranch, aType, aDefValue);
    case 11:
        return std::make_unique<TDPFile>(aIdValue, aName, aBranch, aType, aDefValue);
    case 12:
        return std::make_unique<TDPColor>(aIdValue, aName, aBranch, aType, aDefValue);
    case 13:
        return std::make_unique<TDPStringValues>(aIdValue, aName, aBranch, aType, aDefValue);
    case 14:
        return std::make_unique<TDPStringListValues>(aIdValue, aName, aBranch, aType, aDefValue);
    case 15:
        return std::make_unique<TDPIntegerList>(aIdValue, aName, aBranch, aType, aDefValue);
    case 16:
        return std::make_unique<TDPIntegerOnOff>(aIdValue, aName, aBranch, aType, aDefValue);
    case 17:
        return std::make_unique<TDPStringPassword>(aIdValue, aName, aBranch, aType, aDefValue);
    case 18:
        return std::make_unique<TDPDefaultStringValuesLong>(aIdValue, aName, aBranch, aType, aDefValue);
    default:
        return nullptr;
    }
}
