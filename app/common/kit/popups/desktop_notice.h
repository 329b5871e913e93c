// Links and mail handed to the desktop's programs (the browser, the mail program), with the
// user told when the desktop has none, once a run for each kind: on the screen where the
// user acted and in one line on stderr, instead of the opener's own chatter on the terminal.
#pragma once

#include <functional>
#include <string>

namespace kit {

inline constexpr const char* kNoBrowser = "リンクを開くプログラム(ブラウザ)が見つかりませんでした.";
inline constexpr const char* kNoFileProgram = "このファイルを開くプログラムが見つかりませんでした.";
inline constexpr const char* kNoMailProgram = "メールを読むプログラムが見つかりませんでした.";

// Hands a link (an address "scheme:...", or a file by its host path) to the desktop. False
// when no opener could be started (the user told as above); a program missing for the link
// is found out later and told then. Call on the user-interface thread.
bool OpenLinkOnDesktop(const std::string& target);
// The user's mail program, told the same way.
bool OpenMailOnDesktop();

// Where the on-screen notice goes (a message box unless replaced); the number of times the
// desktop took nothing since the start.
void SetDesktopNoticeSink(std::function<void(const std::string& text)> sink);
int DesktopOpenFailures();

}  // namespace kit
