#pragma once
// A list of comparison messages held compactly: a difference between two lines is kept as its form
// and its line numbers, and a run of differences on consecutive lines as one record, and its text is
// made when it is asked for; any other message is kept as its text. A comparison of millions of
// differing lines so never holds millions of strings.
#include <cstdint>
#include <string>
#include <vector>

class MessageStore {
public:
    // The forms of a difference message; Text is a message kept as it was given.
    enum class Kind : uint8_t { Text, Unequal, Missing, Outside };

    // Lines row1 of file 1 and row2 of file 2 differ (Unequal), or line row1 of file row2 is missing
    // or lies outside the range compared (Missing, Outside).
    void AddDifference(Kind kind, int64_t row1, int64_t row2);
    void Add(std::string text);
    void Clear();
    size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }

    // A reader that goes through the messages in order passes the same run for each call: it holds
    // the place of the last message read, so that the next is found without a search.
    std::string Text(size_t i) const {
        size_t run = 0;
        return Text(i, run);
    }
    std::string Text(size_t i, size_t& run) const;
    // The line numbers the message names, as ExtractLineNumber reads them from its text.
    void LineNumbers(size_t i, int64_t& line1, int64_t& line2) const {
        size_t run = 0;
        LineNumbers(i, line1, line2, run);
    }
    void LineNumbers(size_t i, int64_t& line1, int64_t& line2, size_t& run) const;
    std::vector<std::string> Texts() const;

    // The text of a difference message.
    static std::string DifferenceText(Kind kind, int64_t row1, int64_t row2);

private:
    // Messages first .. first + count - 1: for a difference the lines row1 + k and row2 + k (a missing
    // or outside line: row1 + k of file row2); for a text the index of the text in texts_.
    struct Run {
        int64_t row1;
        int64_t row2;
        size_t first;
        uint32_t count;
        Kind kind;
    };
    // The run that holds message i and the message's place in it; run is where the search begins, at
    // the run or the one after it, and becomes the run found.
    const Run& RunOf(size_t i, int64_t& k, size_t& run) const;

    std::vector<Run> runs_;
    std::vector<std::string> texts_;
    size_t size_ = 0;
};
