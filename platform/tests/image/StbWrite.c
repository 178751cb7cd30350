// The library's encoder, used by the tests to make the PNG and JPEG pictures they decode.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
