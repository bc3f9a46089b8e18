/*
 * Builds the heading of a printed report from company data, customer data, place and date, and a
 * logo. Setting a new id reads the heading's definition from the company database, fetches the
 * texts through callbacks and lays the visible parts out in a one-row grid. The callbacks must be
 * assigned before the id, because the texts are fetched at that moment. A top logo, and in some
 * layouts the place and date, stand outside the grid, so the width, height, print, canvas and
 * parameter methods handle them separately. The parameter class at the end carries the id to and
 * from a string.
 */
#include "print/engine/objects/PrintNaglowekZestawienia.h"

#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "print/engine/objects/PrintGridObjects.h"
#include "print/engine/objects/PrintValueObjects.h"

#include <QImage>

namespace {

// Separates the base parameter's text from the id. GetString and SetString must use the same tag,
// and a changed tag would hide the id in strings written earlier.
const QString IdNaglowekTag = QStringLiteral("^Id_Naglowek:");

// Shows an object another owns, so that an owning frame can hold it.
class TPrintObjectView : public TPrintObject {
public:
    // Keeps a plain pointer, so the shown object must outlive the view. Deleting the view leaves
    // that object alone.
    explicit TPrintObjectView(TPrintObject* aObject) : fObject(aObject) {}
    bool GetVisible() override { return fObject->GetVisible(); }
    void AvailableWidth(TPrintLength aWidth) override
    {
        // The view records the width for itself and also passes it on, because the shown object
        // does the actual measuring.
        TPrintObject::AvailableWidth(aWidth);
        fObject->SetAvailableWidth(aWidth);
    }
    TPrintLength Height() override { return fObject->Height(); }
    TPrintLength Width() override { return fObject->Width(); }
    TPrintLength AbsoluteWidth() override { return fObject->AbsoluteWidth(); }
    void Print(TPrintLength X, TPrintLength Y) override { fObject->Print(X, Y); }
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override
    {
        TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
        fObject->SetCanvas(aPrintCanvas, aBuforCanvas);
    }
    void SetParams(TPrintParamList* aParamList) override { fObject->SetParams(aParamList); }

private:
    TPrintObject* fObject;
};

std::unique_ptr<TPrintHTML> NewBlock(bool aNoHyphenation)
{
    // Starts empty at size 8; Rebuild supplies the text. The syllable setting is kept in the block
    // and copied to pieces added later, so setting it now is enough.
    auto block = std::make_unique<TPrintHTML>(QString(), 8, paLeft);
    if (aNoHyphenation)
        block->SetNieDzielNaSylaby(true);
    return block;
}

// A query on the company database's browse transaction.
std::unique_ptr<TvhQuery> NewCompanyQuery()
{
    auto query = std::make_unique<TvhQuery>();
    // The global transaction is used without a test, so it must exist before a heading reads its
    // definition or logo.
    query->SetTransaction(GlobalFirmaTransaction);
    query->SetDatabase(GlobalFirmaTransaction->DefaultDatabase());
    return query;
}

} // namespace

TPrintNaglowekZestawieniaAdvance::TPrintNaglowekZestawieniaAdvance()
    : fPrintGridObject(std::make_unique<TPrintGridObject>()),
      fDaneFirmy(NewBlock(true)),
      fDaneMscWyst(NewBlock(false)),
      fDaneKontrah(NewBlock(true))
{
    // The cells belong to this object, through its own pointers and fCells, so the grid must not
    // delete them as well.
    fPrintGridObject->SetDontFreeObjects(true);
}

TPrintNaglowekZestawieniaAdvance::~TPrintNaglowekZestawieniaAdvance()
{
    // The grid goes first: it only shows the cells.
    fPrintGridObject.reset();
}

// The same id again does nothing, so a definition changed in the database in the meantime is not
// read. A new id costs a query and a complete rebuild.
void TPrintNaglowekZestawieniaAdvance::SetId_Naglowek(int32_t aId)
{
    if (aId == fId_Naglowek)
        return;
    // Has to come first, since ReadDefinition uses the member as its query parameter.
    fId_Naglowek = aId;
    ReadDefinition();
    Rebuild();
}

