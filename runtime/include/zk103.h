/* zk103.h: the ZK103: its memory, and (through zk16.h) its registers. */
#ifndef __ZK103_H
#define __ZK103_H
#ifndef __ZK103
#error "zk103.h is for the ZK103: compile with /P=zk103"
#endif

#define ZK_PROGRAM_WORDS 0x2000
#define ZK_GPR_BANKS 2
#define ZK_HAS_MULTIPLIER 1

#include <zk16.h>

#endif
