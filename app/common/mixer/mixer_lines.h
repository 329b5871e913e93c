// The TV sound's line of the sound card: muting it, and making it the recording source.
// Line names are CP932 (settings m_AudioDeviceTV / m_AudioDeviceVideo); "Video" is the
// fallback line. Both are silent when a line, control or mixer is missing.
#pragma once

#include "platform/base/win_types.h"

// Shared with another program: which speakers line the TV sound uses.
inline constexpr const char* kMixerIniFile = "quellmix.ini";
inline constexpr const char* kMixerIniSection = "Audio";
inline constexpr const char* kMixerIniKey = "UnMute Device";

// Mutes (1) or unmutes (0) the speakers source `name`, else "Video", and records in
// "quellmix.ini" the line it set (only when the file names another). Needs the thread's
// main window.
void SetMixerLineMute(const char* name, LONG value);
// Makes `name` (and "Video") the recording source of every mixer device. A single-choice
// list ends with one item selected: `name` when it is listed, else "Video".
void SelectRecordingLine(const char* name);