void TPrintNaglowekZestawieniaAdvance::ReadDefinition()
{
    // The columns are read below by their place in this list, 0 to 15, so a column added or moved
    // here needs the matching indexes changed.
    auto query = NewCompanyQuery();
    query->SqlSet(QStringLiteral("DRUKUJLOGO, GDZIELOGOFIRMY, ID_LOGOFIRMY, DRUKUJDANEFIRMY, GDZIEDANEFIRMY, "
                                 "DANEFIRMYRODZAJ, DANEFIRMYILPUSTEWIERSZE, DANEFIRMYDRUKUJKONTA, DANEFIRMAPIECZATKA, "
                                 "DRUKUJMSCDATA, DRUKUJDANEKONTRAH, DRUKUJLINIAPOD, NAGLOWEKFIRMOWY, "
                                 "ID_NAGLOWEKWYDRUKU, ID_TYPDODADRESKONTRAH, DRUKUJDANEFIRMYZMSCWYST"),
                  QStringLiteral("NAGLOWEKWYDRUKU"), QStringLiteral("ID_NAGLOWEKWYDRUKU=:ID"));
    query->ParamByName(QStringLiteral("ID")).SetAsInteger(fId_Naglowek);
    const bool found = query->vhOpen(QString()) && !query->TDataSet::IsEmpty();
    // A missing row reads as all columns null.
    const auto field = [&](int index) -> const TField* {
        // The fields are touched only when a row was found. Null and missing both come back as
        // nullptr, which the readers below take as "leave the member alone".
        const TField* column = found ? query->Fields()[index] : nullptr;
        return column && !column->IsNull() ? column : nullptr;
    };
    // Writes the member just when the column has a value, so after a null the value from before
    // stays in force.
    const auto readBool = [&](int index, bool& target) {
        if (const TField* column = field(index))
            target = column->AsInteger() != 0;
    };
    const auto readInt = [&](int index, int32_t& target) {
        if (const TField* column = field(index))
            target = column->AsInteger();
    };
    const auto readPlace = [&](int index, TNaglowekWydrukuGdzie& target) {
        if (const TField* column = field(index))
            target = TNaglowekWydrukuGdzie(column->AsInteger());
    };
    readBool(0, fDrukujLogo);
    readPlace(1, fGdzieLogo);
    readInt(2, fId_Logo);
    readBool(3, fDrukujDaneFirmy);
    readPlace(4, fGdzieDanefirmy);
    if (const TField* column = field(5))
        fDaneFirmyRodz = TNaglowekWydrukRodzDaneFirmy(column->AsInteger());
    readInt(6, fDaneFirmyPusteWiersze);
    readBool(7, fDaneFirmyDrukujKonta);
    if (const TField* column = field(8))
        fDaneFirmyPieczatka = column->AsString();
    readBool(9, fDrukujMscData);
    readBool(10, fDrukujDaneKontrah);
    readBool(11, fDrukujLiniaPod);
    readBool(12, fNaglowekFirmowy);
    readInt(13, fId_NaglowekWydruku);
    // Reset first, unlike the other members, so a null column means address type 0 and not the
    // type of the previously read heading.
    fId_TypAdresKontrah = 0;
    readInt(14, fId_TypAdresKontrah);
    readBool(15, fDrukujDaneFirmyzmscWyst);
    query->vhClose(QString());
}

void TPrintNaglowekZestawieniaAdvance::Rebuild()
{
    QString mscWyst;
    // Without the callback the text stays empty, although the block's visibility below follows the
    // flag alone.
    if (fDrukujMscData && onGetDaneMscWyst) {
        mscWyst = QStringLiteral("<RIGHT>") + onGetDaneMscWyst(fDrukujDaneFirmyzmscWyst);
        // The time is taken when the heading is built, not when it is printed.
        if (fDrukujGodzWyst)
            mscWyst += u' ' + FormatDateTime(FormatSettings().ShortTimeFormat, TDateTime::Now());
    }
    // The callback's text is read as markup, so tags inside it take effect.
    fDaneMscWyst->SetTextHtml(mscWyst);
    fDaneMscWyst->SetVisible(fDrukujMscData);

    // In this mode the heading carries no company data, customer data or logo; FillGrid leaves
    // blank lines in their place and keeps the place and date.
    if (fNaglowekFirmowy) {
        fDaneFirmy->SetVisible(false);
        fDaneKontrah->SetVisible(false);
        fPrintBmpObject.reset();
    } else {
        if (fDrukujLogo)
            LoadLogo();
        else
            fPrintBmpObject.reset();
        fDaneFirmy->SetVisible(fDrukujDaneFirmy);
        fDaneFirmy->SetTextHtml(CompanyText());
        // Both the flag and the callback are required, which also protects the call two lines
        // below from an unset callback.
        const bool kontrah = fDrukujDaneKontrah && onGetDaneKontrah;
        fDaneKontrah->SetVisible(kontrah);
        fDaneKontrah->SetTextHtml(kontrah ? onGetDaneKontrah(fId_TypAdresKontrah) : QString());
    }
    // Must come last: the grid is chosen by the visibility of the blocks and by whether a logo
    // object exists.
    FillGrid();
}

