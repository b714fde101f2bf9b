/* zk112.h: the ZK112: its memory, and (through zk16.h) its registers. */
#ifndef __ZK112_H
#define __ZK112_H
#ifndef __ZK112
#error "zk112.h is for the ZK112: compile with /P=zk112"
#endif

#define ZK_PROGRAM_WORDS 0x2000
#define ZK_GPR_BANKS 2
#define ZK_HAS_MULTIPLIER 1

#include <zk16.h>

#endif
