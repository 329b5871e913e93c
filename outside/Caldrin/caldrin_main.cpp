// Caldrin: stand-in for the recording-end message program. Shows "timemsgbox.tmp".
#include "outside/Brevist/message_box.h"

int main(int argc, char** argv) { return timemsgbox::Run("Caldrin", "録画終了", RGB(168, 72, 40), argc, argv); }
