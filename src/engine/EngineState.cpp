/*
 * Builds the one engine state on first use and resets it in place.
 */
#include "engine/EngineState.h"

namespace {
EngineState& Instance() {
    static EngineState state;
    return state;
}
} // namespace

EngineState& Engine() {
    return Instance();
}

void ResetEngineState() {
    Instance() = EngineState{};
}
