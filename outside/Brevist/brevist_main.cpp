// Brevist: stand-in for the recording-start message program. Shows "timemsgbox.tmp".
#include "outside/Brevist/message_box.h"

int main(int argc, char** argv) { return timemsgbox::Run("Brevist", "録画開始", RGB(40, 96, 168), argc, argv); }
