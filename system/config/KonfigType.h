#pragma once

#include "system/config/KonfigReadSave.h"
#include "system/config/ParamValue.h"
#include "system/register/RejestrOper.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

class QPainter;
class QTreeWidgetItem;

class TKonfigManager;
class TKonfigType;
class TvhDatabase;

enum TRodzajBazyOkna : uint8_t { rboNone, rboFirma, rboSystem };

// Whose rows a scope keeps: the alert of a change names the user or the workstation.
enum class TKonfigSubject : uint8_t { None, User, Station };

// Posts an alert through the program's alert engine (definition id, HTML text); unset where the program
// has no alert engine.
extern std::function<void(int32_t, const QString&)> PostAlertHandler;

// The answer of the rights module to an action of a window; unset where the program has no rights
// module (everything is then allowed). Installed by the rights module.
extern std::function<bool(int32_t aWindowId, int32_t aAction, bool aShowNoAccess)> JestPrawoDoAkcjiHandler;

class TDefParam;
class TDefParamList;
class TKonfigBranch;

// Formatters, renderers and editors are shared: one instance per class, owned by the list of shared
// instances and handed out by Instance<T>(); a definition copies its own settings onto it before use.
class TSharedParamObject {
public:
    virtual ~TSharedParamObject() = default;
};

class TParamFormatter : public TSharedParamObject {
public:
    // The formatter's own value holding the text shown for aValue; reused on every call.
    virtual TParamValue& getFormat(const TParamValue& aValue) = 0;

protected:
    TParamValue FFormatParam{0};
};

class TParamRenderer : public TSharedParamObject {
public:
    // Draws the already formatted value, in the disabled look when aEnable is false.
    virtual void Render(QPainter& aCanvas, const QRect& aRect, const TParamValue& aValue, bool aEnable) = 0;
};

class TParamEditor : public TSharedParamObject {
public:
    // Shows a modal editor; true and the new value in aValue when the user confirmed.
    virtual bool EditParam(TParamValue& aValue) = 0;

    QString EditParamName;
    int32_t HelpContext = 0;
};

// The list of shared instances; it lives as long as at least one definition list exists.
namespace SharedParamObjects {

// Adds an instance unless it is null or already there; the list owns it from then on.
void Add(TSharedParamObject* aObject);
bool Contains(const TSharedParamObject* aObject);
TSharedParamObject* FindOf(const std::function<bool(const TSharedParamObject*)>& match);

// The instance of exactly class T: a derived class has an instance of its own.
template <typename T>
T* Instance()
{
    if (auto* found = FindOf([](const TSharedParamObject* o) { return typeid(*o) == typeid(T); }))
        return static_cast<T*>(found);
    T* created = new T;
    Add(created);
    return created;
}

} // namespace SharedParamObjects

// What one configuration parameter is: number, scope, name shown, default, place in the tree and how
// its value is shown and edited.
class TDefParam {
public:
    TDefParam(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aType, const QString& aDefValue);
    virtual ~TDefParam();
    TDefParam(const TDefParam&) = delete;
    TDefParam& operator=(const TDefParam&) = delete;

    virtual void PrepareFormater() {}
    virtual void PrepareRenderer() {}
    // Names the editor's window and gives it the branch's help topic.
    virtual void PrepareEditor();

    int32_t IdValue() const { return FIdValue; }
    const QString& Name() const { return FName; }
    TKonfigBranch* Branch() const { return FBranch; }
    TKonfigType* KonfType() const { return FKonfType; }
    TDefParamList* RootParamList() const { return FRootParamList; }
    // The value held for the definition; null until first read.
    TParamValue* Value() const { return FValue.get(); }
    TParamValue& EnsureValue();

    TParamValue* ReadParam();
    bool EditParam();
    void SaveParam();
    bool CanSaveParam();
    void AfterEdit();
    void AfterFormat(const TParamValue& aValue);
    // This definition follows changes of aParam through its OnTrackParamChange.
    void AddTrackParam(TDefParam& aParam);
    void SetClearValue(const QString& aValue);
    void SetAccessRight(int32_t aNumber);

    QString DefaultValue() const;
    bool Enable() const;
    bool Visible() const;
    bool CanEdit() const;
    QString GetFullKonfigPatch() const;
    QString GetBranchHelpTopic() const;
    QString GetFullHelpTopic() const;

    TParamFormatter* Formatter() const { return FFormatter; }
    void SetFormatter(TParamFormatter* value);
    TParamRenderer* Renderer() const { return FRenderer; }
    void SetRenderer(TParamRenderer* value);
    TParamEditor* Editor() const { return FEditor; }
    void SetEditor(TParamEditor* value);
    // The text shown for a value: the formatter's, or the text itself without one.
    QString Format(const TParamValue& aValue) const;

