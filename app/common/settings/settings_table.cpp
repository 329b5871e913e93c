/*
 * Describes the settings as rows of data, so that code can walk them instead of naming each field.
 * A row ties a stored name to a function that returns the record's field by reference, and adds
 * how it is read, how it is written, its default and, for some, a condition. The record's
 * constructor takes its defaults from these rows, and SettingFields hands out the same rows, so
 * both work from one set of defaults. A new setting therefore needs a field in CSettingsMirror and
 * a row here.
 */
#include "app/common/settings/settings_table.h"

#include "app/common/settings/settings_readers.h"

namespace settings {
namespace {

using M = CSettingsMirror;

// The member pointer is a template argument, so each use becomes a plain function of type int&
// (M&) whose address fits in a row. Num<&M::m_Color>(r) returns r.m_Color itself, not a copy, so
// the one accessor serves for both reading and assigning.
template <int M::*F>
int& Num(M& r) {
  return r.*F;
}
// The same for string fields; the separate return type is why a row has two accessor slots.
template <std::string M::*F>
std::string& Text(M& r) {
  return r.*F;
}
// A member pointer can name the whole array but not one element, so the index is the template
// argument instead. It counts from 0 while the stored names count from 1: NewsName<0> belongs to
// m_FenNewsName1 and NewsName<4> to m_FenNewsName5, the last valid index.
template <int I>
std::string& NewsName(M& r) {
  return r.m_FenNewsName[I];
}
template <int I>
std::string& NewsLink(M& r) {
  return r.m_FenNewsLink[I];
}

// These wrappers turn a BOOL answer into the bool (*)() type of a row's condition. The row holds
// the function, not its result, so the machine value is looked up when the condition is called and
// not when the table is built.
bool RecNoTsSupported() { return IsRecNoTsSupported() != FALSE; }
bool FenTvSupported() { return IsFenTvSupported() != FALSE; }
bool FenMailSupported() { return IsFenMailSupported() != FALSE; }

// Builds a number row: the text accessor and text default stay null and the flags 0. The values
// are given by position, so their order must follow the members of SettingField. Without a `when`
// argument the row has no condition.
constexpr SettingField N(SettingName name, int& (*field)(M&), Read read, Write write, int def,
                         bool (*when)() = nullptr) {
  return {name, field, nullptr, read, write, def, nullptr, when, 0};
}
// Builds a text row, with a null number accessor. The default is "" and not null, because the
// constructor assigns it to a std::string, which must not be given a null pointer. Flags come
// before the condition, so a row with a condition has to spell out both "" and 0 first, as the
// mail account row does.
constexpr SettingField T(SettingName name, std::string& (*field)(M&), Read read, Write write, const char* def = "",
                         unsigned flags = 0, bool (*when)() = nullptr) {
  return {name, nullptr, field, read, write, 0, def, when, flags};
}

// Shared by the four design rows: the main one, the second one, night and midnight.
constexpr const char* kDefaultSkin = "TarvoRes00.DLL";

// A stored name is not a unique key: m_TrqLHVariance fills both m_TrqLHVariance and
// m_TrqLRVariance, so a search by name alone can meet the wrong field. Paired rows must keep equal
// defaults (100 for both here), or the two groups would differ when nothing is stored. Some
// defaults are codes: 248 is 8+16+32+64+128, so bits 3 to 7 are set and the colouring bits are 0;
// recording drive 3 is D:, counted from A: as 0, while DVD drive 0 is already D:.
const SettingField kFields[] = {
    // TV page
    N(sn::m_VoiceMode_2, Num<&M::m_VoiceMode>, Read::User, Write::User, 0),
    N(sn::m_TvBrightness_Px, Num<&M::m_TvBrightness_Px>, Read::User, Write::User, 0),
    N(sn::m_TvContrast_Px, Num<&M::m_TvContrast_Px>, Read::User, Write::User, 32),
    N(sn::m_TvHue_Px, Num<&M::m_TvHue_Px>, Read::User, Write::User, 0),
    N(sn::m_TvSaturation_Px, Num<&M::m_TvSaturation_Px>, Read::User, Write::User, 2070),
    // Playback page
    N(sn::m_VCRPlaySpeed2, Num<&M::m_VCRPlaySpeed2>, Read::User, Write::User, 12),
    N(sn::m_VCRPlaySpeed3, Num<&M::m_VCRPlaySpeed3>, Read::User, Write::User, 25),
    N(sn::m_VCRSeekBarSec, Num<&M::m_VCRSeekBarSec>, Read::User, Write::User, 15),
    N(sn::m_VCRPlayBufferMin, Num<&M::m_VCRPlayBufferMin>, Read::User, Write::User, 5),
    N(sn::m_VCRPlayRtTvplay, Num<&M::m_VCRPlayRtTvplay>, Read::User, Write::User, 0),
    N(sn::m_VCRPlayTsMinitv, Num<&M::m_VCRPlayTsMinitv>, Read::User, Write::User, 1),
    T(sn::m_VCRPlayBufferDir, Text<&M::m_VCRPlayBufferDir>, Read::Both, Write::MachineWritable, "", kTrimBackslash),
    // Quality page: the hard-disk group (the high-quality rate is cleared by a rule of its own)
    N(sn::m_TrqNHBitrate, Num<&M::m_TrqNHBitrate>, Read::User, Write::User, 1),
    N(sn::m_TrqHHBitrate, Num<&M::m_TrqHHBitrate>, Read::User, Write::User, 0),
    N(sn::m_TrqLHBitrate, Num<&M::m_TrqLHBitrate>, Read::User, Write::User, 0),
    N(sn::m_TrqLHResolution, Num<&M::m_TrqLHResolution>, Read::User, Write::None, 0),
    N(sn::m_TrqLHEncodingmode, Num<&M::m_TrqLHEncodingmode>, Read::User, Write::None, 1),
    N(sn::m_TrqLHVariance, Num<&M::m_TrqLHVariance>, Read::User, Write::None, 100),
    // The DVD-RAM group: read from the hard-disk group's names, never written
    N(sn::m_TrqNHBitrate, Num<&M::m_TrqNRBitrate>, Read::User, Write::None, 1),
    N(sn::m_TrqLHBitrate, Num<&M::m_TrqLRBitrate>, Read::User, Write::None, 0),
    N(sn::m_TrqLHResolution, Num<&M::m_TrqLRResolution>, Read::User, Write::None, 0),
    N(sn::m_TrqLHEncodingmode, Num<&M::m_TrqLREncodingmode>, Read::User, Write::None, 1),
    N(sn::m_TrqLHVariance, Num<&M::m_TrqLRVariance>, Read::User, Write::None, 100),
    // Recording page (the drive's default and the sampling are rules of their own)
    N(sn::m_RemindTime_2, Num<&M::m_RemindTime>, Read::User, Write::User, 0),
    T(sn::m_VCRRecFileDir, Text<&M::m_VCRRecFileDir>, Read::Both, Write::MachineWritable, "", kTrimBackslash),
    T(sn::m_VCRRecFileDir2, Text<&M::m_VCRRecFileDir2>, Read::Both, Write::MachineWritable, "", kTrimBackslash),
    N(sn::m_VCRRecFileDrv3, Num<&M::m_VCRRecFileDrv3>, Read::Special, Write::MachineWritable, 3),
    N(sn::m_VCRRecWarnMin, Num<&M::m_VCRRecWarnMin>, Read::User, Write::User, 5),
    N(sn::m_Quality_2, Num<&M::m_Quality>, Read::User, Write::User, 0),
    N(sn::m_RecLevel, Num<&M::m_RecLevel>, Read::User, Write::User, 0),
    N(sn::m_RecAudio, Num<&M::m_RecAudio>, Read::Special, Write::User, 1),
    N(sn::m_RecNoTs, Num<&M::m_RecNoTs>, Read::Both, Write::Machine, 0, RecNoTsSupported),
    N(sn::m_RecVrRec, Num<&M::m_RecVrRec>, Read::Both, Write::Machine, 0),
    N(sn::m_RecVrLpcm, Num<&M::m_RecVrLpcm>, Read::Both, Write::Machine, 0),
    N(sn::m_AutoReserveDelete, Num<&M::m_AutoReserveDelete>, Read::Both, Write::Machine, 0),
    // Programme guide page (the sheet alone writes the display attributes)
    N(sn::m_DisplayAttrib_2, Num<&M::m_DisplayAttrib>, Read::User, Write::None, 248),
    N(sn::m_Color, Num<&M::m_Color>, Read::User, Write::User, 0),
    N(sn::m_FontSize_2, Num<&M::m_FontSize>, Read::User, Write::User, 2),
    T(sn::m_KeyWord, Text<&M::m_KeyWord>, Read::User, Write::User),
    // DVD page (the parental level is written within its range)
    N(sn::m_DVDAudio, Num<&M::m_DVDAudio>, Read::User, Write::User, 1),
    N(sn::m_DVDRating, Num<&M::m_DVDRating>, Read::Both, Write::Special, 5),
    N(sn::m_CDDriveNo, Num<&M::m_CDDriveNo>, Read::Both, Write::MachineWritable, 0),
    N(sn::m_DVDDriveNo, Num<&M::m_DVDDriveNo>, Read::Both, Write::MachineWritable, 0),
    // Library page
    T(sn::m_Lib_PlayFilePath, Text<&M::m_Lib_PlayFilePath>, Read::Both, Write::PageChanged),
    N(sn::m_Lib_Interval, Num<&M::m_Lib_Interval>, Read::User, Write::PageChanged, 3),
    N(sn::m_Lib_FullScreen, Num<&M::m_Lib_FullScreen>, Read::User, Write::PageChanged, 0),
    T(sn::m_LibMusicFolder, Text<&M::m_LibMusicFolder>, Read::Both, Write::PageChanged),
    T(sn::m_LibSlideFolder, Text<&M::m_LibSlideFolder>, Read::Both, Write::PageChanged),
    N(sn::m_Lib_AutoDelete, Num<&M::m_Lib_AutoDelete>, Read::User, Write::PageChanged, 0),
    // Home screen page: the link items are written only by the sheet, when its page changed
    // them and the home screen exists to be told; the password is sealed
    N(sn::m_FenTV, Num<&M::m_FenTV>, Read::Both, Write::None, 0, FenTvSupported),
    N(sn::m_FenMTV, Num<&M::m_FenMTV>, Read::Both, Write::None, 0, FenTvSupported),
    N(sn::m_FenNews, Num<&M::m_FenNews>, Read::Both, Write::None, 1),
    T(sn::m_FenNewsName1, NewsName<0>, Read::Both, Write::None),
    T(sn::m_FenNewsName2, NewsName<1>, Read::Both, Write::None),
    T(sn::m_FenNewsName3, NewsName<2>, Read::Both, Write::None),
    T(sn::m_FenNewsName4, NewsName<3>, Read::Both, Write::None),
    T(sn::m_FenNewsName5, NewsName<4>, Read::Both, Write::None),
    T(sn::m_FenNewsLink1, NewsLink<0>, Read::Both, Write::None),
    T(sn::m_FenNewsLink2, NewsLink<1>, Read::Both, Write::None),
    T(sn::m_FenNewsLink3, NewsLink<2>, Read::Both, Write::None),
    T(sn::m_FenNewsLink4, NewsLink<3>, Read::Both, Write::None),
    T(sn::m_FenNewsLink5, NewsLink<4>, Read::Both, Write::None),
    N(sn::m_FenFullScreen, Num<&M::m_FenFullScreen>, Read::Both, Write::PageChanged, 0),
    N(sn::m_FenMail, Num<&M::m_FenMail>, Read::Both, Write::PageChanged, 0, FenMailSupported),
    T(sn::m_FenMail_Account, Text<&M::m_FenMail_Account>, Read::Both, Write::Page, "", 0, FenMailSupported),
    T(sn::m_FenMail_POP3Server, Text<&M::m_FenMail_POP3Server>, Read::Both, Write::Page, "", 0, FenMailSupported),
    T(sn::m_FenMail_Password, Text<&M::m_FenMail_Password>, Read::Special, Write::Special),
    T(sn::m_FenMusicFolder, Text<&M::m_FenMusicFolder>, Read::Both, Write::PageChanged),
    // General page (the design times are checked together after loading)
    N(sn::m_MultLayout, Num<&M::m_MultLayout>, Read::User, Write::Page, 0),
    N(sn::m_bAppBar, Num<&M::m_bAppBar>, Read::User, Write::Page, 0),
    T(sn::m_ResDLLName, Text<&M::m_ResDLLName>, Read::User, Write::Page, kDefaultSkin),
    N(sn::m_DspSqueeze, Num<&M::m_DspSqueeze>, Read::User, Write::Page, 0),
    N(sn::m_DspSqueeze2, Num<&M::m_DspSqueeze2>, Read::User, Write::Page, 0),
    N(sn::m_SilentRec, Num<&M::m_SilentRec>, Read::User, Write::Page, 0),
    N(sn::m_Res2UsedRes2, Num<&M::m_Res2UsedRes2>, Read::User, Write::Page, 0),
    T(sn::m_Res2DLLName, Text<&M::m_Res2DLLName>, Read::User, Write::Page, kDefaultSkin),
    T(sn::m_NightResDLLName, Text<&M::m_NightResDLLName>, Read::User, Write::Page, kDefaultSkin),
    T(sn::m_MidnightResDLLName, Text<&M::m_MidnightResDLLName>, Read::User, Write::Page, kDefaultSkin),
    N(sn::m_DesignChangeTime1, Num<&M::m_DesignChangeTime1>, Read::User, Write::None, kDefaultDesignTime1),
    N(sn::m_DesignChangeTime2, Num<&M::m_DesignChangeTime2>, Read::User, Write::None, kDefaultDesignTime2),
    N(sn::m_DesignChangeTime3, Num<&M::m_DesignChangeTime3>, Read::User, Write::None, kDefaultDesignTime3),
    // Picture page (an empty import folder becomes the shared one after loading)
    T(sn::m_Pic_DcfCopyPath, Text<&M::m_Pic_DcfCopyPath>, Read::Both, Write::PageChanged),
    N(sn::m_Pic_YMFolder, Num<&M::m_Pic_YMFolder>, Read::User, Write::PageChanged, 0),
    N(sn::m_Pic_DelOrg, Num<&M::m_Pic_DelOrg>, Read::User, Write::PageChanged, 0),
    N(sn::m_Pic_SaveOrg, Num<&M::m_Pic_SaveOrg>, Read::User, Write::PageChanged, 1),
};

}  // namespace

// The span refers to the static table and copies nothing, so it stays valid after the call.
std::span<const SettingField> SettingFields() { return kFields; }

// Reads no store and asks no row's condition, so a field whose feature is unsupported gets its
// default as well. A number field without a row would keep the 0 of its own initializer, and a
// string would stay empty.
CSettingsMirror::CSettingsMirror() {
  for (const SettingField& f : kFields) {
    // Exactly one accessor is set in each row, by N or by T, so a null number accessor means a
    // text row. For the m_DVDRating row this assigns 5 to the field through the returned
    // reference.
    if (f.number) f.number(*this) = f.numberDefault;
    else f.text(*this) = f.textDefault;
  }
}

}  // namespace settings
