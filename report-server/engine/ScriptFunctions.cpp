/*
 * Turns calls from report scripts into calls of the program's own functions. Each row of Entries
 * joins a key to its argument limits and a body, and MakeTable pairs the key with a Routine
 * instance made for that row. A call runs from Routine through Invoke to the body: Invoke checks
 * the number of arguments, wraps them in TArgs and turns an Exception into an error text, so a
 * body may throw and may read its required arguments without counting them. Bodies reach the
 * program through global objects and hooks that can be unset, so they test these before use.
 */
#include "report-server/engine/ScriptFunctions.h"

#include "database/uDatabaseConnect.h"
#include "database/vhGlobals.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/NazProg.h"
#include "foundation/toolbox/GlobalCollation.h"
#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/GlobalText.h"
#include "foundation/toolbox/GlobalWords.h"
#include "foundation/toolbox/uKontoBankowe.h"
#include "platform/firebird/FbSQLDA.h"
#include "platform/rtl/Exception.h"
#include "report-server/engine/DM_FormularzCustom.h"
#include "report-server/engine/DesktopGlobals.h"
#include "report-server/engine/ScriptDialogHooks.h"
#include "report-server/engine/ScriptFunctionsBiblRF.h"
#include "report-server/lookup/IDNumer.h"
#include "report-server/procedures/uProcDefRB.h"

#include <QDateTime>
#include <array>
#include <utility>

namespace ScriptFunctions {

namespace {

// The arguments of one call, converted with errors that name the argument.
class TArgs {
public:
    explicit TArgs(const QVariantList& args) : FArgs(args) {}

    qsizetype Count() const { return FArgs.size(); }
    // The index is not checked here. Invoke guarantees the first MinArgs arguments; a body has to
    // test Count before it reads an optional one.
    const QVariant& Value(qsizetype i) const { return FArgs[i]; }

    QString Text(qsizetype i) const
    {
        // Byte arrays take the toolbox's conversion instead of the one QVariant would apply by
        // itself.
        const QVariant& v = FArgs[i];
        if (v.typeId() == QMetaType::QByteArray)
            return Global::convertToString(v.toByteArray());
        return v.toString();
    }

    QChar Char(qsizetype i) const
    {
        // Only the first character counts, so "ab" gives "a". Empty text is an error because there
        // is no character to return.
        const QString text = Text(i);
        if (text.isEmpty())
            throw EConvertError(QStringLiteral("argument %1 musi być znakiem, jest pusty").arg(i + 1));
        return text[0];
    }

    int32_t Int(qsizetype i) const
    {
        // toInt returns 0 both for a real zero and for a failed conversion; only the flag tells
        // them apart. The message counts arguments from 1, so index 0 is reported as argument 1.
        bool ok = false;
        const int32_t value = FArgs[i].toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("argument %1 (%2) nie jest liczbą całkowitą").arg(i + 1).arg(FArgs[i].toString()));
        return value;
    }

    double Number(qsizetype i) const
    {
        bool ok = false;
        const double value = FArgs[i].toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("argument %1 (%2) nie jest liczbą").arg(i + 1).arg(FArgs[i].toString()));
        return value;
    }

    Currency Money(qsizetype i) const
    {
        // Text is parsed as a decimal, without a detour through a binary double, and may use a
        // comma: " 12,50 " becomes "12.50". Every other type goes through Number and its error
        // check.
        const QVariant& v = FArgs[i];
        if (v.typeId() == QMetaType::QString)
            return Currency::FromDecimalText(v.toString().trimmed().replace(u',', u'.'));
        return Currency::FromDouble(Number(i));
    }

    bool Bool(qsizetype i) const
    {
        // The words true and false are accepted in any case. Other text falls through to Number,
        // so "1" is true, "0" is false and a word such as "tak" raises the error that names the
        // argument.
        const QVariant& v = FArgs[i];
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        if (v.typeId() == QMetaType::QString) {
            const QString text = v.toString().trimmed();
            if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
        }
        return Number(i) != 0;
    }

