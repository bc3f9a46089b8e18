/*
 * Shows the table printing windows one at a time and measures their layout while they are on
 * screen. Each case pairs a name with a function that builds one window and hands it to a check;
 * the first test runs the same check over all cases, the second looks only at the grid of the
 * advanced window. The two panels are checked directly, while the advanced window is reached from
 * a timer queued before it opens.
 */
#include "print/tables/ui/PanelPrintTable.h"
#include "print/tables/ui/PrintTableAdvanceParams.h"
#include "print/tables/ui/tests/TableUiSupport.h"

#include "testing/WindowLayoutCheck.h"

#include <QApplication>
#include <QHeaderView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using tableui::TTableWithParam;
using TCheck = std::function<void(QWidget&)>;

// A panel built, placed and shown the way the print window does it, at the print window's width.
template <class TPanel>
void ShowPanel(TPrintParam& param, const TCheck& check)
{
    // The static_cast is unchecked, so TPanel has to be the class that this parameter's
    // PanelClass() really makes.
    const std::unique_ptr<TPanel> panel(static_cast<TPanel*>(param.PanelClass()(nullptr, false, &param)));
    panel->resize(560, panel->height());
    panel->SetPositions(0, 0, 560);
    panel->SetToPanel();
    panel->show();
    check(*panel);
}

// Each window as a person sees it; the check runs while it is shown.
struct TWindowCase {
    const char* Name;
    std::function<void(const TCheck&)> Show;
};

const TWindowCase Windows[] = {
    {"table appearance panel",
     [](const TCheck& check) {
         TPrintParamTableSet param(6, QStringLiteral("Tabela"));
         ShowPanel<TPanelPrintTableSet>(param, check);
     }},
    {"table columns panel, balance offered",
     [](const TCheck& check) {
         TTableWithParam t;
         t.Param.BalanceSumPossible = true;
         ShowPanel<TPanelPrintTable>(t.Param, check);
     }},
    {"advanced table settings",
     [](const TCheck& check) {
         TTableWithParam t;
         // Queued before Run, which blocks while the window is open: the timer fires in its event
         // loop, and reject() lets Run return.
         QTimer::singleShot(0, [&check] {
             auto* window = qobject_cast<TfPrintTableAdvanceParams*>(QApplication::activeModalWidget());
             ASSERT_NE(window, nullptr);
             check(*window);
             window->reject();
         });
         TfPrintTableAdvanceParams window(nullptr);
         window.Run(&t.Param);
     }},
};

TEST(WindowLayoutTest, EveryCaptionFitsAndNoControlCoversAnother)
{
    for (const TWindowCase& c : Windows) {
        SCOPED_TRACE(c.Name);
        // Proves that the check ran; a window that never came up would otherwise pass with nothing
        // compared.
        bool checked = false;
        c.Show([&checked](QWidget& window) {
            checked = true;
            EXPECT_EQ(vhtest::LayoutFaults(window), std::vector<std::string>());
        });
        EXPECT_TRUE(checked);
    }
}

// The grid's column captions are read whole.
TEST(WindowLayoutTest, TheAdvancedGridsHeadersAreWhole)
{
    TTableWithParam t;
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<TfPrintTableAdvanceParams*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        TMyStringGrid* grid = window->PanelPrintTableExt()->Grid();
        QHeaderView* header = grid->horizontalHeader();
        for (int c = 0; c < grid->columnCount(); ++c)
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                << grid->horizontalHeaderItem(c)->text().toStdString();
        // The frame counts on both sides: sections adding up to 500 with a frame of 1 need 502.
        const int columns = header->length() + 2 * grid->frameWidth();
        EXPECT_LE(columns, grid->width()) << "every column in sight without scrolling";
        window->reject();
    });
    TfPrintTableAdvanceParams window(nullptr);
    window.Run(&t.Param);
}

} // namespace