    bool ReadOnly = false;
    bool FVisible = false;
    bool IsClearEnable = false;
    QString ClearValue;
    QString FormatValue;
    QImage Bmp;

    std::function<void(TDefParam&, int32_t IdParam, TKonfigType* konfType, bool& Enable)> OnCheckParamEnable;
    std::function<void(TDefParam&, int32_t IdParam, TKonfigType* konfType)> OnTrackParamChange;
    std::function<void(TDefParam&, int32_t IdParam, TKonfigType* konfType, bool& Continue)> OnBeforeParamEdit;
    std::function<void(TDefParam&, bool& editOK)> OnStartEditParam;
    std::function<void(TDefParam&, bool& canSaveParam)> OnBeforeSaveParam;
    std::function<void(TDefParam&)> OnSaveParam;
    std::function<void(TDefParam&)> OnReadParam;
    std::function<void(TDefParam&, const TParamValue& aFormatValue)> OnAfterFormatParam;
    std::function<void(TDefParam&, QString& Value)> OnGetDefaultValue;
    std::function<void(TDefParam&, bool& IsVisible)> OnCheckParamVisible;
    std::function<void(TDefParam&)> OnAfterEdit;

private:
    friend class TDefParamList;

    TDefParamList* FRootParamList = nullptr;
    std::vector<TDefParam*> FParamList;
    int32_t FIdValue;
    QString FName;
    TKonfigBranch* FBranch;
    TKonfigType* FKonfType;
    QString FDefaultValue;
    std::unique_ptr<TParamValue> FValue;
    TParamFormatter* FFormatter = nullptr;
    TParamRenderer* FRenderer = nullptr;
    TParamEditor* FEditor = nullptr;
    bool FIsRight = false;
    int32_t FRightNumber = 0;
};

// Owns definitions; the first list also brings the list of shared instances into being.
class TDefParamList {
public:
    TDefParamList();
    ~TDefParamList();
    TDefParamList(const TDefParamList&) = delete;
    TDefParamList& operator=(const TDefParamList&) = delete;

    void Add(std::unique_ptr<TDefParam> aDefParam);
    static void AddEditor(TSharedParamObject* aEditor) { SharedParamObjects::Add(aEditor); }
    int32_t Count() const { return int32_t(FItems.size()); }
    TDefParam* GetItem(int32_t Index) const { return FItems.at(size_t(Index)).get(); }

private:
    std::vector<std::unique_ptr<TDefParam>> FItems;
};

class TBindBranchNode;

// A branch of the configuration window's tree.
class TKonfigBranch {
public:
    TKonfigBranch(const QString& aName, const QImage& aBitmap);
    ~TKonfigBranch();
    TKonfigBranch(const TKonfigBranch&) = delete;
    TKonfigBranch& operator=(const TKonfigBranch&) = delete;

    // The branch takes ownership of aBranch and becomes its parent.
    void AddBranch(std::unique_ptr<TKonfigBranch> aBranch);
    void AddDefParam(TDefParam* aDefParam) { FDefParamList.push_back(aDefParam); }
    TKonfigBranch* GetChildBranch(int32_t Index) const;
    TDefParam* GetDefParam(int32_t Index) const { return FDefParamList.at(size_t(Index)); }
    int32_t DefParamsCount() const { return int32_t(FDefParamList.size()); }
    int32_t ChildBranchsCount() const { return FChildList ? int32_t(FChildList->size()) : 0; }
    // Before the tree is built again for another scope.
    void ClearAllNodeConections(TKonfigType* aKonfType);
    QTreeWidgetItem* Node() const { return FNode; }
    // Binds the node to the branch and its scope (node data) and gives it the branch's image index. The
    // window that builds the tree owns the node and clears the branches' nodes before freeing it.
    void SetNode(QTreeWidgetItem* value);
    TKonfigBranch* Parent() const { return FParent; }
    TKonfigType* KonfType() const { return FKonfType; }

    QString Name;
    QImage Bitmap;
    int32_t BitmapIndex = -1;
    QString helptopic;

private:
    TKonfigBranch* FParent = nullptr;
    std::unique_ptr<std::vector<std::unique_ptr<TKonfigBranch>>> FChildList;
    std::vector<TDefParam*> FDefParamList;
    QTreeWidgetItem* FNode = nullptr;
    TKonfigType* FKonfType = nullptr;
    std::unique_ptr<TBindBranchNode> FBind;
};

// The data of a tree node: its branch and the scope the tree shows.
class TBindBranchNode {
public:
    TBindBranchNode(TKonfigBranch* aBranch, TKonfigType* aKonfType) : Branch(aBranch), KonfType(aKonfType) {}
    int32_t GetVisibleDefParamsCount() const;

