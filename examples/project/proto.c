/* proto.c: the lines exchanged with the host.
 *
 * Telemetry goes out as "$T,<node>,<sign><degrees>.<tenth>*<checksum>",
 * the checksum being the XOR of the characters between '$' and '*' in two
 * hex digits.  Commands come in as plain text: "SET <tenths>", "STATUS".
 * String literals are in ROM, hence the rom... string functions. */
#include <string.h>
#include <stdlib.h>
#include <ctype.h>
#include "node.h"

static rom const char hexdigits[] = "0123456789ABCDEF";

byte proto_checksum(const char *s)
{
    byte sum = 0;

    while (*s != 0 && *s != '*') {
        sum ^= *s;
        s++;
    }
    return sum;
}

/* The telemetry line of a reading in tenths of a degree; its length. */
byte proto_format(char *line, byte node, int tenths)
{
    char num[7];
    char *p;
    byte sum;

    romstrcpy(line, "$T,");
    itoa(node, num, 10);
    strcat(line, num);
    if (tenths < 0) {
        romstrcat(line, ",-");
        tenths = -tenths;
    } else {
        romstrcat(line, ",+");
    }
    itoa(tenths / 10, num, 10);
    strcat(line, num);
    p = line + strlen(line);
    *p++ = '.';
    *p++ = '0' + tenths % 10;
    *p = 0;
    sum = proto_checksum(line + 1);
    *p++ = '*';
    *p++ = hexdigits[sum >> 4];
    *p++ = hexdigits[sum & 0x0F];
    *p = 0;
    return (byte)(p - line);
}

/* A received command; SET's value goes to *value. */
byte proto_parse(const char *cmd, int *value)
{
    if (romstrncmp(cmd, "SET ", 4) == 0) {
        cmd += 4;
        if (!isdigit(cmd[0]) && !(cmd[0] == '-' && isdigit(cmd[1])))
            return CMD_BAD;
        *value = atoi(cmd);
        return CMD_SET;
    }
    if (romstrcmp(cmd, "STATUS") == 0)
        return CMD_STATUS;
    return CMD_NONE;
}
