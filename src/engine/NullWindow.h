#pragma once
// The window services of a run without a window: nothing is shown, a message becomes one line on
// standard error, and the grids are plain row containers.
#include "engine/WindowServices.h"

class NullWindowServices final : public WindowServices {
public:
    void ShowStatus(StatusState, StatusCode) override {}
    RowContainer& Grid(GridId grid) override { return grids_[static_cast<int>(grid)]; }
    void SetGridColour(GridId, int, int64_t, ColourMode, ColourKind) override {}
    void ResetGridStyles(GridId) override {}
    void SizeGrid(GridId, bool) override {}
    void SetTopRow(GridId, int64_t) override {}
    void RepaintGrid(GridId) override {}
    void ClearMessages(MessageList) override {}
    void AppendMessage(MessageList, const std::string&) override {}
    void EnableCommand(DiffCommand, bool) override {}
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    void ProcessPendingMessages() override {}
    bool MoveToTrash(const std::string&) override { return false; }
    bool OpenTarget(const std::string&) override { return false; }

private:
    PlainRowContainer grids_[4];
};
