#pragma once
// Synchronised scrolling switched off while a routine moves the grids itself, and switched back on
// however the routine ends. The setting is kept in the one shared SavedAutoscroll, as the routines
// that do this never overlap.
#include "engine/EngineState.h"

class AutoscrollOff {
public:
    AutoscrollOff() {
        EngineState& e = Engine();
        e.SavedAutoscroll = e.Opt.Autoscroll;
        e.Opt.Autoscroll = 0;
    }
    ~AutoscrollOff() { Engine().Opt.Autoscroll = Engine().SavedAutoscroll; }
    AutoscrollOff(const AutoscrollOff&) = delete;
    AutoscrollOff& operator=(const AutoscrollOff&) = delete;
};
