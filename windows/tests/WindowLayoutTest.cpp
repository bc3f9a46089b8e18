#include "windows/dialogs/fRE_sort.h"

#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "platform/data/StdFields.h"
#include "testing/WindowLayoutCheck.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Columns whose Polish captions are longer than the list used to show.
class TLongCaptionsQuery : public TvhQuery {
public:
    TLongCaptionsQuery()
    {
        const struct {
            const char* Name;
            const char* Label;
        } fields[] = {{"KOD", "Kod"},
                      {"NAZWA", "Pełna nazwa kontrahenta"},
                      {"DATA", "Jako data wystawienia dokumentu"},
                      {"DATA2", "Jako data sprzedaży"}};
        for (const auto& f : fields) {
            auto* field = CreateField<TStringField>(QString::fromLatin1(f.Name));
            field->SetOrigin(QStringLiteral("K.") + QString::fromLatin1(f.Name));
            field->SetDisplayLabel(QString::fromUtf8(f.Label));
        }
        SqlSet(QStringLiteral("K.KOD, K.NAZWA, K.DATA, K.DATA2"), QStringLiteral("KONTRAH K"), QString(), QString(),
               QString(), QStringLiteral("K.KOD"), QStringLiteral("ASC"));
    }
};

struct TSortWindow {
    TLongCaptionsQuery Query;
    TKrDBGrid Grid;
    TfRE_sort Dialog{nullptr, &Grid, &Query};
};

// Each window as a person sees it: shown, with the choices that lengthen its captions made.
struct TWindowCase {
    const char* Name;
    // The picture written beside the test executable.
    const char* Picture;
    std::function<std::shared_ptr<QWidget>()> Show;
};

const TWindowCase Windows[] = {
    {"sort dialog, several columns marked", "sort-dialog",
     [] {
         auto window = std::make_shared<TSortWindow>();
         TfRE_sort& dialog = window->Dialog;
         dialog.LoadFields();
         dialog.show();
         dialog.CB_Jedna->setChecked(false);
         for (TmyCheckBox* box : dialog.Boxes())
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
         return std::shared_ptr<QWidget>(window, &dialog);
     }},
};

TEST(WindowLayoutTest, EveryCaptionFitsAndNoControlCoversAnother)
{
    for (const TWindowCase& c : Windows) {
        SCOPED_TRACE(c.Name);
        const std::shared_ptr<QWidget> window = c.Show();
        window->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(c.Picture) + QStringLiteral(".png")));
        EXPECT_EQ(vhtest::LayoutFaults(*window), std::vector<std::string>());
    }
}

} // namespace
