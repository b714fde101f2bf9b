/* zk121.h: the ZK121: its memory, and (through zk16.h) its registers. */
#ifndef __ZK121_H
#define __ZK121_H
#ifndef __ZK121
#error "zk121.h is for the ZK121: compile with /P=zk121"
#endif

#define ZK_PROGRAM_WORDS 0x4000
#define ZK_GPR_BANKS 4
#define ZK_HAS_MULTIPLIER 1

#include <zk16.h>

#endif