    // A time span or a date-time: days with their fraction.
    TDateTime DateTime(qsizetype i) const
    {
        // Qt's date types are handled first because they do not convert to a double. Anything else
        // is read as a number of days: 0.25 is six hours.
        const QVariant& v = FArgs[i];
        if (v.typeId() == QMetaType::QDateTime)
            return TDateTime::FromQDateTime(v.toDateTime());
        if (v.typeId() == QMetaType::QDate)
            return TDateTime::FromQDate(v.toDate());
        return Number(i);
    }

    // Counts of decimals as the toolbox takes them: 251-255 stand for -5 to -1.
    uint8_t Decimals(qsizetype i) const
    {
        const int32_t value = Int(i);
        // The check has to come before the cast, which wraps: -1 becomes 255 and -5 becomes 251 as
        // intended, but 256 would silently turn into 0.
        if (value < -5 || value > 255)
            throw ERangeError(QStringLiteral("argument %1: liczba miejsc %2 poza zakresem").arg(i + 1).arg(value));
        return uint8_t(value);
    }

private:
    // A reference, not a copy: the list must outlive this object. Invoke creates the object for
    // the length of one body call.
    const QVariantList& FArgs;
};

using TBody = QVariant (*)(const TArgs& a);

// One callable key. Both argument limits are inclusive, and equal limits mean a fixed count. Body
// returns an invalid QVariant when the call has no value to give.
struct TEntry {
    const char16_t* Key;
    qsizetype MinArgs;
    qsizetype MaxArgs;
    TBody Body;
};

// Nothing to ask: no auto-search field that a person would see.
bool NothingToAsk(iTvhReport& report)
{
    for (int32_t i = 0; i < report.AutoSearchFieldCount(); ++i) {
        iTvhAutoSearchField* raw = nullptr;
        report.GetAutoSearchField(i, raw);
        const TvhIntf<iTvhAutoSearchField> field = TvhIntf<iTvhAutoSearchField>::Attach(raw);
        // A position that yields no interface is passed over like a hidden field; the first
        // visible field settles the answer.
        if (field && !field->GetHidden())
            return false;
    }
    return true;
}

// An invalid QVariant, which Invoke takes as "no value" and so leaves the caller's result
// untouched.
QVariant None() { return QVariant(); }

// The colour of edits without look settings.
constexpr Global::TColor White = 0xFFFFFF;

