/* zk201.h: the ZK201: its memory, and (through zk16.h) its registers. */
#ifndef __ZK201_H
#define __ZK201_H
#ifndef __ZK201
#error "zk201.h is for the ZK201: compile with /P=zk201"
#endif

#define ZK_PROGRAM_WORDS 0x2000
#define ZK_GPR_BANKS 4
#define ZK_HAS_MULTIPLIER 1

#include <zk16.h>

#endif
