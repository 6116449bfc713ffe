#pragma once
// Fresh engine state per test, with helpers to fill the two file panes from lines.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/FuncBox.h"
#include "support/FakeWindow.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngineState();
        TFunctionBox::SetGeneralDefaults();
        TFunctionBox::SetColourDefaults();
        TFunctionBox::SetFileCompareDefaults();
        TFunctionBox::SetDirCompareDefaults();
    }
    void TearDown() override { ResetEngineState(); }

    // Puts lines into a pane as a load does ("\n" joins them).
    static void Load(int pane, const std::vector<std::string>& lines) {
        std::string bytes;
        for (const std::string& l : lines)
            bytes += l + "\n";
        TFunctionBox::StoreFileText(bytes, pane);
    }
    // Interactive mode: the fake window is attached and its grids follow the panes.
    void Attach() {
        Engine().Window = &window;
        window.grids[0].SetRows(Engine().LastLineIndex[Pane::One] + 1);
        window.grids[1].SetRows(Engine().LastLineIndex[Pane::Two] + 1);
    }
    static std::vector<std::string> Lines(int pane) {
        std::vector<std::string> r;
        const FilePane& fp = Engine().FileData[PaneOf(pane)];
        for (int64_t i = 0; i <= Engine().LastLineIndex[PaneOf(pane)]; ++i)
            r.push_back((fp.Placeholder(i) ? "\xA7" : "") + std::string(fp.Text(i)));
        return r;
    }

    FakeWindow window;
};