// Row order is the order in which the resolver compares keys, so of two equal keys the upper one
// answers. Dots and brackets are plain parts of a key: the whole text has to match, not just the
// name before the bracket. The bodies capture nothing, which lets them convert to the TBody
// pointer, and each wraps its returns in QVariant because a lambda with several returns must
// deduce one type.
const TEntry Entries[] = {
    {u"G_ExecuteTableNameProc", 0, 0,
     [](const TArgs&) {
         if (ProcDefRBTableHandler)
             ProcDefRBTableHandler();
         return None();
     }},
    {u"G_AddProcDefRB", 3, 3,
     [](const TArgs& a) {
         // A true third argument clears the handler before it is tested, so neither this call nor
         // later ones pass a definition on until a handler is installed again.
         if (a.Bool(2))
             ProcDefRBAddHandler = nullptr;
         if (ProcDefRBAddHandler)
             ProcDefRBAddHandler(a.Text(0), a.Text(1));
         return None();
     }},
    {u"G_WhereProcDefRB", 0, 0, [](const TArgs&) { return QVariant(ProcDefRBWhere); }},
    {u"G_DrukDoPlikTekstowy", 0, 0, [](const TArgs&) { return QVariant(DrukDoPlikTekstowy); }},
    // The report filter window cannot wait for a person in the report server: a report with
    // something to ask is refused, as its server mode demands.
    {u"SearchExpression_RUN", 1, 1,
     [](const TArgs& a) {
         // value() gives null when the variant holds some other type, so the test below catches a
         // wrong argument as well as a null report.
         iTvhReport* report = a.Value(0).value<iTvhReport*>();
         if (!report)
             throw EConvertError(QStringLiteral("argument 1 nie jest raportem"));
         // An installed dialog decides alone. The check for visible fields serves only programs
         // without one.
         if (ScriptDialogHooks::SearchExpressionRun)
             return QVariant(ScriptDialogHooks::SearchExpressionRun(*report));
         if (NothingToAsk(*report))
             return QVariant(true);
         Inf(QStringLiteral("Wywołano źle zdefiniowany raport! W trybie serwerowym raport nie może wyświetlać okna filtrów!"), 100);
         return QVariant(false);
     }},
    {u"Inf", 1, 2,
     [](const TArgs& a) {
         Inf(a.Text(0), a.Count() > 1 ? a.Int(1) : 100);
         return None();
     }},
    {u"BladOk", 1, 2,
     [](const TArgs& a) {
         BladOk(a.Text(0), a.Count() > 1 ? a.Int(1) : 100);
         return None();
     }},
    {u"KonfOXU.GmWydrDefTxtSeparator", 0, 0, [](const TArgs&) { return QVariant(KonfigGmWydrDefTxtSeparator()); }},
    {u"zg_UserId", 0, 0, [](const TArgs&) { return QVariant(zg_UserId); }},
    // No program-name object in the report server.
    {u"zg_NazProg.JestDysData", 0, 0,
     [](const TArgs&) { return QVariant(zg_NazProg != nullptr && zg_NazProg->JestDysData()); }},
    {u"zg_NazProg.DaneDystrybutora(DANEDYSTRYB_NAZWA_PROGRAMU)", 0, 0,
     [](const TArgs&) {
         // The empty QString gives both branches one type, so the script receives text even
         // without the object.
         return QVariant(zg_NazProg ? zg_NazProg->DaneDystrybutora(DANEDYSTRYB_NAZWA_PROGRAMU) : QString());
     }},
    {u"GetFileVersionInfoParam(fvFileVersion)", 0, 0,
     [](const TArgs&) { return QVariant(Global::GetFileVersionInfoParam(QStringLiteral("FileVersion"))); }},
    {u"GetZnakSterujacy", 1, 1, [](const TArgs& a) { return QVariant(BiblRF::GetZnakSterujacy(a.Int(0))); }},
    {u"GetNazwaPola", 2, 3,
     [](const TArgs& a) {
         return QVariant(Global::GetNazwaPola(a.Text(0), a.Int(1), a.Count() > 2 ? a.Char(2) : QChar(u';')));
     }},
    {u"Konfig_AktUserName", 0, 0, [](const TArgs&) { return QVariant(KonfigAktUserName()); }},
    {u"convertToString", 1, 1,
     [](const TArgs& a) {
         const QVariant& v = a.Value(0);
         return QVariant(v.typeId() == QMetaType::QByteArray ? Global::convertToString(v.toByteArray()) : v.toString());
     }},
    {u"zg_InterfaceProp.KolorEditInActiv", 0, 0,
     [](const TArgs&) { return QVariant(zg_InterfaceProp ? zg_InterfaceProp->KolorEditInActiv : White); }},
    {u"zg_InterfaceProp.KolorEditActiv", 0, 0,
     [](const TArgs&) { return QVariant(zg_InterfaceProp ? zg_InterfaceProp->KolorEditActiv : White); }},
    {u"ShowKlepsydra", 1, 2,
     [](const TArgs& a) {
         // Only the exact value of rklMalaStrzalka selects it. A missing argument or any other
         // number means rklZwykla, so no unknown number is cast to the enumeration.
         Global::ShowKlepsydra(a.Bool(0), a.Count() > 1 && a.Int(1) == Global::rklMalaStrzalka ? Global::rklMalaStrzalka : Global::rklZwykla);
         return None();
     }},
    {u"HideKlepsydra", 1, 1,
     [](const TArgs& a) {
         Global::HideKlepsydra(a.Bool(0));
         return None();
     }},
    {u"GetDateRF", 4, 4,
     [](const TArgs& a) {
         return QVariant(BiblRF::GetDateRF(a.Int(0), a.Bool(1), a.Bool(2), a.Int(3)).ToQDate());
     }},
    {u"KodujDekodujRF", 1, 1,
     [](const TArgs& a) {
         // The routine changes its buffer in place, while the arguments are read-only, so it works
         // on a copy that becomes the value.
         QByteArray stream = a.Value(0).toByteArray();
         BiblRF::KodujDekodujRF(stream);
         return QVariant(stream);
     }},
    // Nobody answers a question in the report server: the text stays as given, as after Cancel.
    {u"PodajTekstAsk", 3, 3,
     [](const TArgs& a) {
         // Scripts pass the prompt first, then the starting text, then the capacity; the hook
         // takes the text first. The capacity is converted only when a hook is installed, so
         // without one a bad capacity raises no error.
         QString value = a.Text(1);
         if (ScriptDialogHooks::PodajTekstAsk)
             ScriptDialogHooks::PodajTekstAsk(value, a.Int(2), a.Text(0));
         return QVariant(value);
     }},
    {u"Slownie", 5, 5,
     [](const TArgs& a) {
         return QVariant(Global::Slownie(a.Money(0), a.Bool(1), a.Bool(2), a.Text(3), a.Text(4)));
     }},
    {u"SlownieAng", 6, 6,
     [](const TArgs& a) {
         return QVariant(Global::SlownieAng(a.Money(0), a.Bool(1), a.Bool(2), a.Text(3), a.Text(4), a.Bool(5)));
     }},
    {u"StrStToCurr", 1, 1, [](const TArgs& a) { return QVariant(Global::StrStToCurr(a.Text(0)).ToDouble()); }},
    {u"convertToAnsiString", 1, 1, [](const TArgs& a) { return QVariant(Global::convertToAnsiString(a.Text(0))); }},
    {u"Miesiac", 1, 1, [](const TArgs& a) { return QVariant(Global::Miesiac(a.Int(0))); }},
    {u"SlowoDni", 2, 2, [](const TArgs& a) { return QVariant(Global::SlowoDni(a.Int(0), a.Bool(1))); }},
    {u"DzienTygodniaSkrot", 1, 1, [](const TArgs& a) { return QVariant(Global::DzienTygodniaSkrot(a.Int(0))); }},
    {u"DzienTygodnia", 1, 1, [](const TArgs& a) { return QVariant(Global::DzienTygodnia(a.Int(0))); }},
    // The text the routine changes in place is the value.
    {u"Zastap", 3, 3,
     [](const TArgs& a) {
         QString text = a.Text(2);
         Global::Zastap(a.Text(0), a.Text(1), text);
         return QVariant(text);
     }},
    {u"ZastapF", 3, 3, [](const TArgs& a) { return QVariant(Global::ZastapF(a.Text(0), a.Text(1), a.Text(2))); }},
    {u"vhAnsiCompareStr", 2, 3,
     [](const TArgs& a) {
         return QVariant(Global::vhAnsiCompareStr(a.Text(0), a.Text(1), a.Count() > 2 && a.Bool(2)));
     }},
    {u"vhAnsiCompareTxt", 2, 3,
     [](const TArgs& a) {
         return QVariant(Global::vhAnsiCompareTxt(a.Text(0), a.Text(1), a.Count() > 2 && a.Bool(2)));
     }},
    {u"ZAOK", 2, 2, [](const TArgs& a) { return QVariant(Global::ZAOK(a.Number(0), a.Decimals(1)).ToDouble()); }},
    {u"Txt", 4, 4, [](const TArgs& a) { return QVariant(Global::Txt(a.Text(0), a.Int(1), a.Char(2), a.Char(3))); }},
    {u"GetKodNpKontaBankowego", 1, 1,
     [](const TArgs& a) { return QVariant(KontoBankowe::GetKodNpKontaBankowego(a.Text(0))); }},
    {u"KontoJestPrawidlowe", 1, 1, [](const TArgs& a) { return QVariant(KontoBankowe::KontoJestPrawidlowe(a.Text(0))); }},
    {u"GetKontoNpKoduStalegoINrKontrah", 2, 2,
     [](const TArgs& a) {
         // Parsed from text to 64 bits because Int stops at 32. Blanks around the digits are
         // allowed; empty text or other characters raise the error.
         bool ok = false;
         const qlonglong nr = a.Text(1).trimmed().toLongLong(&ok);
         if (!ok)
             throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(a.Text(1)));
         return QVariant(KontoBankowe::GetKontoNpKoduStalegoINrKontrah(a.Text(0), nr, false));
     }},
    {u"AdresUlica", 5, 5,
     [](const TArgs& a) { return QVariant(Global::AdresUlica(a.Text(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4))); }},
    {u"AdresPoczta", 2, 2, [](const TArgs& a) { return QVariant(Global::AdresPoczta(a.Text(0), a.Text(1))); }},
    {u"AdresPelny", 6, 6,
     [](const TArgs& a) {
         return QVariant(Global::AdresPelny(a.Text(0), a.Text(1), a.Text(2), a.Text(3), a.Text(4), a.Text(5)));
     }},
    {u"GetRomanMonthName", 1, 1, [](const TArgs& a) { return QVariant(Global::GetRomanMonthName(a.Int(0))); }},
    {u"IloscCzasToStr", 3, 3,
     [](const TArgs& a) { return QVariant(Global::IloscCzasToStr(a.DateTime(0), a.Bool(1), a.Bool(2))); }},
    {u"ZaokGora", 2, 2, [](const TArgs& a) { return QVariant(Global::ZaokGora(a.Number(0), a.Decimals(1)).ToDouble()); }},
    {u"ZaokDol", 2, 2, [](const TArgs& a) { return QVariant(Global::ZaokDol(a.Number(0), a.Decimals(1)).ToDouble()); }},
    {u"zg_UTF8ConnectionManager.UseDatabaseForRB", 0, 0,
     [](const TArgs&) { return QVariant(zg_UTF8ConnectionManager && zg_UTF8ConnectionManager->UseDatabaseForRB()); }},
    {u"zg_UTF8ConnectionManager.Connect", 0, 0,
     [](const TArgs&) { return QVariant(zg_UTF8ConnectionManager && zg_UTF8ConnectionManager->Connect()); }},
    {u"zg_UTF8ConnectionManager.Database", 0, 0,
     [](const TArgs&) {
         // A missing manager and a null database end the same way, as a call without a value, so a
         // script never receives a null database pointer.
         TFbDatabase* database = zg_UTF8ConnectionManager ? zg_UTF8ConnectionManager->Database() : nullptr;
         return database ? QVariant::fromValue(database) : None();
     }},
    {u"GetIloscPol", 1, 2,
     [](const TArgs& a) { return QVariant(Global::GetIloscPol(a.Text(0), a.Count() > 1 ? a.Char(1) : QChar(u';'))); }},
    {u"StrToInt0", 1, 1, [](const TArgs& a) { return QVariant(Global::StrToInt0(a.Text(0))); }},
    // The script owns the lookup through its variant; without one the output stays as it was.
    {u"TGetIDNumer_CreateSelect", 4, 4,
     [](const TArgs& a) {
         // The variant holds a shared pointer made by TGetIDNumer_Create, and this copy keeps the
         // lookup alive during the call. A variant of another type yields null and is treated like
         // a missing lookup, without an error.
         const auto lookup = a.Value(0).value<std::shared_ptr<TGetIDNumer>>();
         if (!lookup)
             return None();
         return QVariant(lookup->CreateSelect(a.Text(1), a.Text(2), a.Int(3)));
     }},
    {u"TGetIDNumer_Create", 0, 0, [](const TArgs&) { return QVariant::fromValue(std::make_shared<TGetIDNumer>()); }},
    // No table definitions are registered in the report server: the label is the field name.
    {u"PodajAliasZdefinicji", 3, 3,
     [](const TArgs& a) {
         if (!a.Bool(0))
             return QVariant(QString());
         // "NAZWA_POLA" becomes "NAZWA POLA". The second argument is not read, yet the call must
         // pass it to meet the argument count.
         return QVariant(a.Text(2).replace(u'_', u' '));
     }},
    {u"zg_UTF8ConnectionManager.UseDatabaseForRB_set", 1, 1,
     [](const TArgs& a) {
         // Converted before the manager is tested, so a bad argument is reported even when there
         // is no manager to set.
         const bool wanted = a.Bool(0);
         // The script can switch this on only when the configuration allows it as well; false is
         // passed on whatever the configuration says.
         if (zg_UTF8ConnectionManager)
             zg_UTF8ConnectionManager->SetUseDatabaseForRB(wanted && KonfigUseDatabaseForRB());
         return None();
     }},
    {u"zg_UTF8ConnectionManager.CanForceDisconnect_set", 1, 1,
     [](const TArgs& a) {
         const bool value = a.Bool(0);
         if (zg_UTF8ConnectionManager)
             zg_UTF8ConnectionManager->SetCanForceDisconnect(value);
         return None();
     }},
    {u"zg_SystemTransBrowse_PodajZQuery", 3, 3,
     [](const TArgs& a) {
         // Without the system transaction the script gets empty text, not an error.
         if (!GlobalSystemTransaction)
             return QVariant(QString());
         return QVariant(GlobalSystemTransaction->PodajzQuery(a.Text(0), a.Text(1), a.Text(2)).AsString());
     }},
};

