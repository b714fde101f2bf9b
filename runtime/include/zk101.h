/* zk101.h: the ZK101: its memory, and (through zk16.h) its registers. */
#ifndef __ZK101_H
#define __ZK101_H
#ifndef __ZK101
#error "zk101.h is for the ZK101: compile with /P=zk101"
#endif

#define ZK_PROGRAM_WORDS 0x0800
#define ZK_GPR_BANKS 1
#define ZK_HAS_MULTIPLIER 0

#include <zk16.h>

#endif
