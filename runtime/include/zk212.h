/* zk212.h: the ZK212: its memory, and (through zk16.h) its registers. */
#ifndef __ZK212_H
#define __ZK212_H
#ifndef __ZK212
#error "zk212.h is for the ZK212: compile with /P=zk212"
#endif

#define ZK_PROGRAM_WORDS 0x10000
#define ZK_GPR_BANKS 16
#define ZK_HAS_MULTIPLIER 1

#include <zk16.h>

#endif
