// List controls: column layout, sorting by header clicks (text order or the
// application's comparison), cell clicks and double clicks, keys, owner-drawn rows
// and the column description.
#include "gui/GUIListControl.h"

#include "gui/WidgetTestSupport.h"
#include "text/XMLElement.h"

#include <gtest/gtest.h>

using namespace GUI;
using GuiTest::FakeClock;
using GuiTest::Recorder;
using GuiTest::WidgetFixture;

namespace
{
// A 300x100 table with sorting on header clicks, a Name column and a Size column, and rows
// pear/30, apple/5, fig/100 added with the values 1, 2, 3.
struct TableFixture : WidgetFixture
{
    TableFixture()
    {
        table = Put(new GUIListControl(0, 0, 300, 100, 50));
        // The first argument of ModifyStyle adds the style; the second removes it.
        table->ModifyStyle(LCS_SORT_ON_HEADER, 0);
        table->AddColumn("Name", 100, TA_LEFT);
        // A width of -1 takes what is left: 300 - 100, minus 20 for the bar, gives 180.
        table->AddColumn("Size", -1, TA_RIGHT);
        const char* names[] = {"pear", "apple", "fig"};
        const char* sizes[] = {"30", "5", "100"};
        for (int i = 0; i < 3; ++i)
        {
            // AddItem returns the new row's index, which SetItemText uses to fill the Size cell.
            const int32_t row = table->AddItem(names[i], i + 1);
            table->SetItemText(row, 1, sizes[i]);
        }
    }
    // Reads the cells in the order shown, which after sorting differs from the order of row
    // indices.
    std::vector<std::string> Shown(int32_t column = 0)
    {
        std::vector<std::string> out;
        for (int32_t row : table->DisplayOrder)
            out.push_back(table->GetItemText(row, column));
        return out;
    }
    GUIListControl* table = nullptr;
};
} // namespace

TEST(WidgetListControlTest, ColumnsAndHeaderSorting)
{
    TableFixture f;
    ASSERT_EQ(f.table->ColumnsInfo.size(), 2u);
    EXPECT_EQ(f.table->ColumnsInfo[1].X, 100);
    EXPECT_EQ(f.table->ColumnsInfo[1].Width, 180); // the rest beside the bar
    // The right alignment is stored with vertical centering added.
    EXPECT_EQ(f.table->ColumnsInfo[1].Alignment, TA_RIGHT | TA_VCENTER);

    // y 5 is in the header, over the first column. The first click sorts ascending, and the second
    // click on the same column reverses the order.
    f.Click(50, 5);
    EXPECT_EQ(f.Shown(), (std::vector<std::string>{"apple", "fig", "pear"}));
    ASSERT_NE(f.recorder.Last(OET_HEADER_CLICKED), nullptr);
    EXPECT_EQ(f.recorder.Last(OET_HEADER_CLICKED)->Param1, -1);
    EXPECT_EQ(f.recorder.Last(OET_HEADER_CLICKED)->Param2, 0);
    f.Click(50, 5);
    EXPECT_EQ(f.Shown(), (std::vector<std::string>{"pear", "fig", "apple"}));

    // Text order of the second column, then the application's numeric order.
    f.Click(150, 5);
    // The comparison is by text, so "100" < "30" < "5", character by character.
    EXPECT_EQ(f.Shown(1), (std::vector<std::string>{"100", "30", "5"}));
    f.table->Compare = [](const tListRow& a, const tListRow& b, int32_t column)
    { return std::stoi(a.Cells[column].Text) - std::stoi(b.Cells[column].Text); };
    f.Click(150, 5);
    f.Click(150, 5);
    EXPECT_EQ(f.Shown(1), (std::vector<std::string>{"5", "30", "100"}));

    // Pressed on one header and released on another: no sorting.
    f.MouseAt(50, 5);
    f.MouseAt(50, 5, MOUSE_LEFT);
    f.MouseAt(150, 5, MOUSE_LEFT);
    f.MouseAt(150, 5);
    EXPECT_EQ(f.Shown(1), (std::vector<std::string>{"5", "30", "100"}));

    // Without the sort style a header click only reports.
    f.table->ModifyStyle(0, LCS_SORT_ON_HEADER);
    f.Click(50, 5);
    EXPECT_EQ(f.Shown(1), (std::vector<std::string>{"5", "30", "100"}));
}

