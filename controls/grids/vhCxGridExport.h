#pragma once

#include <QString>
#include <vector>

class TvhCxGridModel;

// The file kinds of the advanced grid's export.
enum class TcxExportKind { HTML, XML, Text, XLS, XLSX };

// Writes the advanced grid's rows to a file: every group expanded and every row, group rows as a line
// of their own, each group's summaries after its rows whenever the grid shows them, then the footer.
// Text, HTML and XML are UTF-8; the workbooks take typed cells (numbers, dates) in the native format,
// texts as shown otherwise.
class TvhCxGridExporter {
public:
    // AColumns: the model's columns to write, in view order.
    TvhCxGridExporter(const TvhCxGridModel& AModel, std::vector<int> AColumns, bool AFooter, QString ATitle);

    void Export(TcxExportKind AKind, const QString& AFileName, bool ANativeFormat) const;

private:
    struct TCell {
        QString Text;
        // 0 text, 1 number, 2 date.
        int Kind = 0;
        double Number = 0.0;
    };
    // One line of the export: a group line (its text), a row of cells, a group's footer or the grid's.
    struct TLine {
        enum TKind { Group, Row, Footer } Kind = Row;
        int Level = 0;
        // The footer of the whole grid, outside every group.
        bool Grand = false;
        std::vector<TCell> Cells;
    };

    std::vector<TLine> Lines(bool ATyped) const;
    void CollectRows(const class QModelIndex& parent, int level, bool typed, std::vector<TLine>& lines) const;
    TLine GroupFooter(const class QModelIndex& group, int level, bool typed) const;
    std::vector<QString> Captions() const;
    void WriteText(const QString& AFileName) const;
    void WriteHtml(const QString& AFileName) const;
    void WriteXml(const QString& AFileName) const;
    void WriteXls(const QString& AFileName, bool ANativeFormat) const;
    void WriteXlsx(const QString& AFileName, bool ANativeFormat) const;

    const TvhCxGridModel& FModel;
    std::vector<int> FColumns;
    bool FFooter;
    QString FTitle;
};
