// The VST2 interface comes from Debian's free headers (fst-dev).
#include <pluginterfaces/fst/aeffectx.h>