void TPrintNaglowekZestawieniaAdvance::LoadLogo()
{
    // The query is built once and kept, so later logos only change the parameter.
    if (!fQLogo) {
        fQLogo = NewCompanyQuery();
        fQLogo->SqlSet(QStringLiteral("LOGO, WYSOKOSC, SZEROKOSC"), QStringLiteral("LOGOFIRMY"),
                       QStringLiteral("ID_LOGOFIRMY=:ID"));
    }
    fQLogo->ParamByName(QStringLiteral("ID")).SetAsInteger(fId_Logo);
    QImage image;
    Currency width;
    Currency height;
    if (fQLogo->vhOpen(QString()) && !fQLogo->TDataSet::IsEmpty()) {
        image.loadFromData(fQLogo->FieldByName(QStringLiteral("LOGO"))->AsBytes());
        // Read by name because the column list has the height first, while SetSize takes the width
        // first.
        width = fQLogo->FieldByName(QStringLiteral("SZEROKOSC"))->AsCurrency();
        height = fQLogo->FieldByName(QStringLiteral("WYSOKOSC"))->AsCurrency();
    }
    // Closed on every path, before the early return below, so the query is ready for the next id.
    fQLogo->vhClose(QString());
    // Without a row or a readable picture the header goes without its logo.
    if (image.isNull()) {
        fPrintBmpObject.reset();
        return;
    }
    // An existing logo object is reused and just gets a new picture and size.
    if (!fPrintBmpObject)
        fPrintBmpObject = std::make_unique<TPrintBmpObject>();
    fPrintBmpObject->SetBitmap(std::move(image));
    fPrintBmpObject->SetSize(width, height);
}

QString TPrintNaglowekZestawieniaAdvance::CompanyText() const
{
    if (!onGetDaneFirmy)
        return QString();
    QString text;
    // The stamp variant gets the trimmed stamp text. If the callback answers with nothing but
    // blanks, the full company data is fetched instead, so the place does not stay empty.
    if (fDaneFirmyRodz == nwrdPieczona) {
        text = onGetDaneFirmy(fDrukujDaneFirmyzmscWyst, nwrdPieczona, fDaneFirmyDrukujKonta, true,
                              fDaneFirmyPieczatka.trimmed())
                   .trimmed();
        if (text.isEmpty())
            text = onGetDaneFirmy(fDrukujDaneFirmyzmscWyst, nwrdPelne, fDaneFirmyDrukujKonta, true, QString());
    } else {
        text = onGetDaneFirmy(fDrukujDaneFirmyzmscWyst, fDaneFirmyRodz, fDaneFirmyDrukujKonta, true, QString());
    }
    return fGdzieDanefirmy == nwgRight ? QStringLiteral("<RIGHT>") + text : text;
}

// A framed cell needs a view, because the frame owns its content while the text block must stay
// with this object. fCells keeps the frame alive, since the grid does not free its cells.
TPrintObject* TPrintNaglowekZestawieniaAdvance::Cell(TPrintObject* aObject, bool aFramed)
{
    if (!aFramed)
        return aObject;
    auto* frame = new TPrintRoundRect(new TPrintObjectView(aObject));
    fCells.Add(frame);
    return frame;
}

