/* zk111.h: the ZK111: its memory, and (through zk16.h) its registers. */
#ifndef __ZK111_H
#define __ZK111_H
#ifndef __ZK111
#error "zk111.h is for the ZK111: compile with /P=zk111"
#endif

#define ZK_PROGRAM_WORDS 0x1000
#define ZK_GPR_BANKS 2
#define ZK_HAS_MULTIPLIER 1

#include <zk16.h>

#endif