TEST(WidgetListControlTest, CellClicksKeysAndDoubleClicks)
{
    TableFixture f;
    const uint64_t start = FakeClock::Now();
    // Before any sort, rows show in insertion order, so y 29 (a 12-unit header, then rows of 12)
    // hits row 1, apple. x 150 is in column 1. Apple was added with the value 2.
    f.Click(150, 12 + 12 + 5); // second shown row, second column: "apple"
    EXPECT_EQ(f.table->GetSelection(), 1);
    ASSERT_NE(f.recorder.Last(OET_ITEM_CLICKED), nullptr);
    EXPECT_EQ(f.recorder.Last(OET_ITEM_CLICKED)->Param1, 2);
    EXPECT_EQ(f.recorder.Last(OET_ITEM_CLICKED)->Param2, 1);
    // 100 ticks later a second click on the same row counts as a double click, even though it hits
    // the other column.
    FakeClock::Now() = start + 100;
    f.Click(20, 12 + 12 + 5);
    EXPECT_EQ(f.Params(OET_ITEM_DOUBLE_CLICKED, f.table), (std::vector<intptr_t>{2}));

    f.displayer.SetFocus(f.table);
    f.KeyDown(KEY_DOWN);
    EXPECT_EQ(f.table->GetSelection(), 2);
    f.KeyDown(KEY_HOME);
    EXPECT_EQ(f.table->GetSelection(), 0);
    f.KeyDown(KEY_RETURN);
    // The reported 0 equals the index of the selected row, pear.
    EXPECT_EQ(f.Params(OET_ITEM_RETURN, f.table), (std::vector<intptr_t>{0}));

    // Rows keep their index when shown in another order.
    f.table->SortBy(0, true);
    f.KeyDown(KEY_END);
    EXPECT_EQ(f.table->GetItemText(f.table->GetSelection(), 0), "pear");
    // Deleting row 1 removes apple. Pear keeps index 0 and stays selected, and the shown order
    // closes up to fig, pear.
    f.table->DeleteItem(1);
    EXPECT_EQ(f.table->GetItemCount(), 2);
    EXPECT_EQ(f.Shown(), (std::vector<std::string>{"fig", "pear"}));
    EXPECT_EQ(f.table->GetItemText(f.table->GetSelection(), 0), "pear");
}

TEST(WidgetListControlTest, OwnerDrawnRowsAndDescription)
{
    Recorder local;
    TableFixture f;
    // A second listener on the table alone catches the owner-draw requests. Each request carries a
    // row description in Param1.
    f.table->AddListener(&local);
    f.table->ModifyFlags(CF_OWNER_DRAW_ITEMS, 0);
    std::vector<int32_t> rows;
    local.onEvent = [&](const OutputEvent& e)
    {
        if (e.Type == OET_OWNER_DRAW_ITEM)
            rows.push_back(reinterpret_cast<tListDrawItem*>(e.Param1)->Row);
    };
    f.Draw();
    // Rows are asked for in display order; no sort has run, so this is 0, 1, 2.
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 2}));
    f.table->RemoveListener(&local);

    GUIListControl empty(0, 0, 100, 100, 1);
    // With no columns, a row cannot be added, and AddItem returns -1.
    EXPECT_EQ(empty.AddItem("x", 1), -1);

    Brellik::Strings::XMLElement element("ListControl");
    element.SetAttribute("Width", "200");
    element.SetAttribute("Height", "80");
    element.SetAttribute("HeaderHeight", "16");
    auto column = std::make_unique<Brellik::Strings::XMLElement>("Column");
    column->SetAttribute("Name", "Level");
    column->SetAttribute("Width", "-1");
    element.AddChild(std::move(column));
    empty.ParseXML(&element, nullptr);
    ASSERT_EQ(empty.ColumnsInfo.size(), 1u);
    EXPECT_EQ(empty.ColumnsInfo[0].Name, "Level");
    // The description's width of 200 applies, so the -1 column fills 200 - 20 = 180.
    EXPECT_EQ(empty.ColumnsInfo[0].Width, 180);
    EXPECT_EQ(empty.HeaderHeight, 16);

    // Written back into a copy of its own description, the columns stay as they were.
    auto second = std::make_unique<Brellik::Strings::XMLElement>("Column");
    second->SetAttribute("ID", "7");
    second->SetAttribute("Width", "40");
    element.AddChild(std::move(second));
    GUIListControl built(0, 0, 100, 100, 1);
    built.ParseXML(&element, nullptr);
    // Written over a clone of its own description, the columns must reparse unchanged, so the -1
    // request stays apart from its resolved width.
    auto written = element.Clone();
    built.WriteXML(written.get());
    GUIListControl again(0, 0, 100, 100, 1);
    again.ParseXML(written.get(), nullptr);
    ASSERT_EQ(again.ColumnsInfo.size(), 2u);
    EXPECT_EQ(again.ColumnsInfo[0].Name, "Level");
    EXPECT_EQ(again.ColumnsInfo[0].RequestedWidth, -1);
    EXPECT_EQ(again.ColumnsInfo[1].TextID, 7);
    EXPECT_EQ(again.ColumnsInfo[1].Width, 40);
}
