/*
 * Shows a window with an editable memo and a read-only rich text view, and drives both, plus a
 * file-open dialog, with injected keys for screenshots. The window object lives in one global
 * pointer, which the show function fills and the last screenshot step clears. Step 0 has to run
 * first, since the later steps use that pointer unchecked. The steps depend on messages being
 * handled between calls, so one that needs a key's effect comes in a later call than the key.
 */
#include "tools/controlsdemo/text_gallery.h"

#include <string>

#include "platform/controls/rich_edit.h"
#include "platform/framework/dialog.h"
#include "platform/framework/file_dialog.h"
#include "platform/fs/files.h"
#include "platform/ui/screen.h"

namespace {

enum : int { IDC_T_MEMO = 1300, IDC_T_INFO };

// One line in the last paragraph ends in a bare LF while the others end in CR LF, so the view is
// given both kinds of line end.
const char* const kInfo =
    "ＡＤＡＭＳ データ放送サービスのご案内\r\n"
    "\r\n"
    "このサービスでは、地上デジタル放送とＢＳデジタル放送の番組表を、毎日自動的にお届けしています。"
    "番組表のデータは、放送局から送られてくる情報をもとに作成され、出演者、内容、ジャンル、"
    "字幕や音声多重の有無などを含みます。受信した番組表は「番組表」画面から見ることができ、"
    "見たい番組を選んでそのまま録画予約ができます。\r\n"
    "\r\n"
    "【ご注意】番組の内容や放送時間は、予告なく変更される場合があります。"
    "スポーツ中継の延長などで放送時間が変わったときは、録画予約も自動的に追従します。"
    "（ただし、追従できない番組もあります。）\n"
    "お問い合わせは、サポートセンター（受付時間：平日１０時～１８時）までお願いいたします。\r\n";

// Sample pictures for the file-open dialog, made on first use.
constexpr const char* kSampleFolder = "C:\\ProgramData\\controlsdemo\\画像";

void MakeSamples() {
  plat::fs::CreateDirectories(std::string(kSampleFolder) + "\\壁紙");
  plat::fs::CreateDirectories(std::string(kSampleFolder) + "\\番組ロゴ");
  for (const char* name : {"チャンネル一覧.bmp", "録画中.ico", "背景_青.bmp", "背景_夜景.bmp", "メモ.txt"}) {
    std::string path = std::string(kSampleFolder) + "\\" + name;
    // Files already there keep their content; missing ones are made empty, which is enough for the
    // dialog to list their names.
    if (!plat::fs::Exists(path)) plat::fs::WriteFileAtomic(path, "");
  }
}

class CTextWindow : public CDialog {
 public:
  static constexpr UINT kShowFileOpen = WM_APP + 40;
  CTextWindow() {
    MapMessage(kShowFileOpen, &CTextWindow::OnShowFileOpen);
    SetTemplate({0,
                 "文章の表示",
                 300,
                 196,
                 {
                     {WC_STATIC, "メモ（複数行の編集）:", -1, 8, 6, 140, 10, SS_LEFT, {}},
                     {WC_EDIT,
                      "今週の録画予定\r\n・月曜 ニュース７\r\n・水曜 大河ドラマ「風の道」\r\n・金曜 映画",
                      IDC_T_MEMO,
                      8,
                      18,
                      284,
                      50,
                      WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL,
                      {}},
                     {WC_STATIC, "サービス情報（読み取り専用のリッチテキスト）:", -1, 8, 74, 240, 10, SS_LEFT, {}},
                     {RICHEDIT_CLASSA,
                      "",
                      IDC_T_INFO,
                      8,
                      86,
                      284,
                      100,
                      WS_TABSTOP | ES_MULTILINE | ES_READONLY | WS_VSCROLL,
                      {}},
                 }});
  }
  // The link dialog's picture chooser.
  LRESULT OnShowFileOpen(WPARAM, LPARAM) {
    MakeSamples();
    // The filter is made of label and pattern pairs split by "|" and closed by "||". The first
    // pair is the one in force at the start, so メモ.txt stays hidden until the second is chosen.
    CFileDialog dlg(TRUE, "bmp", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                    "画像ﾌｧｲﾙ (*.bmp;*.ico)|*.bmp;*.ico|すべてのファイル (*.*)|*.*||", this);
    dlg.m_ofn.lpstrInitialDir = kSampleFolder;
    dlg.DoModal();
    return 0;
  }
  BOOL OnInitDialog() override {
    std::string text;
    // Four copies make the text longer than the view, so that Page Down in step 7 has something to
    // scroll.
    for (int i = 0; i < 4; ++i) text += kInfo;
    ::SetWindowText(::GetDlgItem(m_hWnd, IDC_T_INFO), text.c_str());
    return CDialog::OnInitDialog();
  }
};

// Owned here. The object can outlive its window, so a non-null pointer alone doesn't mean that
// there is a window to show.
CTextWindow* gWindow = nullptr;

void Press(UINT vk) {
  plat::ui::InjectKey(vk, true);
  plat::ui::InjectKey(vk, false);
}

}  // namespace

