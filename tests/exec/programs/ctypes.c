/* The C library's ctype.h, the limits of limits.h and stdint.h, and the
   device header's names, each against a value worked out by hand.
   exec-standins: none
   A failure returns the number of the check. */
#include <ctype.h>
#include <limits.h>
#include <stdbool.h>
#include <stdint.h>
#include <zk121.h>

/* Tests the ctype.h classifiers and case mappings on characters at class edges, such as '/' just
   below '0' and '@' and '[' on either side of the capitals. It returns 0, or the number of the
   first failed check (51 to 62). */
unsigned char classes(void)
{
    if (!isdigit('0') || !isdigit('9') || isdigit('a') || isdigit('/')) return 51;
    if (!isalpha('a') || !isalpha('Z') || isalpha('@') || isalpha('[')) return 52;
    if (!isalnum('5') || !isalnum('q') || isalnum('_')) return 53;
    if (!isxdigit('f') || !isxdigit('F') || isxdigit('g')) return 54;
    if (!isspace(' ') || !isspace('\t') || !isspace('\r') || isspace('x')) return 55;
    if (!isupper('A') || isupper('a') || !islower('z') || islower('Z')) return 56;
    if (!ispunct('!') || ispunct('a') || ispunct(' ')) return 57;
    if (!iscntrl(0) || !iscntrl(127) || iscntrl(' ')) return 58;
    if (!isprint(' ') || isprint(127) || isgraph(' ') || !isgraph('~')) return 59;
    if (toupper('a') != 'A' || toupper('A') != 'A' || toupper('1') != '1') return 60;
    if (tolower('Q') != 'q' || tolower('[') != '[') return 61;
    /* A byte above 0x7F cast to plain char, and -1, must count as neither a letter nor printable. */
    if (isalpha((char)0xC1) || isprint(-1)) return 62;
    return 0;
}

unsigned char limits(void)
{
    int8_t s8 = INT8_MIN;
    uint8_t u8 = UINT8_MAX;
    int16_t s16 = INT16_MAX;
    uint32_t u32 = UINT32_MAX;
    int32_t s32 = INT32_MIN;
    bool t = true;
    if (s8 != -128 || u8 != 255 || s16 != 32767) return 71;
    /* The check expects UINT32_MAX + 1 to wrap to 0 and INT32_MIN - 1 to come out as INT32_MAX. */
    if (u32 + 1UL != 0UL || s32 - 1L != INT32_MAX) return 72;
    if (sizeof(int8_t) != 1 || sizeof(int16_t) != 2 || sizeof(int32_t) != 4) return 73;
    if (CHAR_MIN != -128 || CHAR_MAX != 127 || UCHAR_MAX != 255) return 74;
    if (INT_MIN != -32767 - 1 || UINT_MAX != 65535U || LONG_MAX != 2147483647L) return 75;
    if (!t || false || sizeof(bool) != 1) return 76;
    s8 = CHAR_MIN;
    if (s8 >= 0) return 77;              /* plain char is signed */
    if (ZK_GPR_BANKS != 4 || ZK_PROGRAM_WORDS != 0x4000 || !ZK_HAS_MULTIPLIER) return 78;
    if ((CPUSTA & (1 << CPUSTA_GLINTD)) == 0) return 79;  /* start-up leaves interrupts off */
    /* 0x21 reads back as 0x20 under the GPR mask and as 1 under the SFR mask. BSR is then reset to
       0. */
    BSR = 0x21;
    if ((BSR & BSR_GPR_MASK) != 0x20 || (BSR & BSR_SFR_MASK) != 1) return 80;
    BSR = 0;
    return 0;
}

int main(void)
{
    unsigned char r;
    r = classes();
    /* A nonzero result skips limits, so only the first failure is returned. */
    if (r != 0) return r;
    return limits();
}
