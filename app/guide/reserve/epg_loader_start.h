// Starting the EPG loader program (from the reservation list and the guide's button bar).
#pragma once

#include <string>

namespace guide {

// The loader's file name from the setting m_ProgMTEpgVbi ("MTEPGVBI.exe" by default), kept
// to a bare name so that it always names a program of the program folder.
std::string EpgLoaderProgramName();
// Starts the program folder's loader with no arguments, without waiting; false when it
// could not be started.
bool StartEpgLoaderProgram();

}  // namespace guide
