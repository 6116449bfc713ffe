/*
 * Writes a message to standard error and ignores its icon.
 */
#include "engine/NullWindow.h"

#include <cstdio>

void NullWindowServices::ShowMessage(const std::string& text, MessageIcon) {
    std::fprintf(stderr, "kv41: %s\n", text.c_str());
}
