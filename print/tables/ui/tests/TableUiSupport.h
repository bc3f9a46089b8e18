#pragma once

#include "print/devices/text/BuforTekstCanvas.h"
#include "print/devices/text/PrintTekstPliki.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/PrintTable.h"
#include "print/tables/tests/TablePages.h"
#include "print/tables/tests/TableTestSupport.h"
#include "print/tables/ui/PanelPrintTable.h"

#include "platform/rtl/CodePage.h"
#include "testing/TempDir.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace tableui {

// A table of five columns, one of them with a title longer than a list shows, and three rows.
inline std::unique_ptr<TPrintTable> Sample()
{
    auto table = std::make_unique<TPrintTable>(10);
    table->AddLpColumn();
    table->AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa towaru"), paLeft);
    table->AddDateColumn(QStringLiteral("DATA"), QStringLiteral("Data"), dfDate);
    table->AddCurrColumn(QStringLiteral("WARTNETTO"), QStringLiteral("Wartość netto dokumentu"));
    table->AddCurrColumn(QStringLiteral("KWOTA"), QStringLiteral("Kwota"));
    const char* names[] = {"Śruba", "Nakrętka", "Podkładka"};
    for (int r = 0; r < 3; ++r) {
        table->NewRow();
        table->AddText(QString::fromUtf8(names[r]));
        table->AddDate(TDateTime(46000 + r));
        table->AddCurr(Currency(100 * (r + 1)));
        table->AddCurr(Currency(10 * (r + 1)));
    }
    return table;
}

// A table and its table parameter filled from it, as the print window gets them.
struct TTableWithParam {
    TTableWithParam() : Table(Sample()), Param(1, QStringLiteral("Tabela"))
    {
        Table->SetColumnOrder(QStringLiteral("LP;NAZWA;KWOTA"));
        Param.GetParamFromPrintObject(Table.get());
    }
    std::unique_ptr<TPrintTable> Table;
    TPrintParamTable Param;
};

// The texts of a list's items in order.
inline QStringList Items(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Drops a drag that started in the source on the target's client point, as Qt delivers it.
inline void Drop(QWidget* source, QAbstractItemView* target, const QPoint& pos)
{
    const std::unique_ptr<QMimeData> data(TColumnListBox::DragData(source));
    QWidget* viewport = target->viewport();
    QDragEnterEvent enter(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(pos, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(pos), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
}

// A picture of the widget beside the test executable.
inline void SavePicture(QWidget* widget, const QString& name)
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(widget->grab().save(path)) << path.toStdString();
}

// The table laid out and printed to a text file as the print job does it.
struct TRender {
    TRender() : Params(&Global)
    {
        Params.SetDirectoryName(Dir.Path());
        Params.SetFileName(QStringLiteral("T"));
        Params.SetPrintType(ptTxtFile);
    }
    QString Text(TPrintTable& table)
    {
        TBuforTekstCanvas bufor;
        TPrintTxtFile canvas;
        bufor.SetParams(&Params);
        canvas.SetParams(&Params);
        table.SetCanvas(&canvas, &bufor);
        table.SetParams(&Params);
        table.BeforePrinting();
        tabletest::PrintPages(table, canvas, bufor, Params.ClientPageWidth(), Params.ClientPageHeight());
        return tabletest::GeneratedText(Params.GeneratedFile());
    }

    vhtest::TempDir Dir;
    TGlobalParams Global;
    TPrintParamList Params;
};

} // namespace tableui
