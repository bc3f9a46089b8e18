/*
 * Checks which form ParentForm::Of finds for widgets in nested, docked, MDI and separate windows,
 * first by default and then with the NearestFormIsParent hook switched on.
 */
#include "foundation/forms/ParentForm.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

TEST(ParentFormTest, TheOuterFormUnlessTheNearestIsAskedFor)
{
    QDialog main;
    auto* panel = new QWidget(&main);
    auto* docked = new QDialog;
    // Reparenting without flags turns the dialog into an embedded child, while the dialog
    // constructed with a parent below stays a window of its own.
    docked->setParent(panel);
    auto* edit = new QLineEdit(docked);
    auto* area = new QMdiArea(&main);
    auto* child = new QDialog;
    area->addSubWindow(child);
    auto* childEdit = new QLineEdit(child);
    QWidget loose;
    auto* looseEdit = new QLineEdit(&loose);
    auto* dialog = new QDialog(docked);
    auto* dialogEdit = new QLineEdit(dialog);

    EXPECT_EQ(ParentForm::Of(edit), &main);
    EXPECT_EQ(ParentForm::Of(docked), &main);
    EXPECT_EQ(ParentForm::Of(childEdit), child);
    EXPECT_EQ(ParentForm::Of(looseEdit), &loose);
    EXPECT_EQ(ParentForm::Of(dialogEdit), dialog);
    EXPECT_EQ(ParentForm::Of(nullptr), nullptr);

    ParentForm::NearestFormIsParent = [] { return true; };
    EXPECT_EQ(ParentForm::Of(edit), docked);
    EXPECT_EQ(ParentForm::Of(docked), docked);
    EXPECT_EQ(ParentForm::Of(panel), &main);
    EXPECT_EQ(ParentForm::Of(childEdit), child);
    ParentForm::NearestFormIsParent = [] { return false; };
    EXPECT_EQ(ParentForm::Of(edit), &main);
    // The hook is shared state, so it is emptied for later tests.
    ParentForm::NearestFormIsParent = {};
}

} // namespace
