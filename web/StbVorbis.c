/* Debian's libstb holds stb_vorbis's code only as a desktop shared library; the browser build
   compiles the same header's implementation here. */
#include <stb_vorbis.h>
