/*
 * Holds the tree of rights definitions and the small records used to look rights up in it. The
 * tree grows from text lines passed to AddEl and AddEd: leading dashes give the depth, and each
 * line is placed relative to the line before it, so the order of the calls shapes the tree.
 * GetElement then finds an element by window and action. TPrawoData is a key of up to five pairs
 * of object and row, and TListaStanowObjPraw remembers the current row of each object, from which
 * such keys are filled.
 */
#include "system/rights/ListaPraw.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

#include <array>
#include <memory>
#include <utility>

// Null before the object below is constructed and after it is destroyed; in that time JestPrawo
// finds no element and allows the action.
TDefPraw* GlobalDefPraw = nullptr;

namespace {

// The definitions live as long as the program, like the unit that held them.
struct TGlobalDefPrawLifetime {
    TGlobalDefPrawLifetime() { GlobalDefPraw = new TDefPraw(); }
    ~TGlobalDefPrawLifetime()
    {
        delete GlobalDefPraw;
        GlobalDefPraw = nullptr;
    }
} GlobalDefPrawLifetime;

// The order matters: AddEd takes the first four for "$$" and all five for "$", so only "$" adds
// "Drukuj".
const std::array<std::pair<int32_t, const char*>, 5> StandardActions{{
    {1, "Pokaż"},
    {2, "Dodaj"},
    {3, "Popraw"},
    {4, "Usuń"},
    {5, "Drukuj"},
}};

QString Field(const QString& line, int32_t number) { return Global::GetNazwaPola(line, number, u';'); }

// A parent is tested before its children and the first match wins, so a later element with the
// same window and action is not found.
TElPraw* FindPreOrder(TElPraw* element, int32_t WindowId, int32_t ActionId)
{
    if (element->FWindowId == WindowId && element->FActionId == ActionId)
        return element;
    for (int i = 0; i < element->FChildren->Count(); ++i)
        if (TElPraw* found = FindPreOrder(element->FChildren->GetEl(i), WindowId, ActionId))
            return found;
    return nullptr;
}

} // namespace

TElPraw::TElPraw() : FChildren(new TListaPraw())
{
    FChildren->FParent = this;
}

TElPraw::~TElPraw() { delete FChildren; }

bool TElPraw::HasChildren() const { return FChildren->Count() > 0; }

TDefPraw::TDefPraw() : FListaPraw(new TListaPraw())
{
    auto* root = new TElPraw();
    root->FElType = elpRoot;
    root->FDisplayLabel = QStringLiteral("Prawa");
    FListaPraw->AddEl(root);
    // The root becomes the last element, so the first definition line has something to hang under.
    FLastEl = root;
}

TDefPraw::~TDefPraw() { delete FListaPraw; }

void TDefPraw::AddEl(const QString& ciagPrawa) { AddLine(ciagPrawa, false); }

void TDefPraw::AddEd(const QString& ciagPrawa)
{
    int count = 0;
    QString marker;
    // "$$" has to be tested first, since a line with "$$" also contains "$". The line "--$$"
    // becomes "--1;Pokaż", "--2;Dodaj", "--3;Popraw" and "--4;Usuń".
    if (ciagPrawa.contains(QStringLiteral("$$"))) {
        count = 4;
        marker = QStringLiteral("$$");
    } else if (ciagPrawa.contains(u'$')) {
        count = 5;
        marker = QStringLiteral("$");
    }
    if (count == 0) {
        AddLine(ciagPrawa, true);
        return;
    }
    const QString line = QString(ciagPrawa).remove(marker);
    for (int i = 0; i < count; ++i)
        AddLine(line + QString::number(StandardActions[size_t(i)].first) + u';'
                    + QString::fromUtf8(StandardActions[size_t(i)].second),
                true);
}

