/* zk211.h: the ZK211: its memory, and (through zk16.h) its registers. */
#ifndef __ZK211_H
#define __ZK211_H
#ifndef __ZK211
#error "zk211.h is for the ZK211: compile with /P=zk211"
#endif

#define ZK_PROGRAM_WORDS 0x8000
#define ZK_GPR_BANKS 8
#define ZK_HAS_MULTIPLIER 1

#include <zk16.h>

#endif
