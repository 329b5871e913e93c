/*
 * Builds the list of bitmaps that make up a design: for each one its name, pixel size, kind,
 * label, symbol and state. The constant tables hold one row per stem, grouped by how many images a
 * stem has, and Catalog() walks them in a fixed sequence, letting AddStates() turn a row into one
 * Item per state. The state suffix is added there, so the tables hold bare stems. The digits, the
 * seek bar's track and COLORDEF are not in the tables and are added by Catalog() itself. Repeated
 * names are not filtered out, so a stem belongs in one table only.
 */
#include "skin/generator/catalog.h"

namespace skingen {

namespace {

// One table row, which becomes one or more Items. The rows are written as positional braces, so a
// field inserted or moved here shifts the values of the rows in all four tables, and of the one
// row written out in Catalog().
struct Stem {
  // The name without its state suffix: "PLAY_BTN" becomes "PLAY_BTN_U", "PLAY_BTN_F" and so on.
  // For a single image it is already the whole name, as with "RING_VIEW".
  const char* stem;
  // Size in pixels of one image. The states of a stem share it, so a button keeps its size when it
  // is pressed or disabled.
  int w, h;
  // Copied to each image of the row. The table a row stands in doesn't settle its kind:
  // kThreeStates mixes Button and Tab.
  Kind kind;
  // UTF-8 text, or for Frame and Line rows a code for the piece, such as "TL" or "SB", rather than
  // a caption. Use "" for no label and not a null pointer, because a std::string is built from it.
  const char* label;
  // G::None where the row has no symbol. A row may carry both a label and a symbol, as LIB_BTN_ADD
  // does.
  Glyph glyph;
};

using G = Glyph;
using K = Kind;

// Buttons with up, focus, down and disabled images.
const Stem kFourStates[] = {
    {"ADAMS_BTN", 80, 24, K::Button, "ADAMS", G::None},
    {"ADD_KEYWORD_BTN", 80, 24, K::Button, "キーワード追加", G::None},
    {"CANCEL_BTN", 80, 24, K::Button, "キャンセル", G::None},
    {"CATEGORY_BTN", 194, 24, K::Button, "", G::None},  // the strip draws the category's name on it
    {"CHANGE_BTN", 80, 24, K::Button, "変更", G::None},
    {"CH_DOWN_BTN", 32, 28, K::Button, "", G::Down},
    {"CH_UP_BTN", 32, 28, K::Button, "", G::Up},
    {"CT_NEXT_BTN", 32, 28, K::Button, "", G::Next},
    {"CT_PREV_BTN", 32, 28, K::Button, "", G::Prev},
    {"DATE_BTN", 88, 30, K::Button, "", G::None},  // the date bar draws the day on it
    {"DEL2_BTN", 80, 24, K::Button, "削除", G::None},
    {"DELETE_CONTENT_BTN", 80, 24, K::Button, "削除", G::None},
    {"DESCRIPTION_CONTENT_BTN", 80, 24, K::Button, "詳細", G::None},
    {"DISK_CONTENT_BTN", 80, 24, K::Button, "ディスク", G::None},
    {"DOWN_PRIORITY_BTN", 80, 24, K::Button, "優先度↓", G::None},
    {"DVD_MONO_BTN", 88, 30, K::Button, "モノラル", G::None},
    {"DVD_STEREO_BTN", 88, 30, K::Button, "ステレオ", G::None},
    {"EDIT_BTN", 80, 24, K::Button, "編集", G::None},
    {"EJECT_BTN", 40, 32, K::Button, "", G::Eject},
    {"EPGMODE_BTN_EPG", 96, 30, K::Button, "番組表", G::None},
    {"EPGMODE_BTN_LEAV", 96, 30, K::Button, "おまかせ", G::None},
    {"EPGMODE_BTN_SRCH", 96, 30, K::Button, "検索", G::None},
    {"EPG_BTN", 80, 24, K::Button, "番組表", G::None},
    {"EPG_DAY_DOWN", 28, 24, K::Button, "", G::Down},
    {"EPG_DAY_LEFT", 28, 24, K::Button, "", G::Left},
    {"EPG_DAY_RIGHT", 28, 24, K::Button, "", G::Right},
    {"EPG_DAY_UP", 28, 24, K::Button, "", G::Up},
    {"FF_BTN", 40, 32, K::Button, "", G::FastForward},
    {"FR_BTN", 30, 32, K::Button, "", G::Rewind},
    {"FULL2_BTN", 32, 31, K::Button, "", G::Restore},
    {"FULL_BTN", 40, 32, K::Button, "", G::Full},
    {"LCANCEL_BTN", 80, 24, K::Button, "予約取消", G::None},
    {"LEFT_CONTENT_BTN", 80, 24, K::Button, "左回転", G::Left},
    {"LIB_BTN_ADD", 66, 28, K::Button, "追加", G::Pin},
    {"LIB_BTN_DEL", 66, 28, K::Button, "削除", G::Close},
    {"LIB_BTN_DVD", 80, 24, K::Button, "DVD", G::Disc},
    {"LIB_BTN_IMAGE", 80, 24, K::Button, "写真", G::Picture},
    {"LIB_BTN_LINK", 80, 24, K::Button, "リンク", G::Link},
    {"LIB_BTN_MOVIE", 80, 24, K::Button, "ビデオ", G::Movie},
    {"LIB_BTN_REC", 80, 24, K::Button, "録画", G::Record},
    {"LIB_BTN_SEARCH", 72, 44, K::Tab, "検索", G::Search},
    {"LIB_BTN_SOUND", 80, 24, K::Button, "音楽", G::Music},
    {"LIB_BTN_TVOUT", 80, 24, K::Button, "TV出力", G::Tv},
    {"LIB_DOWN_BTN", 194, 14, K::Button, "", G::Down},
    {"LIB_LEFT_BTN", 13, 20, K::Button, "", G::Left},
    // As wide as the other buttons of the library pane's right column, inside its frame.
    {"LIB_REPEAT_1_BTN", 40, 26, K::Button, "1曲", G::None},
    {"LIB_REPEAT_ALL_BTN", 40, 26, K::Button, "全曲", G::None},
    {"LIB_REPEAT_NO_BTN", 40, 26, K::Button, "通常", G::None},
    {"LIB_RIGHT_BTN", 13, 20, K::Button, "", G::Right},
    {"LIB_UP_BTN", 194, 12, K::Button, "", G::Up},
    {"LIST_BTN", 80, 24, K::Button, "リスト", G::None},
    {"LRESERVE_BTN", 96, 30, K::Button, "予約", G::None},
    {"MEMO_BTN", 80, 24, K::Button, "メモ", G::None},
    {"MENU_BTN", 88, 30, K::Button, "メニュー", G::None},
    {"MINI_CH_DOWN_BTN", 16, 16, K::Button, "", G::Down},
    {"MINI_CH_NEXT_BTN", 16, 16, K::Button, "", G::Next},
    {"MINI_CH_PREV_BTN", 16, 16, K::Button, "", G::Prev},
    {"MINI_CH_UP_BTN", 16, 16, K::Button, "", G::Up},
    {"MINI_CTRLPANEL_BTN", 32, 10, K::Button, "", G::Panel},
    {"MINI_FLOAT_BTN", 16, 16, K::Button, "", G::Pin},
    {"MINI_FULL_BTN", 16, 16, K::Button, "", G::Full},
    {"MINI_MUTE_BTN", 16, 16, K::Button, "", G::Mute},
    {"MINI_PAUSE_BTN", 16, 16, K::Button, "", G::Pause},
    {"MINI_PLAY_BTN", 16, 16, K::Button, "", G::Play},
    {"MINI_RESTORE_BTN", 16, 16, K::Button, "", G::Restore},
    {"MINI_RIGHT_BTN", 16, 16, K::Button, "", G::Right},
    {"MINI_STOP_BTN", 16, 16, K::Button, "", G::Stop},
    {"MINI_SYS_BTN_CLOSE", 16, 16, K::Button, "", G::Close},
    {"MINI_VOLUME_BTN", 16, 16, K::Button, "", G::Speaker},
    {"MUTE_BTN", 40, 32, K::Button, "", G::Mute},
    {"PLAY_BTN", 40, 32, K::Button, "", G::Play},
    {"PRINT_CONTENT_BTN", 80, 24, K::Button, "印刷", G::None},
    {"PROG_BTN_BACK", 23, 28, K::Button, "", G::Back},
    {"PROG_BTN_MAX", 23, 28, K::Button, "", G::Maximise},
    {"PROG_CH_BTN", 56, 28, K::Button, "", G::None},  // stretched under a channel's number and name
    {"RECORD_BTN", 40, 32, K::Button, "", G::Record},
    {"RESERVE_BTN", 80, 24, K::Button, "予約", G::None},
    {"RESERVE_BTN2", 80, 24, K::Button, "予約", G::Clock},
    {"RIGHT_CONTENT_BTN", 80, 24, K::Button, "右回転", G::Right},
    {"RSV_ALL_BTN", 80, 24, K::Button, "全予約", G::None},
    {"RSV_ALL_LIST", 60, 19, K::Button, "すべて", G::None},
    {"RSV_AUTO_LIST", 60, 19, K::Button, "自動", G::None},
    {"RSV_MANUAL_LIST", 60, 19, K::Button, "手動", G::None},
    {"SEEK_BAR_TB", 12, 20, K::Button, "", G::Knob},
    {"SLEEP_BTN", 32, 31, K::Button, "", G::Clock},
    {"SLIDER_NEXT_BTN", 20, 20, K::Button, "", G::Right},
    {"SLIDER_PREV_BTN", 20, 20, K::Button, "", G::Left},
    {"SPEED_BTN_1", 12, 24, K::Button, "1", G::None},
    {"SPEED_BTN_2", 12, 24, K::Button, "2", G::None},
    {"SPEED_BTN_3", 12, 24, K::Button, "3", G::None},
    {"STOP_BTN", 40, 32, K::Button, "", G::Stop},
    {"SYS_BTN_BACK", 24, 20, K::Button, "", G::Back},
    {"SYS_BTN_MAX", 24, 20, K::Button, "", G::Maximise},
    {"SYS_BTN_MINI", 24, 20, K::Button, "", G::Minimise},
    {"TITLE_BTN", 88, 30, K::Button, "タイトル", G::None},
    {"TV1_BTN", 19, 28, K::Button, "1", G::None},  // 19 apart on TV_BACK, which names them
    {"TV1_REC_BTN", 19, 28, K::Button, "1", G::Record},
    {"TV2_BTN", 19, 28, K::Button, "2", G::None},
    {"TV2_REC_BTN", 19, 28, K::Button, "2", G::Record},
    {"TV_BOTH_BTN", 40, 28, K::Button, "2画面", G::None},
    {"TV_MAIN_BTN", 40, 28, K::Button, "主画面", G::None},
    {"TV_SUB_BTN", 40, 28, K::Button, "副画面", G::None},
    {"UPDATE_BTN", 66, 28, K::Button, "更新", G::None},
    {"UP_PRIORITY_BTN", 80, 24, K::Button, "優先度↑", G::None},
    {"VOLUME_BTN", 40, 30, K::Button, "", G::Speaker},
    {"WTVBTN_LEFT", 19, 28, K::Button, "", G::Left},
    {"WTVBTN_RIGHT", 19, 28, K::Button, "", G::Right},
};

// Buttons with up, focus and down images.
const Stem kThreeStates[] = {
    {"ALARM_BTN", 88, 32, K::Button, "アラーム", G::None},
    {"HELP_BTN", 32, 31, K::Button, "", G::Help},
    {"INTERNET_BTN", 88, 32, K::Button, "インターネット", G::None},
    {"MAIL_BTN", 88, 32, K::Button, "メール", G::None},
    {"MODE_CONFIG", 88, 32, K::Button, "設定", G::None},
    {"MODE_DVD_BTN", 136, 40, K::Tab, "DVD", G::Disc},
    {"MODE_FEN_BTN", 136, 40, K::Tab, "ホーム", G::Panel},
    {"MODE_LIB_BTN", 136, 40, K::Tab, "ライブラリ", G::Movie},
    {"MODE_TV_BTN", 136, 40, K::Tab, "テレビ", G::Tv},
    {"SLIDE_BTN", 88, 32, K::Button, "スライド", G::None},
    {"SYS_BTN", 32, 31, K::Button, "", G::Close},
    {"TAB_EPG_BTN", 136, 40, K::Button, "番組表", G::None},
    {"TAB_LIB_BTN", 136, 40, K::Button, "ライブラリ", G::None},
};

// Mode buttons with a second image set.
const Stem kSixStates[] = {
    // The condition pickers' modes: genre, performer, teletext mark and free keyword.
    {"MODE_G", 90, 28, K::Button, "ジャンル", G::None},
    {"MODE_K", 90, 28, K::Button, "出演者", G::None},
    {"MODE_T", 90, 28, K::Button, "文字多重", G::None},
    {"MODE_W", 90, 28, K::Button, "キーワード", G::None},
};

// Bitmaps with one image each, listed under their full names because State::Single has an empty
// suffix. A name here must not equal a stem plus suffix from the other tables: a row called
// "STOP_BTN_U" would repeat the up image of STOP_BTN. Pieces that are shown side by side keep
// matching sizes: the timer's separators are 16 high like its digits, and CLOCK_CORON is 24 high
// like the clock's.
const Stem kSingles[] = {
    {"CH_BACK", 32, 18, K::Panel, "", G::None},
    {"CLOCK_AM", 24, 12, K::Digit, "AM", G::None},
    {"CLOCK_CORON", 6, 24, K::Digit, ":", G::None},
    {"CLOCK_PM", 24, 12, K::Digit, "PM", G::None},
    {"CNT_MODE_BACK", 240, 40, K::Panel, "", G::None},
    {"EPG_AUTO_ARROW", 16, 16, K::Mark, "", G::Right},
    {"EPG_AUTO_DOWN", 16, 16, K::Mark, "", G::Down},
    // Above the condition list, whose heading line is at y = 17: drawn at y = 1.
    {"EPG_AUTO_TITLE", 200, 16, K::Panel, "おまかせ番組", G::None},
    {"EPG_AUTO_UP", 16, 16, K::Mark, "", G::Up},
    {"EPG_TITLE", 240, 32, K::Panel, "番組表", G::None},
    {"FEN_ITEM_BASE", 96, 96, K::Tile, "", G::None},
    {"FEN_ITEM_BASE_CONTENT", 96, 96, K::Tile, "", G::None},
    {"FEN_ITEM_BASE_IMAGE", 96, 96, K::Tile, "", G::Picture},
    {"FEN_ITEM_BASE_TITLE", 96, 24, K::Panel, "", G::None},
    {"FEN_ITEM_FENBASE_LINKS", 96, 96, K::Tile, "リンク", G::Link},
    {"FEN_ITEM_FENBASE_MAIL", 96, 96, K::Tile, "メール", G::Mail},
    {"FEN_ITEM_FENBASE_MOVIE", 96, 96, K::Tile, "ビデオ", G::Movie},
    {"FEN_ITEM_FENBASE_MUSIC", 96, 96, K::Tile, "音楽", G::Music},
    {"FEN_ITEM_FENBASE_PICTURE", 96, 96, K::Tile, "写真", G::Picture},
    {"FEN_ITEM_FENBASE_REC", 96, 96, K::Tile, "録画", G::Record},
    {"FEN_ITEM_LEFTLINE", 8, 94, K::Line, "V", G::None},
    {"FEN_ITEM_NEWSICONNEWS", 32, 32, K::Mark, "", G::News},
    {"FEN_ITEM_NEWSICONSEARCH", 32, 32, K::Mark, "", G::Search},
    {"FEN_ITEM_NEWSICONSPORTS", 32, 32, K::Mark, "", G::Sports},
    {"FEN_ITEM_NEWSICONTRAINCHANGE", 32, 32, K::Mark, "", G::Train},
    {"FEN_ITEM_NEWSICONWEATHER", 32, 32, K::Mark, "", G::Weather},
    {"FEN_ITEM_TOPLEFT010_LINE", 8, 8, K::Frame, "TL", G::None},
    {"FEN_ITEM_TOPLEFT011_LINE", 8, 8, K::Frame, "TL", G::None},
    {"FEN_ITEM_TOPLEFT110_LINE", 8, 8, K::Frame, "TL", G::None},
    {"FEN_ITEM_TOPLEFT111_LINE", 8, 8, K::Frame, "TL", G::None},
    {"FEN_ITEM_UPLINE", 94, 8, K::Line, "H", G::None},
    {"LIBRARY_TITLE", 240, 32, K::Panel, "ライブラリ", G::None},
    // The library items' marks: unwatched, renewed by a series, expiring. Laid over the
    // thumbnail with AND, so white is see-through.
    {"LIB_AUTODELETE", 13, 13, K::Mark, "消", G::None},
    {"LIB_NEW", 13, 13, K::Mark, "新", G::None},
    {"LIB_RENEWAL", 13, 13, K::Mark, "更", G::None},
    {"LIB_SHADOW_BOTTOM", 64, 6, K::Line, "SB", G::None},
    {"LIB_SHADOW_RIGHT", 6, 64, K::Line, "SR", G::None},
    {"LIST_LEFTTOP_CH", 64, 19, K::Panel, "CH", G::None},
    {"LIST_LEFTTOP_CHP", 64, 20, K::Panel, "チャプター", G::None},
    {"LIST_LEFTTOP_PLY", 64, 20, K::Panel, "再生", G::None},
    {"LIST_LEFTTOP_TRK", 64, 20, K::Panel, "トラック", G::None},
    {"MINI_BOTTOM", 320, 38, K::Frame, "B", G::None},
    {"MODECTRL_BACK", 480, 40, K::Panel, "", G::None},
    {"MODE_BACK_BOTTOM", 480, 8, K::Line, "H", G::None},
    {"MODE_K_BACK", 200, 24, K::Panel, "出演者", G::None},
    {"MODE_T_BACK", 200, 24, K::Panel, "文字多重", G::None},
    {"MODE_W_BACK", 200, 24, K::Panel, "キーワード", G::None},
    {"QVN-B-SP", 504, 310, K::Splash, "", G::None},
    {"RECORD_BTN_REC", 40, 32, K::Mark, "REC", G::Record},
    {"RECORD_BTN_REC2", 40, 32, K::Mark, "REC2", G::Record},
    {"RING_VIEW", 60, 60, K::Ring, "", G::None},
    {"SPEED_BACK", 50, 32, K::Panel, "", G::None},
    {"STR_RESERVED_LIST", 60, 19, K::Panel, "予約一覧", G::None},
    {"SUPPLEME", 16, 16, K::Mark, "補", G::None},
    {"TARVOLOGO", 200, 60, K::Logo, "Tarvo", G::None},
    {"TIMER_CENTER", 6, 16, K::Digit, ":", G::None},
    {"TIMER_LEFT", 6, 16, K::Digit, "]", G::None},  // the timer's right end: drawn last
    {"TIMER_RIGHT", 6, 16, K::Digit, "[", G::None},  // its left end: drawn first
    {"TVFRM_BOTTOM_LEFT", 16, 16, K::Frame, "BL", G::None},
    {"TVFRM_BOTTOM_RIGHT", 16, 16, K::Frame, "BR", G::None},
    {"TVFRM_TOP_LEFT", 16, 16, K::Frame, "TL", G::None},
    {"TVFRM_TOP_RIGHT", 16, 16, K::Frame, "TR", G::None},
    {"TV_BACK", 96, 32, K::Panel, "TV", G::None},
    {"TV_BOTTOM", 16, 16, K::Frame, "B", G::None},
    {"TV_BOTTOM_LEFT", 16, 16, K::Frame, "BL", G::None},
    {"TV_BOTTOM_RIGHT", 16, 16, K::Frame, "BR", G::None},
    {"TV_LEFT", 16, 16, K::Frame, "L", G::None},
    {"TV_RIGHT", 16, 16, K::Frame, "R", G::None},
    {"TV_TOP", 16, 16, K::Frame, "T", G::None},
    {"TV_TOP_LEFT", 16, 16, K::Frame, "TL", G::None},
    {"TV_TOP_RIGHT", 16, 16, K::Frame, "TR", G::None},
    {"VOLUME_BACK", 32, 21, K::Panel, "", G::None},
    {"WEND_LOGO", 120, 40, K::Logo, "WEND", G::None},
    // Asked for by the video panes and the mini player beside the list above.
    {"DIVA_LOGO", 200, 60, K::Logo, "DIVA", G::None},
    {"MINI_TOP_LEFT", 8, 8, K::Frame, "TL", G::None},
    {"MINI_TOP_RIGHT", 8, 8, K::Frame, "TR", G::None},
    {"MINI_BOTTOM_LEFT", 8, 8, K::Frame, "BL", G::None},
    {"MINI_BOTTOM_RIGHT", 8, 8, K::Frame, "BR", G::None},
    {"MINI_LEFT", 8, 8, K::Frame, "L", G::None},
    {"MINI_RIGHT", 8, 8, K::Frame, "R", G::None},
    {"MINI_TOP", 8, 8, K::Frame, "T", G::None},
};

// Appends one Item per state to `out`, in the order given by `states`, which is also their order
// in the catalogue. Only the name and the state differ between the Items of one call. The text is
// copied into std::string, so the Items don't depend on `s` and a temporary row may be passed.
void AddStates(std::vector<Item>& out, const Stem& s, std::initializer_list<State> states) {
  // Indexed by the numeric value of State, so the entries must follow that enum's declared order.
  // Down is 2 and Focus is 3, giving "_D" and "_F", although the calls below list Focus first. A
  // state added to the enum needs an entry at the same position here, or the lookup picks a wrong
  // suffix or reads past the end.
  static const char* const kSuffix[] = {"", "_U", "_D", "_F", "_X", "_2U", "_2F"};
  // For the row MODE_G and State::SecondUp the index is 5, so the Item is named "MODE_G_2U" and
  // measures 90 by 28. The braces fill Item by position and must follow its field order.
  for (State st : states)
    out.push_back({std::string(s.stem) + kSuffix[int(st)], s.w, s.h, s.kind, s.label, s.glyph, st});
}

}  // namespace

// Builds a fresh list on each call from constant data alone, so two calls give equal lists. The
// sequence is four-state, three-state and six-state stems, the seek bar's track, the digits, the
// single images and last COLORDEF. Moving a row or one of the steps below changes the position of
// the items after it.
std::vector<Item> Catalog() {
  using S = State;
  std::vector<Item> items;
  // Each row gives four neighbouring items: STOP_BTN yields STOP_BTN_U, STOP_BTN_F, STOP_BTN_D and
  // STOP_BTN_X. The list of states written here, not the table, decides which images exist.
  for (const Stem& s : kFourStates) AddStates(items, s, {S::Up, S::Focus, S::Down, S::Disabled});
  // There is no Disabled state here, so these stems get no "_X" image; a button that needs one
  // belongs in kFourStates. The 13 rows give 39 items.
  for (const Stem& s : kThreeStates) AddStates(items, s, {S::Up, S::Focus, S::Down});
  // The four states of an ordinary button plus a second up and a second focus image; there is no
  // second down or disabled one. Four rows times six states give 24 items, from MODE_G_U to
  // MODE_W_2F.
  for (const Stem& s : kSixStates)
    AddStates(items, s, {S::Up, S::Focus, S::Down, S::Disabled, S::SecondUp, S::SecondFocus});
  // The track has only an up image but still carries the suffix, so its name is "SEEK_BAR_BG_U".
  // As a row of kSingles it would come out as plain "SEEK_BAR_BG". The row is a temporary that
  // lives until the call returns, which is long enough because the Items copy its text.
  AddStates(items, {"SEEK_BAR_BG", 320, 12, K::Line, "TRACK", G::None}, {S::Up});
  // Two digit sets, interleaved: CLOCK_0, TIMER_0, CLOCK_1, TIMER_1 and so on up to 9, which makes
  // 20 items.
  for (int d = 0; d <= 9; ++d) {
    // Serves both as the end of the name and as the label, so the two can't disagree: for d = 7
    // the item CLOCK_7 is labelled "7".
    std::string digit = std::to_string(d);
    items.push_back({"CLOCK_" + digit, 10, 24, K::Digit, digit, G::None, S::Single});
    // Smaller than the clock's digits, 8 by 16 against 10 by 24. Within a set all ten digits have
    // one size, so one can replace another in place.
    items.push_back({"TIMER_" + digit, 8, 16, K::Digit, digit, G::None, S::Single});
  }
  // Singles go through AddStates() too; the empty suffix leaves the name as it stands in the
  // table.
  for (const Stem& s : kSingles) AddStates(items, s, {S::Single});
  // Five by seven pixels, one for each cell of Design::colordef with its seven rows of five
  // colours. The two sizes must change together.
  items.push_back({"COLORDEF", 5, 7, K::ColorDef, "", G::None, S::Single});
  return items;
}

}  // namespace skingen
