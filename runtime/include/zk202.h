/* zk202.h: the ZK202: its memory, and (through zk16.h) its registers. */
#ifndef __ZK202_H
#define __ZK202_H
#ifndef __ZK202
#error "zk202.h is for the ZK202: compile with /P=zk202"
#endif

#define ZK_PROGRAM_WORDS 0x4000
#define ZK_GPR_BANKS 4
#define ZK_HAS_MULTIPLIER 1

#include <zk16.h>

#endif
