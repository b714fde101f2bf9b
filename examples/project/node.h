/* node.h: what the modules of the temperature node share. */
#ifndef NODE_H
#define NODE_H

#include <zk121.h>

typedef unsigned char byte;
typedef unsigned int word;

/* Samples kept by the timer's handler: a power of two, for the ring's mask. */
#define RING_SIZE 8

/* The longest telemetry line, with its 0: "$T,255,-50.0*HH". */
#define LINE_MAX 20

/* Interrupts off and on again (GLINTD set while they are off). */
#define IRQ_MASK (1 << CPUSTA_GLINTD)
#define irq_disable() (CPUSTA |= IRQ_MASK)
#define irq_enable() (CPUSTA &= ~IRQ_MASK)

/* isr.c: the converter's result register and the timer's handler. */
extern volatile word adc_result;
void timer_isr(void);

/* sensor.c (libnode.a): the samples and the filter. */
extern volatile word ring[RING_SIZE];
extern volatile byte ring_head;
extern volatile byte ticks;
int sensor_celsius(word raw);
word sensor_filtered(void);

/* proto.c (libnode.a): the host link's lines. */
enum command { CMD_NONE, CMD_SET, CMD_STATUS, CMD_BAD };
byte proto_checksum(const char *s);
byte proto_format(char *line, byte node, int tenths);
byte proto_parse(const char *cmd, int *value);

#endif
