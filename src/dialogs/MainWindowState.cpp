/*
 * Keeps a single state instance, built on first use and overwritten in place by a reset, so
 * references stay valid.
 */
#include "dialogs/MainWindowState.h"

namespace {
MainWindowState& Instance() {
    static MainWindowState state;
    return state;
}
} // namespace

MainWindowState& Main() {
    return Instance();
}

void ResetMainState() {
    Instance() = MainWindowState{};
}

const char* SupportAddress() {
    return KV41_SUPPORT_ADDRESS;
}

const char* WebPage() {
    return KV41_WEB_PAGE;
}