void TDefPraw::AddLine(const QString& ciagPrawa, bool AAkcja)
{
    int level = 0;
    while (level < ciagPrawa.size() && ciagPrawa[level] == u'-')
        ++level;
    // Level 0 belongs to the root, so a line without a dash has no place in the tree.
    if (level == 0)
        throw Exception(QStringLiteral("Linia definicji praw bez poziomu: ") + ciagPrawa);
    QString line = ciagPrawa.mid(level);
    TElPrawType type = elpStandard;
    if (line.contains(u'['))
        type = elpProgram;
    else if (line.contains(u'{'))
        type = elpModul;
    else if (line.contains(u'<'))
        type = elpTabela;
    // Brackets are removed wherever they stand, so a label cannot contain them.
    for (const QChar bracket : QStringLiteral("[]{}<>"))
        line.remove(bracket);

    auto element = std::make_unique<TElPraw>();
    element->FElType = type;
    element->FPoziom = level;
    TElPraw* parent = nullptr;
    TElPraw* sibling = nullptr;
    // A deeper line becomes a child of the last element. Otherwise the climb takes one parent per
    // level: after level 3, a line of level 1 goes up two parents, and the element found there is
    // its previous sibling. The count is right only when lines deepen by one dash at a time.
    if (level > FlastPoziom) {
        parent = FLastEl;
    } else {
        sibling = FLastEl;
        int32_t poziom = FlastPoziom;
        while (poziom > level && sibling->FParent) {
            sibling = sibling->FParent;
            --poziom;
        }
        parent = sibling->FParent;
        if (!parent)
            throw Exception(QStringLiteral("Linia definicji praw poza drzewem: ") + ciagPrawa);
    }
    element->FParent = parent;

    if (AAkcja) {
        element->FActionId = StrToInt(Field(line, 1));
        element->FDisplayLabel = Field(line, 2);
        // An action takes the window of its parent, so under window 120 the line "---2;Dodaj" is
        // found as window 120, action 2.
        element->FWindowId = parent->FWindowId;
    } else {
        element->FWindowId = StrToInt(Field(line, 1));
        switch (type) {
        case elpProgram:
            element->FNazwaExe = Field(line, 2);
            element->FDisplayLabel = Field(line, 3);
            break;
        case elpTabela:
            element->FTable_Name = Field(line, 2);
            element->FDisplayLabel = Field(line, 3);
            element->FTable_DisplayAllLabel = Field(line, 4);
            element->FTable_IdColumn = Field(line, 5);
            element->FTable_DisplayColumns = Field(line, 6);
            element->FTable_Where = Field(line, 7);
            element->FTable_Wybor = Field(line, 8);
            break;
        default:
            element->FDisplayLabel = Field(line, 2);
            break;
        }
    }
    // Linked only once its fields are read: a line that fails to convert leaves the tree as it was.
    if (sibling) {
        sibling->FNextSibling = element.get();
        element->FPrevSibling = sibling;
    }
    // From here on the list of the parent holds the element; until now an exception would have
    // freed it.
    TElPraw* added = element.release();
    parent->FChildren->AddEl(added);
    FLastEl = added;
    FlastPoziom = level;
}

// Null when nothing matches, which JestPrawo treats as an action without restrictions.
TElPraw* TDefPraw::GetElement(int32_t WindowId, int32_t ActionId) const
{
    return FindPreOrder(FListaPraw->GetEl(0), WindowId, ActionId);
}

// Levels run from 1 to 5. Another number gives null, so the getters return 0 and the setters
// change nothing.
int32_t* TPrawoData::O(int Inx)
{
    switch (Inx) {
    case 1: return &FID_O1;
    case 2: return &FID_O2;
    case 3: return &FID_O3;
    case 4: return &FID_O4;
    case 5: return &FID_O5;
    default: return nullptr;
    }
}

int32_t* TPrawoData::WO(int Inx)
{
    switch (Inx) {
    case 1: return &FID_WO1;
    case 2: return &FID_WO2;
    case 3: return &FID_WO3;
    case 4: return &FID_WO4;
    case 5: return &FID_WO5;
    default: return nullptr;
    }
}

int32_t TPrawoData::GetID_O(int Inx) const
{
    const int32_t* value = const_cast<TPrawoData*>(this)->O(Inx);
    return value ? *value : 0;
}

void TPrawoData::SetID_O(int Inx, int32_t Value)
{
    if (int32_t* value = O(Inx))
        *value = Value;
}

int32_t TPrawoData::GetID_WO(int Inx) const
{
    const int32_t* value = const_cast<TPrawoData*>(this)->WO(Inx);
    return value ? *value : 0;
}

void TPrawoData::SetID_WO(int Inx, int32_t Value)
{
    if (int32_t* value = WO(Inx))
        *value = Value;
}

// Judged by the object and not by its row, because row 0 is a valid value meaning all rows.
int TPrawoData::LastAssigned() const
{
    for (int i = 5; i >= 1; --i)
        if (GetID_O(i) != 0)
            return i;
    return 0;
}

// Copies the key but not FPozwolenie or FFirmaLoaded, so the target keeps its own permission and
// loaded state.
void TPrawoData::Assign(const TPrawoData& Source, bool withDef)
{
    FFirmaIdent = Source.FFirmaIdent;
    for (int i = 1; i <= 5; ++i) {
        SetID_O(i, Source.GetID_O(i));
        SetID_WO(i, Source.GetID_WO(i));
    }
    if (withDef)
        FDef = Source.FDef;
}

TstanObjPraw* TListaStanowObjPraw::Find(int32_t IdO) const
{
    for (int i = 0; i < Count(); ++i) {
        auto* stan = static_cast<TstanObjPraw*>(Items(i));
        if (stan->IdO == IdO)
            return stan;
    }
    return nullptr;
}

// Updates the existing entry, so each object has at most one and Find may stop at the first match.
void TListaStanowObjPraw::SetStanObjPraw(int32_t IdO, int32_t IdWO)
{
    if (TstanObjPraw* stan = Find(IdO)) {
        stan->IdWO = IdWO;
        return;
    }
    auto* stan = new TstanObjPraw();
    stan->IdO = IdO;
    stan->IdWO = IdWO;
    Add(stan);
}

int32_t TListaStanowObjPraw::GetStanObjPraw(int32_t IdO) const
{
    const TstanObjPraw* stan = Find(IdO);
    // -1 tells an object never set from one set to 0.
    return stan ? stan->IdWO : -1;
}
