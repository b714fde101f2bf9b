/* zk102.h: the ZK102: its memory, and (through zk16.h) its registers. */
#ifndef __ZK102_H
#define __ZK102_H
#ifndef __ZK102
#error "zk102.h is for the ZK102: compile with /P=zk102"
#endif

#define ZK_PROGRAM_WORDS 0x1000
#define ZK_GPR_BANKS 1
#define ZK_HAS_MULTIPLIER 1

#include <zk16.h>

#endif