void TPrintNaglowekZestawieniaAdvance::FillGrid()
{
    // The old grid has to go before fCells is cleared, because it still points to those cells. The
    // new one needs the no-free setting again, as it belongs to the grid and not to this object.
    fPrintGridObject = std::make_unique<TPrintGridObject>();
    fPrintGridObject->SetDontFreeObjects(true);
    fCells.Clear();
    fPusteWiersze.reset();
    TPrintGridObject& grid = *fPrintGridObject;
    if (fNaglowekFirmowy) {
        fMscDataNadSiatka = false;
        // A blank line is a single space, joined by CR: three lines give the size tag followed by
        // " ", CR, " ", CR, " ". With a count of 0 the text is empty.
        QStringList lines;
        for (int i = 0; i < fDaneFirmyPusteWiersze; ++i)
            lines << QStringLiteral(" ");
        fPusteWiersze.reset(TPrintMultiTextObject::CreateHtml(
            lines.isEmpty() ? QString() : QStringLiteral("<S8>") + lines.join(u'\r'), 8, paLeft));
        grid.AddColumnPercent(50);
        grid.AddData(fPusteWiersze.get());
        grid.AddColumnPercent(50);
        grid.AddData(fDaneMscWyst.get());
        return;
    }
    const bool F = fDaneFirmy->Visible();
    const bool K = fDaneKontrah->Visible();
    // True when something takes up the right side: the logo, the company data or the customer
    // data. The place and date then lose their column.
    const bool R = (fPrintBmpObject && fGdzieLogo == nwgRight) || (fDrukujDaneFirmy && fGdzieDanefirmy == nwgRight)
        || (fDrukujDaneKontrah && onGetDaneKontrah);
    // With the right side taken, the place and date are printed above the grid instead of in it.
    fMscDataNadSiatka = R && fDrukujMscData;
    int32_t firma = F ? 100 : 0;
    int32_t kontrah = 0;
    int32_t mscData = 0;
    if (K) {
        kontrah = 100;
        if (F) {
            // Both blocks together take 45 + 5 + 45 = 95 percent, the 5 being the gap made by
            // spacer. One block alone gets 100.
            firma = 45;
            kontrah = 45;
        }
    }
    if (!R) {
        mscData = 100;
        if (F) {
            // Half the width stays reserved for the place and date even when they are not printed.
            // The customer block cannot be present here, since it would have made R true.
            firma = 50;
            mscData = 50;
        }
    }
    // An empty object fills the gap, because a column needs a cell of its own or the later cells
    // would shift by one.
    const auto spacer = [&] {
        auto* gap = new TPrintObject;
        fCells.Add(gap);
        grid.AddColumnPercent(5);
        grid.AddData(gap);
    };
    // From here on the order of the calls is the order on paper, from left to right. The logo both
    // sets the width of its column and is the cell in it.
    if (fPrintBmpObject && fGdzieLogo == nwgLeft) {
        grid.AddColumnObjectAbsolute(fPrintBmpObject.get());
        grid.AddData(fPrintBmpObject.get());
    }
    if (F && fGdzieDanefirmy == nwgLeft) {
        grid.AddColumnPercent(firma);
        // The company block is framed when the customer block is present, and the other way round,
        // so a block standing alone has no frame.
        grid.AddData(Cell(fDaneFirmy.get(), K));
        if (K)
            spacer();
    }
    if (K) {
        grid.AddColumnPercent(kontrah);
        grid.AddData(Cell(fDaneKontrah.get(), F));
    }
    if (F && fGdzieDanefirmy == nwgRight) {
        if (K)
            spacer();
        grid.AddColumnPercent(firma);
        grid.AddData(Cell(fDaneFirmy.get(), K));
    }
    if (fPrintBmpObject && fGdzieLogo == nwgRight) {
        grid.AddColumnObjectAbsolute(fPrintBmpObject.get());
        grid.AddData(fPrintBmpObject.get());
    }
    if (!R) {
        grid.AddColumnPercent(mscData);
        grid.AddData(fDaneMscWyst.get());
    }
}

bool TPrintNaglowekZestawieniaAdvance::LogoOnTop() const { return fPrintBmpObject && fGdzieLogo == nwgTop; }

void TPrintNaglowekZestawieniaAdvance::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    // The same two conditions return in the methods below. A part printed outside the grid must be
    // handled in all five, or it would lack a width, canvas or parameters, or be missing from the
    // height or the page.
    if (LogoOnTop())
        fPrintBmpObject->SetAvailableWidth(aWidth);
    if (fMscDataNadSiatka)
        fDaneMscWyst->SetAvailableWidth(aWidth);
    fPrintGridObject->SetAvailableWidth(aWidth);
}

