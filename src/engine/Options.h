#pragma once
// Every option of the program with its default. Per-pane options are indexed by the pane; colours
// by colour kind 0..6.
#include <array>
#include <cstdint>
#include <string>

#include "engine/GridColour.h"
#include "engine/Pane.h"
#include "platform/core/ColorValue.h"

using Flag = uint8_t;

struct Options {
    // [Settings]
    Flag Toolbar = 1;
    Flag Autoscroll = 1;
    Flag Stack = 1;
    int16_t ActiveTag = 0;
    int16_t FileAction = 4;
    Flag CompTrigger = 0;
    PerPane<std::string> DirMask{{"*.*", "*.*"}};
    PerPane<Flag> IncludeSubfolders{{1, 1}};
    PerPane<Flag> IncludeReadOnly{{1, 1}};
    PerPane<Flag> IncludeHidden{{1, 1}};
    PerPane<Flag> IncludeSystem{{1, 1}};

    // [Colors], [Backcolors]
    std::array<TColor, kColourKinds> CurTextColors{};
    std::array<TColor, kColourKinds> CurBackColors{};
    std::array<TColor, kColourKinds> DefTextColors{};
    std::array<TColor, kColourKinds> DefBackColors{};

    // [FileCompareSettings]
    Flag AllLines = 1;
    int32_t FromLine1 = 0, ToLin1 = 0, FromLine2 = 0, ToLin2 = 0;
    Flag AllPositions = 1;
    int32_t FromPos1 = 0, ToPos1 = 0, FromPos2 = 0, ToPos2 = 0;
    int32_t RepHeadLines = 0, HeadStart = 0, HeadEnd = 0;
    int16_t ReferFile = 1;
    Flag SkipBoth = 1;
    std::string CommentCharacters;
    Flag IgnoreAllBlanks = 0;
    Flag IgnoreLeadBlanks = 0;
    Flag IgnoreTrailBlanks = 1;
    Flag MatchCase = 0;
    Flag AutoInsertLines = 1;
    Flag SaveFileSettings = 0;

    // [DirCompareSettings]
    Flag DirFileAttributes = 1;
    Flag DirFileModified = 1;
    Flag DirFileName = 1;
    Flag DirFileSize = 1;
    Flag SaveDirSettings = 0;
};

// The default colours of the seven colour kinds.
constexpr std::array<TColor, kColourKinds> kDefaultTextColors = {0, 0, 0, 8388863, 65280, 33023, 4194368};
constexpr std::array<TColor, kColourKinds> kDefaultBackColors = {clWindow, clWindow, clWindow, 12632256,
                                                                 12320767, clWindow, 12632256};

// Copies the options of the section "FileCompareSettings" (the 22 file-comparison options) or of
// "DirCompareSettings" (the five directory-comparison options) from one set of options to another.
void CopyFileCompareOptions(Options& to, const Options& from);
void CopyDirCompareOptions(Options& to, const Options& from);