void ShowTextWindow() {
  if (gWindow && ::IsWindow(gWindow->m_hWnd)) {
    gWindow->ShowWindow(SW_SHOW);
    return;
  }
  // Reached with null on first use, where delete does nothing, or with an object whose window is
  // gone.
  delete gWindow;
  gWindow = new CTextWindow;
  gWindow->Create(0);
}

// Counted in characters, position 9 of step 0 is the start of the memo's second line: seven
// characters, then CR LF. Shift+Down and Shift+End then stretch the selection to the end of the
// third line.
bool TextGalleryStep(int step, void (*shot)(const char*)) {
  switch (step) {
    case 0:
      ShowTextWindow();
      ::SetFocus(::GetDlgItem(gWindow->m_hWnd, IDC_T_MEMO));
      ::SendMessage(::GetDlgItem(gWindow->m_hWnd, IDC_T_MEMO), EM_SETSEL, 9, 9);
      return true;
    // Shift is held over a step of its own, so that the key is handled while it is down.
    case 1: plat::ui::InjectKey(VK_SHIFT, true); return true;
    case 2: Press(VK_DOWN); return true;  // a selection over a line break
    case 3: Press(VK_END); return true;
    case 4: plat::ui::InjectKey(VK_SHIFT, false); return true;
    case 5: shot("text.png"); return true;
    case 6: ::SetFocus(::GetDlgItem(gWindow->m_hWnd, IDC_T_INFO)); return true;
    case 7: Press(VK_NEXT); return true;
    case 8: plat::ui::InjectKey(VK_SHIFT, true); return true;
    case 9: Press(VK_DOWN); return true;
    case 10: plat::ui::InjectKey(VK_SHIFT, false); return true;
    case 11: shot("richtext.png"); return true;
    // Posted, not sent: the handler stays in DoModal until the dialog closes, and a send would
    // hold up the steps that work the dialog.
    case 12: gWindow->PostMessage(CTextWindow::kShowFileOpen, 0, 0); return true;
    // The dialog is found through the control that has the focus, so it must be open and active by
    // now.
    case 13: ::SetFocus(::GetDlgItem(::GetAncestorTop(::GetFocus()), fw::kFileListId)); return true;
    case 14:
    case 15:
    case 16:
    case 17: Press(VK_DOWN); return true;  // down to a picture
    case 18: shot("fileopen.png"); return true;
    // Ends DoModal, so that the handler has returned before step 20 deletes the window object it
    // runs on.
    case 19: Press(VK_ESCAPE); return true;
    case 20:
      gWindow->DestroyWindow();
      delete gWindow;
      gWindow = nullptr;
      return true;
    default: return false;
  }
}