TPrintLength TPrintNaglowekZestawieniaAdvance::Height()
{
    TPrintLength height = fPrintGridObject->Height();
    if (LogoOnTop())
        height += fPrintBmpObject->Height();
    if (fMscDataNadSiatka)
        height += fDaneMscWyst->Height();
    // Reserves one character height for the line under the heading; Print draws the line within
    // that strip, at its own offset below the grid.
    if (fDrukujLiniaPod)
        height += fBuforCanvas->PodajParametr(cpWysokoscZnakuTab);
    return height;
}

void TPrintNaglowekZestawieniaAdvance::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    TPrintLength y = Y;
    if (LogoOnTop()) {
        fPrintBmpObject->Print(X, y);
        y += fPrintBmpObject->Height();
    }
    if (fMscDataNadSiatka) {
        fDaneMscWyst->Print(X, Y);
        y += fDaneMscWyst->Height();
    }
    fPrintGridObject->Print(X, y);
    if (fDrukujLiniaPod) {
        // Measured from the bottom of the grid, so the line follows the tallest cell.
        const TPrintLength lineY = y + fPrintGridObject->Height() + fBuforCanvas->PodajParametr(cpPrzesuniecieTabWysokosc);
        fPrintCanvas->Line(X, lineY, X + fAvailableWidth, lineY);
    }
}

void TPrintNaglowekZestawieniaAdvance::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    if (LogoOnTop())
        fPrintBmpObject->SetCanvas(aPrintCanvas, aBuforCanvas);
    if (fMscDataNadSiatka)
        fDaneMscWyst->SetCanvas(aPrintCanvas, aBuforCanvas);
    fPrintGridObject->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintNaglowekZestawieniaAdvance::SetParams(TPrintParamList* aParamList)
{
    TPrintObject::SetParams(aParamList);
    if (LogoOnTop())
        fPrintBmpObject->SetParams(aParamList);
    if (fMscDataNadSiatka)
        fDaneMscWyst->SetParams(aParamList);
    fPrintGridObject->SetParams(aParamList);
}

// Hands out a fresh heading with nothing carried over. It stays empty until it gets an id, for
// instance through the parameter's SetParamToPrintObject.
TPrintObject* TPrintNaglowekZestawieniaAdvance::GetCopy() { return new TPrintNaglowekZestawieniaAdvance; }

TPrintNaglowekZestawieniaAdvanceParam::TPrintNaglowekZestawieniaAdvanceParam(int32_t aParamNo, const QString& aCaption)
    : TPrintObjectParam(aParamNo, aCaption)
{
    // The hook is read at construction, so it has to be filled in before a parameter of this class
    // is created.
    fPanelClass = PanelPrintParamHooks.NaglowekZestawienia;
    fPrintParamOnWindow = ppwOptions;
    SetDrawtLineOnTop(true);
}

// With the base text "x" and id 7 the result is "x^Id_Naglowek:7".
QString TPrintNaglowekZestawieniaAdvanceParam::GetString()
{
    return TPrintObjectParam::GetString() + IdNaglowekTag + QString::number(fId_Naglowek);
}

void TPrintNaglowekZestawieniaAdvanceParam::SetString(const QString& aValue)
{
    const qsizetype tag = aValue.indexOf(IdNaglowekTag);
    // The base class gets just its own part, without the tag and id. A string without the tag
    // leaves the id as it was.
    TPrintObjectParam::SetString(tag < 0 ? aValue : aValue.left(tag));
    if (tag < 0)
        return;
    // Text that is not a number counts as 0, and 0 keeps the present id.
    const int32_t id = StrToIntDef(aValue.mid(tag + IdNaglowekTag.size()), 0);
    if (id != 0)
        fId_Naglowek = id;
}

void TPrintNaglowekZestawieniaAdvanceParam::GetParamFromPrintObject(TPrintObject* aPrintObject)
{
    TPrintObjectParam::GetParamFromPrintObject(aPrintObject);
    // The cast is unchecked, so this parameter may be attached only to a heading of this class.
    fId_Naglowek = static_cast<TPrintNaglowekZestawieniaAdvance*>(aPrintObject)->Id_Naglowek();
}

void TPrintNaglowekZestawieniaAdvanceParam::SetParamToPrintObject(TPrintObject* aPrintObject)
{
    TPrintObjectParam::SetParamToPrintObject(aPrintObject);
    // Reads the definition and rebuilds the heading if the id differs from the one it has, so the
    // callbacks must be in place by now.
    static_cast<TPrintNaglowekZestawieniaAdvance*>(aPrintObject)->SetId_Naglowek(fId_Naglowek);
}
