#pragma once

#include "platform/reportengine/vhRBInterfaces.h"

#include <QString>
#include <QStringList>
#include <vector>

// The model of a report definition, as the XML format of docs/report-definition.md describes it.
// Lengths are millimetres; positions of components are relative to their band.
namespace Rb {

enum class TBandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, Summary };

enum class TComponentKind { Label, Field, Expression, Memo, Line, Rectangle, Image };

struct TFontSpec {
    QString Family = QStringLiteral("DejaVu Sans");
    double Size = 9.0;
    bool Bold = false;
    bool Italic = false;
};

enum class TAlign { Left, Center, Right };

struct TComponent {
    TComponentKind Kind = TComponentKind::Label;
    QString Name;
    // SetComponentValue replaces the text of every component with this tag.
    QString Tag;
    double Left = 0, Top = 0, Width = 0, Height = 0;
    // Label and memo: the text; expression: the expression.
    QString Text;
    // Field and image from a blob: the data set and field.
    QString DataSet;
    QString Field;
    // Image from a file.
    QString File;
    QString Format;
    TFontSpec Font;
    TAlign Align = TAlign::Left;
    bool Border = false;
    // A memo whose text the editable-field text may replace.
    bool Editable = false;
    double PenWidth = 0.3;
};

struct TBand {
    TBandKind Kind = TBandKind::Detail;
    double Height = 0;
    // Group header and footer: the field whose change starts a new group.
    QString GroupField;
    // Detail: the data set it walks ("Dane" unless told).
    QString DataSet = QStringLiteral("Dane");
    // An expression; the band prints only where it is true. Empty: always.
    QString Visible;
    // Group header: each group starts on a new page.
    bool NewPage = false;
    std::vector<TComponent> Components;
};

struct TVariable {
    QString Name;
    // Either a fixed text or an expression evaluated where the variable is used.
    QString Value;
    QString Expression;
};

struct TDataSetParam {
    QString Name;
    QString Expression;
};

struct TDataSetDef {
    QString Name;
    QString Sql;
    // "default" or "utf8": which of the program's connections runs it.
    QString Connection = QStringLiteral("default");
    std::vector<TDataSetParam> Params;
};

struct TAutoSearchDef {
    QString DataSet = QStringLiteral("Dane");
    QString Table;
    QString Field;
    QString Label;
    TppSearchOperatorType Operator = soEqual;
    TvhAutoSearchDataKind Kind = dkText;
    QStringList Values;
    bool ShowAll = false;
    bool Mandatory = false;
    bool Hidden = false;
};

struct TPageSetup {
    double Width = 210, Height = 297;
    double Left = 10, Top = 10, Right = 10, Bottom = 10;
    QString PaperName = QStringLiteral("A4");
    int Orientation = 0;
};

struct TDefinition {
    QString Name;
    bool Protected = false;
    bool PrintOneRecord = false;
    TPageSetup Page;
    QString PrinterName;
    // Characters per line and lines per page of the text form; 0 when the definition gives none.
    int TextWidth = 0;
    int TextHeight = 0;
    QString SendCondition;
    std::vector<TVariable> Variables;
    std::vector<TDataSetDef> DataSets;
    std::vector<TAutoSearchDef> AutoSearch;
    std::vector<TBand> Bands;

    const TDataSetDef* FindDataSet(const QString& name) const;
    const TVariable* FindVariable(const QString& name) const;
    // Memo components that the editable-field text may fill, in band order.
    std::vector<const TComponent*> EditableMemos() const;
};

QString BandKindName(TBandKind kind);
bool BandKindFromName(const QString& name, TBandKind& kind);
QString ComponentKindName(TComponentKind kind);
bool ComponentKindFromName(const QString& name, TComponentKind& kind);
QString SearchOperatorName(TppSearchOperatorType op);
bool SearchOperatorFromName(const QString& name, TppSearchOperatorType& op);
QString DataKindName(TvhAutoSearchDataKind kind);
bool DataKindFromName(const QString& name, TvhAutoSearchDataKind& kind);

} // namespace Rb
