/*
 * Stands in for the real window in engine tests: calls are written to public containers, and
 * questions are answered from public fields. A test may set the answers beforehand, lets the
 * engine run, then compares the containers. Most of them only grow, in call order, but colours,
 * messages and commands follow the current state because later calls clear or overwrite entries.
 * The grids are real row containers, so the engine reads back the row counts and current rows set
 * on them.
 */
#pragma once
// A window for engine tests: it records every call the engine makes and answers from plain state.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/WindowServices.h"

class FakeWindow final : public WindowServices {
public:
    struct Colour {
        GridId grid;
        int col;
        int64_t row;
        ColourMode mode;
        ColourKind kind;
        // Lets a test compare recorded entries, or whole vectors of them, directly with expected
        // values.
        bool operator==(const Colour&) const = default;
    };

    // Indexed by the numeric value of GridId, which must therefore stay within 0 to 3.
    PlainRowContainer grids[4];
    std::vector<std::pair<StatusState, StatusCode>> statuses;
    std::vector<Colour> colours;
    std::vector<std::string> messages[2];
    std::vector<std::pair<GridId, int64_t>> topRows;
    // Holds the last state set for each command; one the engine never touched has no entry.
    std::map<DiffCommand, bool> commands;
    std::vector<std::string> boxes;
    // The answer MoveToTrash gives; the path is recorded even when this is false.
    bool trashResult = true;
    std::vector<std::string> trashed;
    bool openResult = true;
    std::vector<std::string> opened;
    struct Cell {
        GridId grid;
        int col;
        int64_t row;
        bool operator==(const Cell&) const = default;
    };
    struct Selection {
        GridId grid;
        int64_t start;
        int64_t length;
        bool operator==(const Selection&) const = default;
    };
    std::vector<Cell> currentCells;
    std::vector<Selection> selections;
    std::vector<GridId> focused;

    void ShowStatus(StatusState state, StatusCode code) override { statuses.emplace_back(state, code); }
    RowContainer& Grid(GridId grid) override { return grids[static_cast<int>(grid)]; }
    void SetGridColour(GridId grid, int col, int64_t row, ColourMode mode, ColourKind kind) override {
        colours.push_back({grid, col, row, mode, kind});
    }
    void ResetGridStyles(GridId grid) override {
        // Drops the grid's recorded colours, so what remains is what was applied since its last
        // reset; other grids keep theirs.
        std::erase_if(colours, [grid](const Colour& c) { return c.grid == grid; });
    }
    void SizeGrid(GridId, bool) override {}
    void SetTopRow(GridId grid, int64_t row) override { topRows.emplace_back(grid, row); }
    void RepaintGrid(GridId) override {}
    void ClearMessages(MessageList list) override { messages[static_cast<int>(list)].clear(); }
    void AppendMessage(MessageList list, const std::string& text) override {
        messages[static_cast<int>(list)].push_back(text);
    }
    void EnableCommand(DiffCommand command, bool enabled) override { commands[command] = enabled; }
    void ShowMessage(const std::string& text, MessageIcon) override { boxes.push_back(text); }
    void ProcessPendingMessages() override {}
    bool MoveToTrash(const std::string& path) override {
        trashed.push_back(path);
        return trashResult;
    }
    bool OpenTarget(const std::string& target) override {
        opened.push_back(target);
        return openResult;
    }
    void SetCurrentCell(GridId grid, int col, int64_t row) override {
        currentCells.push_back({grid, col, row});
        // Besides being recorded, the row becomes the grid's current one, so the engine sees its
        // own move when it asks the grid again.
        grids[static_cast<int>(grid)].SetCurrentDataRow(row);
    }
    void SelectCellText(GridId grid, int64_t start, int64_t length) override {
        selections.push_back({grid, start, length});
    }
    void FocusGrid(GridId grid) override { focused.push_back(grid); }

    // Rows of a grid coloured with a kind, in the order they were coloured.
    std::vector<int64_t> RowsOfKind(GridId grid, int kind) const {
        std::vector<int64_t> r;
        // The column is ignored and repeats are kept: a row coloured twice with this kind appears
        // twice.
        for (const Colour& c : colours)
            if (c.grid == grid && c.kind == kind) r.push_back(c.row);
        return r;
    }
    const std::vector<std::string>& FileMessages() const { return messages[0]; }
};
