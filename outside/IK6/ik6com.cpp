// IK6COM stand-in: the pictures' memory.
#include "include/ik6.h"
#include "outside/IK6/ik6_image.h"

extern "C" __attribute__((visibility("default"))) int IKFreeMemory(IKIMAGE image) {
  delete static_cast<ik6::Image*>(image);
  return 1;
}