    TKonfigBranch* Branch;
    TKonfigType* KonfType;
};

// The role under which a tree node carries its TBindBranchNode, and the one of its image index.
constexpr int BindBranchNodeRole = Qt::UserRole;
constexpr int BranchImageIndexRole = Qt::UserRole + 1;

// Registers parameter definitions; the configuration asks it for a parameter before its table.
class TKonfigManager {
public:
    // Kinds 0 to 18 register; any other gives null and registers nothing.
    TDefParam* RejestrujParametr(int32_t aIdValue, const QString& aName, TKonfigBranch* aBranch, TKonfigType* aKonfType,
                                 int32_t aParamType, const QString& aDefValue);
    QString FindDefValue(int32_t aID_Param, const TKonfigType* aKonfigType) const;
    TDefParam* Find(int32_t aID_Param, const TKonfigType* aKonfigType) const;
    bool Contains(const TDefParam* aDefParam) const;
    const TDefParamList& ParamsList() const { return FParamsList; }
    TKonfigBranch* GetBranchRoot() const { return Root.get(); }
    // Five lines per definition: number, path and name, help topic, its anchor and an empty line.
    void CreateHelpTopicFile(const QString& filename) const;

    std::unique_ptr<TKonfigBranch> Root;
    TKonfigType* ktFirma = nullptr;
    TKonfigType* ktUzytkownika = nullptr;
    TKonfigType* ktStanowiska = nullptr;
    TKonfigType* ktStanowiskoFirma = nullptr;
    TKonfigType* ktProgramu = nullptr;
    TKonfigType* ktUzytkownikFirma = nullptr;

private:
    TDefParamList FParamsList;
};

// One configuration scope: its store, its owner, its register writer and its change alerts.
class TKonfigType {
public:
    TKonfigType(const QString& aName, std::unique_ptr<TKonfigReadSave> aReaderSaver, const bool* aReadAlways);

    const QString& Name() const { return FName; }
    TKonfigReadSave& Store() const { return *FStore; }
    void AddManager(TKonfigManager* AManager) { FManagers.push_back(AManager); }

    TParamValue* GetParam(int32_t aID_Param);
    TParamValue* GetParam(TDefParam* aDefParam);
    bool GetParamBool(int32_t aID_Param);
    int32_t GetParamInt(int32_t aID_Param);
    QString GetParamStr(int32_t aID_Param);
    // The standard write for the scope's own owner: store, log, alert. A failed store raises before the
    // log and the alert.
    bool SetParam(int32_t aID_Param, TParamValue& aValue);
    // A write for an explicit owner: store and log, no alert; a failed store raises.
    bool SetParam(int32_t aID_Param, int32_t aSubject, TParamValue& aValue);
    void RozpocznijCzytanieZeZrodla();

    void UstawNumerPrawaDoEdycji(int32_t aNumer) { FNumerPrawaDoEdycji = aNumer; }
    int32_t NumerPrawaDoEdycji() const { return FNumerPrawaDoEdycji; }
    // Asks the rights module for the scope's edit right and keeps the answer.
    void ReadEditRights();
    bool PrawoDoEdycji() const { return FNumerPrawaDoEdycji == 0 || FPrawoDoEdycjiCache; }
    TDefParam* FindDefParam(int32_t aID_Param) const;

    int32_t Id_Subject = 0;
    bool EnableChangeParamAlert = true;
    TvhDatabase* DataBaseToOper = nullptr;
    int32_t RejestrOperWindowID = 0;
    int32_t RejestrOperID = 0;
    bool WriteSubjectToOper = false;
    QString SubjectRegOperText;
    TRodzajBazyOkna RodzajBazyOkna = rboNone;
    QString helptopic;
    TKonfigSubject Subject = TKonfigSubject::None;
    // The tree and button pictures, and the names of the program's resources they come from.
    QImage Bitmap;
    QImage BtnBitmap;
    QString BitmapName;
    QString BtnBitmapName;
    int32_t BitmapIndex = -1;

private:
    TParamValue& HeldValue(TDefParam& aDefParam);
    QString AlertText(int32_t aID_Param, const TParamValue& aValue) const;
    void WriteLog(int32_t aID_Param, int32_t aSubject, const TParamValue& aValue);

    QString FName;
    std::unique_ptr<TKonfigReadSave> FStore;
    const bool* FReadAlways;
    TRejestrOper FRejestr;
    std::vector<TKonfigManager*> FManagers;
    int32_t FNumerPrawaDoEdycji = 0;
    bool FPrawoDoEdycjiCache = false;
};
