/* zk203.h: the ZK203: its memory, and (through zk16.h) its registers. */
#ifndef __ZK203_H
#define __ZK203_H
#ifndef __ZK203
#error "zk203.h is for the ZK203: compile with /P=zk203"
#endif

#define ZK_PROGRAM_WORDS 0x4000
#define ZK_GPR_BANKS 8
#define ZK_HAS_MULTIPLIER 1

#include <zk16.h>

#endif
