#pragma once
// A window whose pending messages are a test's own code: each time the engine lets pending
// messages run, the pump is called, so a test can act "from the message loop" in the middle of a
// directory walk. Everything else is the recording fake.
#include <functional>
#include <string>

#include "support/FakeWindow.h"

class PumpWindow final : public WindowServices {
public:
    FakeWindow fake;
    std::function<void()> pump;
    int pumps = 0;

    void ProcessPendingMessages() override {
        ++pumps;
        if (pump) pump();
    }
    void ShowStatus(StatusState state, StatusCode code) override { fake.ShowStatus(state, code); }
    RowContainer& Grid(GridId grid) override { return fake.Grid(grid); }
    void SetGridColour(GridId grid, int col, int64_t row, ColourMode mode, ColourKind kind) override {
        fake.SetGridColour(grid, col, row, mode, kind);
    }
    void ResetGridStyles(GridId grid) override { fake.ResetGridStyles(grid); }
    void SizeGrid(GridId grid, bool fit) override { fake.SizeGrid(grid, fit); }
    void SetTopRow(GridId grid, int64_t row) override { fake.SetTopRow(grid, row); }
    void RepaintGrid(GridId grid) override { fake.RepaintGrid(grid); }
    void ClearMessages(MessageList list) override { fake.ClearMessages(list); }
    void AppendMessage(MessageList list, const std::string& text) override { fake.AppendMessage(list, text); }
    void EnableCommand(DiffCommand command, bool enabled) override { fake.EnableCommand(command, enabled); }
    void ShowMessage(const std::string& text, MessageIcon icon) override { fake.ShowMessage(text, icon); }
    bool MoveToTrash(const std::string& path) override { return fake.MoveToTrash(path); }
    bool OpenTarget(const std::string& target) override { return fake.OpenTarget(target); }
};
