/* A stand-in for the part of libplist 2.3's public header that engine/platform/PlistMemory.cpp
 * uses: plist_from_memory as 2.3 and later declare it, with the fourth argument that receives the
 * form it found (NULL: not wanted) and an error code for a result. PlistNewSignatureTest.cpp
 * compiles the wrapper against this header and defines the function itself. */
#ifndef MINE_TEST_PLIST_2_3_STAND_IN_H
#define MINE_TEST_PLIST_2_3_STAND_IN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* plist_t;

typedef enum {
    PLIST_FORMAT_XML = 1,
    PLIST_FORMAT_BINARY = 2,
    PLIST_FORMAT_JSON = 3,
    PLIST_FORMAT_OSTEP = 4
} plist_format_t;

typedef enum {
    PLIST_ERR_SUCCESS = 0,
    PLIST_ERR_INVALID_ARG = -1,
    PLIST_ERR_FORMAT = -2,
    PLIST_ERR_PARSE = -3,
    PLIST_ERR_NO_MEM = -4,
    PLIST_ERR_UNKNOWN = -255
} plist_err_t;

plist_err_t plist_from_memory(const char* plist_data, uint32_t length, plist_t* plist, plist_format_t* format);

#ifdef __cplusplus
}
#endif

#endif
