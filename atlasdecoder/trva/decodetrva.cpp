// The one entry point of libtrva.so.
#include "atlasdecoder/lzhuf.h"

extern "C" __attribute__((visibility("default"))) void decodetrva(const char* in_path,
                                                                  const char* out_path) {
  atlasdecoder::decode_file(in_path, out_path);
}