QString ArgumentCount(qsizetype min, qsizetype max)
{
    // Limits 3 and 3 give "3"; limits 1 and 2 give "1 do 2".
    return min == max ? QString::number(min) : QStringLiteral("%1 do %2").arg(min).arg(max);
}

// Runs one row for the engine. False means that error holds a message starting with the key; true
// means the body finished, with or without a value.
bool Invoke(const TEntry& entry, const QVariantList& args, QVariant& result, QString& error)
{
    const QString key = QString::fromUtf16(entry.Key);
    // This has to precede the body, which reads its required arguments by index without testing
    // that they exist.
    if (args.size() < entry.MinArgs || args.size() > entry.MaxArgs) {
        // The first arg call fills %1 and %2 together; the second fills the lowest marker left,
        // %3.
        error = QStringLiteral("%1: oczekiwano argumentów: %2, podano %3.")
                    .arg(key, ArgumentCount(entry.MinArgs, entry.MaxArgs))
                    .arg(args.size());
        return false;
    }
    // Only Exception and types derived from it become an error text; anything else thrown passes
    // on to the caller.
    try {
        const QVariant value = entry.Body(TArgs(args));
        // A body without a value still succeeds, and result keeps what the caller had in it.
        if (value.isValid())
            result = value;
        return true;
    } catch (const Exception& e) {
        error = key + QStringLiteral(": ") + e.Message();
        return false;
    }
}

// The engine receives a bare function address with no room for a row number, so the row is fixed
// at compile time: Routine<0> serves G_ExecuteTableNameProc. Each instance is a separate function
// with its own address.
template <std::size_t I>
bool Routine(const QVariantList& args, QVariant& result, QString& error)
{
    return Invoke(Entries[I], args, result, error);
}

// Expands the indexes 0, 1, 2 and so on in order, so the array follows Entries and each key stands
// beside the routine of its own row.
template <std::size_t... I>
constexpr auto MakeTable(std::index_sequence<I...>)
{
    return std::array<TScriptFunctionKey, sizeof...(I)>{TScriptFunctionKey{Entries[I].Key, &Routine<I>}...};
}

} // namespace

std::span<const TScriptFunctionKey> ProgramFunctions()
{
    // The size comes from Entries itself, so a new row needs no other change here. The array is
    // static because the returned span only points into it.
    static const auto table = MakeTable(std::make_index_sequence<std::size(Entries)>());
    return table;
}

} // namespace ScriptFunctions
