// Asking for a password: a small modal dialog with the caller's caption and prompt, one
// edit that shows only '*' for what is typed (at most `maxChars` characters, 0 for no
// limit), OK and キャンセル. Answers IDOK with the typed text in `*text`, or IDCANCEL and
// leaves `*text` as it was.
#pragma once

#include <string>

#include "platform/ui/window.h"

namespace fw {

constexpr int kPasswordEditId = 1514;

int PromptPassword(HWND owner, const std::string& caption, const std::string& prompt, std::string* text,
                   int maxChars = 63);

}  // namespace fw
